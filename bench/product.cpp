// The product side of the benchmarks: milvane3's own start-up (the same
// steps as app/main.cpp) with a probe, in one of these modes:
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
#include <QIcon>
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
#include <utility>
#include <vector>

#include "app/project.h"
#include "bench/probe.h"
#include "calc/number.h"
#include "toolkit/qt/qt_toolkit.h"

namespace {

using milvane::toolkit::QtToolkit;

constexpr int kCount = 32767;

QLineEdit* box(QtToolkit& tk, const char* window, const char* name) {
  return tk.widget(window)->findChild<QLineEdit*>(name);
}
void press(QtToolkit& tk, const char* window, const char* button) {
  tk.widget(window)->findChild<QPushButton*>(button)->click();
}

void memory(QtToolkit& tk) {
  bench::report("start_kb", bench::statusKb("VmHWM"));
  // The dyno button last, as it hides the menu window.
  for (const char* button : {"btntrans", "Command1", "btndisplace", "btncratio", "btndyno"})
    press(tk, "frmchoice", button);
  bench::after(bench::kSettleMs, [] {
    bench::report("five_kb", bench::statusKb("VmHWM"));
    std::_Exit(0);
  });
}

void countUp(QtToolkit& tk) {
  milvane::toolkit::Window* dyno = tk.loadedWindow("frmdyno");
  const milvane::calc::NumberLocale locale = tk.numberLocale();
  const std::int64_t start = bench::nowNs();
  const double cpuStart = bench::cpuSeconds();
  for (int i = 1; i <= kCount; ++i) {
    tk.processEvents();
    dyno->setText("txtethp", "");
    dyno->setText("txtmphhp", "");
    dyno->setText("txtwtpwr", "");
    dyno->setText("txtavghp", milvane::calc::wholeText(static_cast<milvane::calc::Whole>(i), locale));
  }
  const double seconds = static_cast<double>(bench::nowNs() - start) / 1e9;
  bench::report("countup_steps_per_s", kCount / seconds);
  bench::report("countup_steps_per_cpu_s", kCount / (bench::cpuSeconds() - cpuStart));
  std::_Exit(0);
}

void realDyno(QtToolkit& tk) {
  // The largest average the run can reach: estimates 16,383 and 16,384 make
  // the largest sum that stays a whole number.
  box(tk, "frmdyno", "txtcarwt")->setText("3000");
  box(tk, "frmdyno", "txtpasswt")->setText("200");
  box(tk, "frmdyno", "txtet")->setText("3.05");
  box(tk, "frmdyno", "txtmph")->setText("323.6");
  const std::int64_t start = bench::nowNs();
  const double cpuStart = bench::cpuSeconds();
  press(tk, "frmdyno", "cmdrun");
  const double seconds = static_cast<double>(bench::nowNs() - start) / 1e9;
  const double cpu = bench::cpuSeconds() - cpuStart;
  const int average = box(tk, "frmdyno", "txtavghp")->text().toInt();
  if (average != 16384) std::fprintf(stderr, "unexpected average %d\n", average);
  bench::report("dyno_average", average);
  bench::report("dyno_steps_per_s", average / seconds);
  bench::report("dyno_steps_per_cpu_s", average / cpu);
  std::_Exit(0);
}

struct Calculation {
  const char* key;
  const char* window;
  const char* button;
  std::vector<std::pair<const char*, const char*>> inputs;
  const char* result;  // the box written last
  const char* expected;
};

// Click to return is click to last write: the write is the handler's last
// step. The dyno row's average is negative, so it has no count-up.
void calculate(QtToolkit& tk) {
  const Calculation rows[] = {
      {"calc_rpm_to_mph_us", "frmtrans", "cmdCalc",
       {{"txtrpm1", "3000"}, {"txttire1", "26"}, {"txtgear1", "1"}, {"txtrp1", "3.73"}}, "txtmph1", "62"},
      {"calc_mph_to_rpm_us", "frmtrn2", "cmdcalc",
       {{"txtmph", "60"}, {"txttire", "26"}, {"txtgear", "1"}, {"txtrp", "3.73"}}, "txtrpm", "2892"},
      {"calc_displacement_us", "frmdisplace", "cmdcalc",
       {{"txtbore", "100"}, {"txtstroke", "80"}, {"txtcyls", "4"}}, "txtin", "153.3693"},
      {"calc_compression_us", "frmcr", "cmdcalc",
       {{"txtbore1", "100"}, {"txtstroke1", "90"}, {"txtccv", "50"}, {"txthgv", "8"}, {"txtdhv", "2"}},
       "txtcr", "12.78096"},
      {"calc_dyno_no_countup_us", "frmdyno", "cmdrun",
       {{"txtcarwt", "50"}, {"txtpasswt", "0"}, {"txtet", "13"}, {"txtmph", "1"}}, "txtmphhp", "0"},
  };
  for (const char* button : {"btntrans", "Command1", "btndisplace", "btncratio", "btndyno"})
    press(tk, "frmchoice", button);
  tk.widget("frmdyno")->findChild<QRadioButton*>("optrwd")->setChecked(true);
  tk.processEvents();
  for (const Calculation& c : rows) {
    for (const auto& [name, text] : c.inputs) box(tk, c.window, name)->setText(text);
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
  // As app/main.cpp.
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("milvane3"));
  QApplication::setOrganizationName(QStringLiteral("Wendral Tuning"));
  QApplication::setApplicationVersion(QStringLiteral("1.0.0.4"));
  QGuiApplication::setDesktopFileName(QStringLiteral("com.wendraltuning.milvane3"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/milvane3.svg")));
  QtToolkit toolkit(application);

  bench::FirstPaint firstPaint(QStringLiteral("frmchoice"), [&] {
    if (std::strcmp(mode, "paint") == 0) {
      bench::report("paint_ns", static_cast<double>(bench::nowNs()));
      std::_Exit(0);
    }
    std::printf("qt_version %s\n", qVersion());
    std::fflush(stdout);
    bench::after(bench::kSettleMs, [&] {
      if (std::strcmp(mode, "memory") == 0) return memory(toolkit);
      if (std::strcmp(mode, "calculate") == 0) return calculate(toolkit);
      press(toolkit, "frmchoice", "btndyno");
      bench::after(bench::kSettleMs, [&] {
        if (std::strcmp(mode, "countup") == 0) return countUp(toolkit);
        realDyno(toolkit);
      });
    });
  });
  return toolkit.run(milvane::app::projectRecord());
}
