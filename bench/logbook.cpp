// milvane3-logbook's opening of a long log: reading it whole, mapping it
// and computing every run into the log's document, against milvane3-calc's
// batch over the same file, and the peak memory of each.
//   bench_logbook <milvane3-calc> <runs>...
// For each number of runs it writes a season log of that many runs (the
// guide's six runs over and over, a row with a message among them) into a
// temporary file, then prints `key value` lines: the logbook's open and
// compute time (median of 5), its peak memory grown by the log (VmHWM after
// less before, the file's bytes included), milvane3-calc's time for the
// same log (median of 5, the whole process) and its peak memory (ru_maxrss
// of the child). For the largest log it then opens it in the logbook's
// window (offscreen unless a platform is set) and prints the times of an
// edit in the middle run: until the window has painted what it changed (its
// recompute, the chart's figures, the run's row and the counts), until the
// whole window is painted again as well, and until the chart's new picture,
// drawn off the window's thread, is on screen; and the time to paint the
// table scrolled to the middle (medians of 5).

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#include <QApplication>
#include <QTableView>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "milvane3-logbook/document/log_document.h"
#include "milvane3-logbook/document/log_table.h"
#include "milvane3-logbook/main_window.h"
#include "milvane3-logbook/views/season_view.h"
#include "runlog/log.h"

namespace {

using Clock = std::chrono::steady_clock;

long vmHwmKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

const char* const kRuns[] = {
    "2026-04-11,Eddyville,3150,185,13.42,1.98,104.2,58,29.71,first pass of the year,rear",
    "2026-04-11,Eddyville,3150,185,13.31,1.95,105.0,61,29.70,,rear",
    "2026-05-02,Cordova,3150,185,13.18,1.93,106.1,72,29.35,new plugs,rear",
    "2026-05-02,Cordova,3150,185,,1.91,106.8,75,29.33,timing slip unreadable,rear",
    "2026-06-20,Cordova,3150,185,12.97,1.89,107.9,88,29.21,\"hot, humid\",rear",
    "2026-08-15,Eddyville,3080,185,12.88,1.87,108.6,79,29.64,lighter seats,rear",
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: bench_logbook <milvane3-calc> <runs>...\n", stderr);
    return 2;
  }
  QTemporaryDir dir;
  struct Figures {
    long runs;
    std::string path;
    std::vector<double> logbook, calc;
    long grown = 0, calcPeak = 0;
  };
  std::vector<Figures> sizes;
  for (int a = 2; a < argc; ++a) {
    Figures f;
    f.runs = std::atol(argv[a]);
    f.path = dir.filePath(QStringLiteral("season-%1.csv").arg(f.runs)).toStdString();
    std::ofstream out(f.path, std::ios::binary);
    out << "Date,Track,Car Weight,Passenger Weight,ET,60 ft,MPH,Temp,Baro,Notes,Drive\n";
    for (long r = 0; r < f.runs; ++r) out << kRuns[r % 6] << '\n';
    sizes.push_back(std::move(f));
  }

  // milvane3-calc first, while this process is still small: the kernel
  // counts a spawned child's peak from the memory it starts in.
  for (Figures& f : sizes) {
    for (int round = 0; round < 5; ++round) {
      const auto start = Clock::now();
      // Its rows go to nowhere.
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
      char dyno[] = "dyno", csv[] = "--csv";
      std::vector<char> file(f.path.begin(), f.path.end());
      file.push_back('\0');
      char* const arguments[] = {argv[1], dyno, csv, file.data(), nullptr};
      pid_t child = 0;
      if (posix_spawn(&child, argv[1], &actions, nullptr, arguments, environ) != 0) return 1;
      posix_spawn_file_actions_destroy(&actions);
      int status = 0;
      struct rusage usage {};
      wait4(child, &status, 0, &usage);
      f.calc.push_back(std::chrono::duration<double>(Clock::now() - start).count());
      f.calcPeak = std::max(f.calcPeak, usage.ru_maxrss);
    }
  }

  // The rounds open the same log again and again in one process: the
  // allocator keeps the pages a round let go of for the next one, whatever
  // the size of the heap's free top, so each round measures the reading and
  // computing rather than the kernel handing out pages it took back (which
  // a first open in a fresh process, as a user opens a log, pays once).
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);

  // The window's toolkit only now, so that milvane3-calc starts as small as it would.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  for (Figures& f : sizes) {
    for (int round = 0; round < 5; ++round) {
      const long before = vmHwmKiB();
      const auto start = Clock::now();
      // Read and computed as the window opens a log, less the window.
      const QString path = QString::fromStdString(f.path);
      milvane::logbook::LogDocument model;
      milvane::logbook::LogDocument::Read read = milvane::logbook::LogDocument::read(path);
      milvane::runlog::MappingSettings settings;
      milvane::logbook::LogDocument::Computed computed = milvane::logbook::LogDocument::mapped(read.log, settings);
      model.put(std::move(read), std::move(computed), settings, path);
      f.logbook.push_back(std::chrono::duration<double>(Clock::now() - start).count());
      if (model.runs() != static_cast<std::size_t>(f.runs)) return 1;
      f.grown = std::max(f.grown, vmHwmKiB() - before);
    }
    std::printf("runs %ld\n", f.runs);
    std::printf("logbook_open_and_compute_s %.3f\n", median(f.logbook));
    std::printf("logbook_peak_memory_grown_mib %.1f\n", static_cast<double>(f.grown) / 1024);
    std::printf("calc_batch_s %.3f\n", median(f.calc));
    std::printf("calc_peak_memory_mib %.1f\n", static_cast<double>(f.calcPeak) / 1024);
  }

  // Scrolling and editing the largest log in the window.
  const Figures& largest = sizes.back();
  milvane::logbook::MainWindow window{milvane::calc::NumberLocale{}};
  window.resize(1280, 800);
  window.show();
  QApplication::processEvents();
  auto start = Clock::now();
  if (!window.open(QString::fromStdString(largest.path))) return 1;
  QApplication::processEvents();  // the chart drawn
  window.grab();
  std::printf("window_open_drawn_s %.3f\n", std::chrono::duration<double>(Clock::now() - start).count());
  milvane::logbook::LogTable& model = window.model();
  QTableView& table = window.table();
  const int middle = model.rowCount() / 2;
  const int et = window.document().columnOfCell(4);  // the ET column of the log written above
  const auto* season = window.findChild<milvane::logbook::SeasonView*>();
  std::vector<double> shown, edits, charted, paints;
  for (int round = 0; round < 5; ++round) {
    start = Clock::now();
    model.setData(model.index(middle, et), round % 2 == 0 ? QStringLiteral("13.05") : QStringLiteral("13.42"),
                  Qt::EditRole);
    QApplication::processEvents();  // the chart's figures changed, what changed painted as on screen
    shown.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    window.grab();                  // and everything painted
    edits.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    // The chart's new picture, drawn off the window's thread, on screen.
    while (!season->drawn()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window.grab();
    charted.push_back(std::chrono::duration<double>(Clock::now() - start).count());

    table.scrollTo(model.index(middle + round * 37, 0), QAbstractItemView::PositionAtCenter);
    start = Clock::now();
    table.viewport()->grab();
    paints.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::printf("edit_shown_s %.4f\n", median(shown));
  std::printf("edit_recompute_redraw_s %.4f\n", median(edits));
  std::printf("edit_chart_drawn_s %.4f\n", median(charted));
  std::printf("table_paint_scrolled_to_middle_s %.4f\n", median(paints));
  return 0;
}
