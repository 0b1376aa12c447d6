// The product side of the benchmarks: milvane3's own start-up (the same
// steps as milvane3/main.cpp) with a probe, in one of these modes:
//   paint      print the clock at the menu window's first paint and exit
//   memory     peak resident memory after start, then with all five tool
//              windows open through the menu window's buttons
//   countup    32,767 count-up steps through the toolkit, as the dyno's
//              handler does them: process events, blank three boxes, write
//              the count as whole-number text
//   dyno       the real Run Dyno handler with the largest average it can
//              reach (16,384), click to return
//   calculate  one calculate handler of each tool, click to last write,
//              many times
// Each mode prints "key value" lines for bench_runner and exits.

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "milvane3/project.h"
#include "startup/program.h"
#include "bench/probe.h"
#include "calc/number.h"
#include "milvane3/shell/tool_window.h"
#include "formkit/qt/qt_toolkit.h"
#include "tools/compression.h"
#include "tools/converters.h"
#include "tools/displacement.h"
#include "tools/dyno.h"

namespace {

using milvane::shell::kMenuWindow;
using milvane::formkit::QtToolkit;
namespace dyno = milvane::tools::dyno;
namespace rpm_to_mph = milvane::tools::rpm_to_mph;
namespace mph_to_rpm = milvane::tools::mph_to_rpm;
namespace displacement = milvane::tools::displacement;
namespace compression = milvane::tools::compression;

constexpr int kCount = 32767;

QLineEdit* box(QtToolkit& tk, std::string_view window, const milvane::tools::Box& target) {
  return tk.widget(window)->findChild<QLineEdit*>(QString::fromUtf8(target.name));
}
void press(QtToolkit& tk, std::string_view window, const char* button) {
  tk.widget(window)->findChild<QPushButton*>(button)->click();
}

void memory(QtToolkit& tk) {
  bench::report("start_kb", bench::statusKb("VmHWM"));
  // The dyno button last, as it hides the menu window.
  for (const char* button : {"btntrans", "Command1", "btndisplace", "btncratio", "btndyno"})
    press(tk, kMenuWindow, button);
  bench::after(bench::kSettleMs, [] {
    bench::report("five_kb", bench::statusKb("VmHWM"));
    std::_Exit(0);
  });
}

void countUp(QtToolkit& tk) {
  milvane::formkit::Window* window = tk.loadedWindow(dyno::kWindow);
  const milvane::calc::NumberLocale locale = tk.numberLocale();
  const std::int64_t start = bench::nowNs();
  const double cpuStart = bench::cpuSeconds();
  for (int i = 1; i <= kCount; ++i) {
    tk.processEvents();
    window->setText(dyno::kEtHp.name, "");
    window->setText(dyno::kMphHp.name, "");
    window->setText(dyno::kPowerToWeight.name, "");
    window->setText(dyno::kAverageHp.name, milvane::calc::wholeText(static_cast<milvane::calc::Whole>(i), locale));
  }
  const double seconds = static_cast<double>(bench::nowNs() - start) / 1e9;
  bench::report("countup_steps_per_s", kCount / seconds);
  bench::report("countup_steps_per_cpu_s", kCount / (bench::cpuSeconds() - cpuStart));
  std::_Exit(0);
}

void realDyno(QtToolkit& tk) {
  // The largest average the run can reach: estimates 16,383 and 16,384 make
  // the largest sum that stays a whole number.
  box(tk, dyno::kWindow, dyno::kCarWeight)->setText("3000");
  box(tk, dyno::kWindow, dyno::kPassengerWeight)->setText("200");
  box(tk, dyno::kWindow, dyno::kEt)->setText("3.05");
  box(tk, dyno::kWindow, dyno::kMph)->setText("323.6");
  const std::int64_t start = bench::nowNs();
  const double cpuStart = bench::cpuSeconds();
  press(tk, dyno::kWindow, "cmdrun");
  const double seconds = static_cast<double>(bench::nowNs() - start) / 1e9;
  const double cpu = bench::cpuSeconds() - cpuStart;
  const int average = box(tk, dyno::kWindow, dyno::kAverageHp)->text().toInt();
  if (average != 16384) std::fprintf(stderr, "unexpected average %d\n", average);
  bench::report("dyno_average", average);
  bench::report("dyno_steps_per_s", average / seconds);
  bench::report("dyno_steps_per_cpu_s", average / cpu);
  std::_Exit(0);
}

struct Calculation {
  const char* key;
  std::string_view window;
  const char* button;
  std::vector<std::pair<milvane::tools::Box, const char*>> inputs;
  milvane::tools::Box result;  // the box written last
  const char* expected;
};

// Click to return is click to last write: the write is the handler's last
// step. The dyno row's average is negative, so it has no count-up.
void calculate(QtToolkit& tk) {
  const Calculation rows[] = {
      {"calc_rpm_to_mph_us", rpm_to_mph::kWindow, "cmdCalc",
       {{rpm_to_mph::kRpm, "3000"}, {rpm_to_mph::kTire, "26"}, {rpm_to_mph::kGear, "1"},
        {rpm_to_mph::kFinalDrive, "3.73"}},
       rpm_to_mph::kMph, "62"},
      {"calc_mph_to_rpm_us", mph_to_rpm::kWindow, "cmdcalc",
       {{mph_to_rpm::kMph, "60"}, {mph_to_rpm::kTire, "26"}, {mph_to_rpm::kGear, "1"},
        {mph_to_rpm::kFinalDrive, "3.73"}},
       mph_to_rpm::kRpm, "2892"},
      {"calc_displacement_us", displacement::kWindow, "cmdcalc",
       {{displacement::kBore, "100"}, {displacement::kStroke, "80"}, {displacement::kCylinders, "4"}},
       displacement::kCid, "153.3693"},
      {"calc_compression_us", compression::kWindow, "cmdcalc",
       {{compression::kBore, "100"}, {compression::kStroke, "90"}, {compression::kChamber, "50"},
        {compression::kGasket, "8"}, {compression::kDeck, "2"}},
       compression::kRatio, "12.78096"},
      {"calc_dyno_no_countup_us", dyno::kWindow, "cmdrun",
       {{dyno::kCarWeight, "50"}, {dyno::kPassengerWeight, "0"}, {dyno::kEt, "13"}, {dyno::kMph, "1"}},
       dyno::kMphHp, "0"},
  };
  for (const char* button : {"btntrans", "Command1", "btndisplace", "btncratio", "btndyno"})
    press(tk, kMenuWindow, button);
  tk.widget(dyno::kWindow)
      ->findChild<QRadioButton*>(QString::fromUtf8(dyno::kDrive.otherButton))
      ->setChecked(true);
  tk.processEvents();
  for (const Calculation& c : rows) {
    for (const auto& [input, text] : c.inputs) box(tk, c.window, input)->setText(text);
    auto* button = tk.widget(c.window)->findChild<QPushButton*>(c.button);
    std::vector<double> micros;
    for (int i = 0; i < 1020; ++i) {
      box(tk, c.window, c.result)->setText("x");
      const std::int64_t start = bench::nowNs();
      button->click();
      const std::int64_t end = bench::nowNs();
      if (box(tk, c.window, c.result)->text() != c.expected)
        std::fprintf(stderr, "%s: unexpected %s\n", c.key, qPrintable(box(tk, c.window, c.result)->text()));
      if (i >= 20) micros.push_back(static_cast<double>(end - start) / 1e3);  // after a warm-up
      if (i % 50 == 0) tk.processEvents();  // let repaints happen, as between real clicks
    }
    std::sort(micros.begin(), micros.end());
    bench::report(c.key, micros[micros.size() / 2]);
    bench::report((std::string(c.key) + "_p99").c_str(), micros[micros.size() * 99 / 100]);
  }
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "paint";
  // As milvane3/main.cpp.
  if (!milvane::startup::beforeApplication(milvane::startup::kMilvane3)) return 1;
  QApplication application(argc, argv);
  milvane::startup::afterApplication(milvane::startup::kMilvane3);
  QtToolkit toolkit(application);

  bench::FirstPaint firstPaint(QString::fromUtf8(kMenuWindow), [&] {
    if (std::strcmp(mode, "paint") == 0) {
      bench::report("paint_ns", static_cast<double>(bench::nowNs()));
      std::_Exit(0);
    }
    std::printf("qt_version %s\n", qVersion());
    std::fflush(stdout);
    bench::after(bench::kSettleMs, [&] {
      if (std::strcmp(mode, "memory") == 0) return memory(toolkit);
      if (std::strcmp(mode, "calculate") == 0) return calculate(toolkit);
      press(toolkit, kMenuWindow, "btndyno");
      bench::after(bench::kSettleMs, [&] {
        if (std::strcmp(mode, "countup") == 0) return countUp(toolkit);
        realDyno(toolkit);
      });
    });
  });
  return toolkit.run(milvane::project::projectRecord());
}
