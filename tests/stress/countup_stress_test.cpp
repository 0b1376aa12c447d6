// The dyno's count-up under load: runs nested three deep from inside its
// event processing, and the window closed or the application ended at
// random steps, with typing, option changes and nested runs (good, bad and
// incomplete) along the way.

#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>

#include "tests/milvane3/windows/worked_examples.h"
#include "tests/stress/stress.h"
#include "tools/dyno.h"

namespace milvane::stress {
namespace {

const examples::DynoRun& workedRun(std::string_view name) {
  for (const examples::DynoRun& run : examples::kDynoRuns)
    if (run.name == name) return run;
  throw std::logic_error("no worked run " + std::string(name));
}
const examples::DynoRun& kFront3000 = workedRun("Front3000lb13s");
const examples::DynoRun& kFront3000At13s4 = workedRun("Front3000lb13s4");
const examples::DynoRun& kFront2400Air = workedRun("Front2400lbAt85F29in1");

// What a run shows: ET HP, MPH HP, Average, PWR to WT.
QStringList shownBy(const examples::DynoRun& run) {
  QStringList texts;
  for (const std::string& text : run.results) texts << QString::fromStdString(text);
  return texts;
}

class DynoStress : public QtProgram {
 protected:
  void SetUp() override {
    QtProgram::SetUp();
    click("frmchoice", "btndyno");
  }
  QLineEdit* dynoBox(std::string_view name) const { return find<QLineEdit>("frmdyno", name); }
  // Every input is set, whatever was typed before: a box the run keeps at
  // its default gets the text the window starts it with (in the C locale).
  void enter(const examples::DynoRun& run) const {
    const examples::DynoEntry& e = run.entry;
    const auto put = [this](const tools::Box& box, const char* text) {
      dynoBox(box.name)->setText(text != nullptr ? QString::fromLatin1(text)
                                                 : QString::fromStdString(*tools::Tool::startText(box, {})));
    };
    put(tools::dyno::kCarWeight, e.car);
    put(tools::dyno::kPassengerWeight, e.passenger);
    put(tools::dyno::kEt, e.et);
    put(tools::dyno::kSixtyFoot, e.sixtyFoot);
    put(tools::dyno::kMph, e.mph);
    put(tools::dyno::kTemperature, e.temperature);
    put(tools::dyno::kPressure, e.pressure);
    window("frmdyno")->findChild<QRadioButton*>(e.front ? "optfwd" : "optrwd")->setChecked(true);
  }
  void runDyno() { click("frmdyno", "cmdrun"); }
  QStringList results() const {
    return {dynoBox("txtethp")->text(), dynoBox("txtmphhp")->text(), dynoBox("txtavghp")->text(),
            dynoBox("txtwtpwr")->text()};
  }
  static QStringList counting(int from, int to) {
    QStringList steps;
    for (int i = from; i <= to; ++i) steps << QString::number(i);
    return steps;
  }
};

// Run Dyno pressed from inside the count-up, three runs deep: each nested
// run completes inside one step of the run around it, which then resumes
// where it was, and the boxes end with the results of the run that started
// first, although the inputs by then hold the innermost run's figures.
TEST_F(DynoStress, NestedThreeDeepEndsWithTheOutermostResults) {
  QStringList counted;
  QObject::connect(dynoBox("txtavghp"), &QLineEdit::textChanged, [&](const QString& t) { counted << t; });
  QStringList afterInnermost, afterMiddle;
  // Each level presses Run Dyno once, at the processing after a given step
  // of the run around it.
  const auto at = [&](const QString& step, std::function<void()> action) {
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(dynoBox("txtavghp"), &QLineEdit::textChanged,
                                   [connection, step, action](const QString& t) {
                                     if (t != step) return;
                                     QObject::disconnect(*connection);
                                     QTimer::singleShot(0, qApp, action);
                                   });
  };
  enter(kFront3000);
  at("5", [&] {
    enter(kFront3000At13s4);
    at("7", [&] {
      enter(kFront2400Air);
      runDyno();
      afterInnermost = results();
    });
    runDyno();
    afterMiddle = results();
  });
  runDyno();

  EXPECT_EQ(afterInnermost, shownBy(kFront2400Air));
  EXPECT_EQ(afterMiddle, shownBy(kFront3000At13s4));
  EXPECT_EQ(results(), shownBy(kFront3000));
  // 1..5 of the outer run, 1..7 of the middle one, the whole inner run, the
  // rest of the middle run, the rest of the outer run.
  EXPECT_EQ(counted, counting(1, 5) + counting(1, 7) + counting(1, 186) + counting(8, 270) + counting(6, 298));
  EXPECT_TRUE(messages.isEmpty());
}

enum class Closing { FileClose, CloseBox, Exit };
const char* name(Closing c) {
  switch (c) {
    case Closing::FileClose: return "FileClose";
    case Closing::CloseBox: return "CloseBox";
    case Closing::Exit: return "Exit";
  }
  return "";
}

enum class Action { Type, ToggleDrive, NestedRun, NestedBadEntry, NestedMissing };
constexpr int kActions = 5;

class DynoInterrupted : public DynoStress,
                        public testing::WithParamInterface<std::tuple<Closing, unsigned>> {
 protected:
  // Runs an action inside the count-up, unless the window is gone.
  void perform(Action action, std::mt19937& rng) {
    if (tk.ended() || window("frmdyno") == nullptr) return;
    static const char* const kInputs[] = {"txtcarwt", "txtpasswt", "txtet", "txt60ft",
                                          "txtmph",   "txttemp",   "txtbar"};
    static const char* const kTexts[] = {"", " ", "x", "1e39", "-0", "2600", "0,5", "12.5"};
    switch (action) {
      case Action::Type:
        dynoBox(kInputs[rng() % 7])->setText(kTexts[rng() % 8]);
        break;
      case Action::ToggleDrive:
        window("frmdyno")->findChild<QRadioButton*>(rng() % 2 ? "optfwd" : "optrwd")->setChecked(true);
        break;
      case Action::NestedRun:
        enter(kFront2400Air);
        runDyno();
        break;
      case Action::NestedBadEntry:
        enter(kFront2400Air);
        dynoBox("txtet")->setText("x");
        expected << QString::fromUtf8(tools::kBadEntry.data(), tools::kBadEntry.size());
        runDyno();
        break;
      case Action::NestedMissing:
        enter(kFront2400Air);
        dynoBox("txtmph")->clear();
        expected << "Enter all data, except HP & PWR WT";
        runDyno();
        break;
    }
  }

  void close(Closing closing) {
    if (tk.ended() || window("frmdyno") == nullptr) return;
    closed = true;
    switch (closing) {
      case Closing::FileClose: choose("frmdyno", "mnuClose"); break;
      case Closing::CloseBox: window("frmdyno")->close(); break;
      case Closing::Exit: choose("frmchoice", "mnuExit"); break;
    }
  }

  QStringList expected;  // message texts of the nested runs, in order
  bool closed = false;
};

// One to four actions at random steps, then the closing at a random step
// (possibly after the run has ended). Every nested message is answered, no
// error escapes, and the window that comes next is a fresh one.
TEST_P(DynoInterrupted, ClosingAtARandomStepIsSafe) {
  const auto [closing, seed] = GetParam();
  std::mt19937 rng(seed * 3 + static_cast<unsigned>(closing));
  // The outer run counts 298 steps and each nested good run 186 more, so the
  // closing can fall in the outer run, in a nested one, or after the end.
  const int closeStep = 1 + static_cast<int>(rng() % 600);
  std::map<int, Action> schedule;
  const int actions = 1 + static_cast<int>(rng() % 4);
  for (int i = 0; i < actions; ++i)
    schedule[1 + static_cast<int>(rng() % std::min(closeStep, 298))] = Action(rng() % kActions);

  int step = 0;
  QObject::connect(dynoBox("txtavghp"), &QLineEdit::textChanged, window("frmdyno"), [&](const QString&) {
    ++step;
    if (const auto it = schedule.find(step); it != schedule.end()) {
      const Action a = it->second;
      QTimer::singleShot(0, qApp, [this, a, &rng] { perform(a, rng); });
    }
    if (step == closeStep) QTimer::singleShot(0, qApp, [this, closing] { close(closing); });
  });
  enter(kFront3000);
  runDyno();
  settle();
  if (!closed) close(closing);  // the closing step lay beyond the last one
  settle();

  ASSERT_TRUE(closed);
  for (qsizetype i = 0; i < messages.size(); ++i)
    EXPECT_NE(icons[i], QMessageBox::Critical) << messages[i].toStdString();
  EXPECT_EQ(messages, expected);
  if (closing == Closing::Exit) {
    EXPECT_TRUE(tk.ended());
    EXPECT_EQ(window("frmchoice"), nullptr);
    EXPECT_EQ(window("frmdyno"), nullptr);
    return;
  }
  ASSERT_EQ(window("frmdyno"), nullptr);
  ASSERT_NE(window("frmchoice"), nullptr);
  EXPECT_TRUE(window("frmchoice")->isVisible());
  click("frmchoice", "btndyno");
  EXPECT_EQ(results(), QStringList({"", "", "", ""}));
  EXPECT_EQ(dynoBox("txt60ft")->text(), "2.2");
  enter(kFront3000);
  runDyno();
  EXPECT_EQ(results(), shownBy(kFront3000));
}

INSTANTIATE_TEST_SUITE_P(Seeds, DynoInterrupted,
                         testing::Combine(testing::Values(Closing::FileClose, Closing::CloseBox, Closing::Exit),
                                          testing::Range(1u, 9u)),
                         [](const auto& info) {
                           return std::string(name(std::get<0>(info.param))) + "Seed" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace milvane::stress
