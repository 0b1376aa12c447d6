// The dyno window driven as a user would through the in-memory toolkit:
// its defaults, the run with its count-up and the order of its writes, the
// bad entries that leave the results alone, and what may happen while the
// count-up yields to the event loop (another press, a close, Exit).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "milvane3/project.h"
#include "milvane3/windows/calculate.h"
#include "tests/milvane3/windows/worked_examples.h"
#include "formkit/memory/memory_toolkit.h"

namespace milvane {
namespace {

using formkit::MemoryToolkit;
using formkit::MessageStyle;
using Write = MemoryToolkit::Write;
using Message = MemoryToolkit::Message;

constexpr std::string_view kDyno = "frmdyno";
constexpr std::string_view kResults[] = {"txtethp", "txtmphhp", "txtavghp", "txtwtpwr"};
const Message kBadEntryMessage{std::string(tools::kBadEntry), MessageStyle::Exclamation};

using Entry = examples::DynoEntry;

class Dyno : public testing::Test {
 protected:
  void SetUp() override {
    tk.start(project::projectRecord());
    tk.press("frmchoice", "btndyno");
  }
  void enter(const Entry& e) {
    tk.type(kDyno, "txtcarwt", e.car);
    tk.type(kDyno, "txtpasswt", e.passenger);
    tk.type(kDyno, "txtet", e.et);
    tk.type(kDyno, "txtmph", e.mph);
    if (e.sixtyFoot) tk.type(kDyno, "txt60ft", e.sixtyFoot);
    if (e.temperature) tk.type(kDyno, "txttemp", e.temperature);
    if (e.pressure) tk.type(kDyno, "txtbar", e.pressure);
    tk.choose(kDyno, e.front ? "optfwd" : "optrwd");
  }
  void run() { tk.press(kDyno, "cmdrun"); }
  std::string text(std::string_view box) const { return tk.window(kDyno).text(box); }
  std::vector<std::string> results() const {
    return {text("txtethp"), text("txtmphhp"), text("txtavghp"), text("txtwtpwr")};
  }
  std::vector<Write> writesTo(std::string_view window) const {
    std::vector<Write> out;
    for (const Write& w : tk.writes())
      if (w.window == window) out.push_back(w);
    return out;
  }
  MemoryToolkit tk;
};

// Car 30, ET 13, MPH 88: estimates 4 and 2, average 3, ratio 10.
constexpr Entry kSmall{"30", "0", "13", "88"};
// Car 20, ET 13, MPH 88: estimates 2 and 1, average 2, ratio 10.
constexpr Entry kSmaller{"20", "0", "13", "88"};

std::vector<Write> countUp(int to) {
  std::vector<Write> w;
  for (int i = 1; i <= to; ++i) {
    w.push_back({"frmdyno", "txtethp", ""});
    w.push_back({"frmdyno", "txtmphhp", ""});
    w.push_back({"frmdyno", "txtwtpwr", ""});
    w.push_back({"frmdyno", "txtavghp", std::to_string(i)});
  }
  return w;
}

std::vector<Write> finalWrites(const char* et, const char* mph, const char* average, const char* ratio) {
  return {{"frmdyno", "txtwtpwr", ratio},
          {"frmdyno", "txtavghp", average},
          {"frmdyno", "txtethp", et},
          {"frmdyno", "txtmphhp", mph}};
}

template <typename... Parts>
std::vector<Write> concat(const Parts&... parts) {
  std::vector<Write> all;
  (all.insert(all.end(), parts.begin(), parts.end()), ...);
  return all;
}

TEST_F(Dyno, FreshWindowHasItsDefaultsAndFrontWheel) {
  EXPECT_EQ(text("txt60ft"), "2.2");
  EXPECT_EQ(text("txttemp"), "75");
  EXPECT_EQ(text("txtbar"), "29.92");
  for (auto box : {"txtcarwt", "txtpasswt", "txtet", "txtmph"}) EXPECT_EQ(text(box), "") << box;
  for (auto box : kResults) EXPECT_EQ(text(box), "") << box;
  EXPECT_EQ(tk.window(kDyno).optionState("optfwd"), formkit::kSelected);
  EXPECT_EQ(tk.window(kDyno).optionState("optrwd"), formkit::kNotSelected);
  EXPECT_EQ(tk.window(kDyno).definition().focusOrder.front(), "txtcarwt");

  // Reopened after Rear Wheel and typing: fresh again.
  enter({"3000", "200", "13", "105", false, "2.0"});
  tk.press(kDyno, "mnuClose");
  tk.press("frmchoice", "btndyno");
  EXPECT_EQ(text("txt60ft"), "2.2");
  EXPECT_EQ(text("txtcarwt"), "");
  EXPECT_EQ(tk.window(kDyno).optionState("optfwd"), formkit::kSelected);
}

using WorkedRun = examples::DynoRun;

class DynoWorkedRun : public Dyno, public testing::WithParamInterface<WorkedRun> {};

TEST_P(DynoWorkedRun, CountsUpThenWritesTheResults) {
  const WorkedRun& w = GetParam();
  enter(w.entry);
  tk.clearRecords();
  run();
  EXPECT_EQ(results(), w.results);
  EXPECT_TRUE(tk.messages().empty());
  const int average = std::stoi(w.results[2]);
  EXPECT_EQ(tk.eventProcessings(), std::max(average, 0));
  EXPECT_EQ(tk.writes(), concat(countUp(average), finalWrites(w.results[0].c_str(), w.results[1].c_str(),
                                                               w.results[2].c_str(), w.results[3].c_str())));
}

INSTANTIATE_TEST_SUITE_P(Table, DynoWorkedRun, testing::ValuesIn(examples::kDynoRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DynoLocale, DefaultsAndRatioInTheUsersNotation) {
  MemoryToolkit tk;
  tk.locale = {",", "-", "+"};
  tk.start(project::projectRecord());
  tk.press("frmchoice", "btndyno");
  EXPECT_EQ(tk.window(kDyno).text("txt60ft"), "2,2");
  EXPECT_EQ(tk.window(kDyno).text("txtbar"), "29,92");
  tk.type(kDyno, "txtcarwt", "3000");
  tk.type(kDyno, "txtpasswt", "200");
  tk.type(kDyno, "txtet", "13");
  tk.type(kDyno, "txtmph", "105");
  tk.type(kDyno, "txt60ft", "2,0");
  tk.press(kDyno, "cmdrun");
  EXPECT_EQ(tk.window(kDyno).text("txtwtpwr"), "10,06711");
  EXPECT_EQ(tk.window(kDyno).text("txtavghp"), "298");
}

struct BadEntry {
  const char* name;
  Entry entry;
};
void PrintTo(const BadEntry& row, std::ostream* os) { *os << row.name; }

const BadEntry kBadEntries[] = {
    // Both estimates round to 0: nothing counts, the ratio divides by 0.
    {"ZeroAverage", {"1", "0", "13", "1"}},
    {"BlankTemperature", {"3000", "200", "13", "105", true, nullptr, " "}},
    {"LettersInPressure", {"3000", "200", "13", "105", true, nullptr, nullptr, "high"}},
    {"Et0With60ft2Point2", {"3000", "200", "0", "105", true, "2.2"}},
    {"Et1With60ft3Point2", {"3000", "200", "1", "105", true, "3.2"}},
    {"CarWeightBeyondSingle", {"1e39", "200", "13", "105"}},
};

class DynoBadEntry : public Dyno, public testing::WithParamInterface<BadEntry> {};

TEST_P(DynoBadEntry, KeepsEveryResultBox) {
  for (auto box : kResults) tk.type(kDyno, box, "old");
  enter(GetParam().entry);
  tk.clearRecords();
  run();
  EXPECT_EQ(tk.messages(), std::vector<Message>{kBadEntryMessage});
  EXPECT_TRUE(tk.writes().empty());
  EXPECT_EQ(tk.eventProcessings(), 0);
  EXPECT_EQ(results(), std::vector<std::string>(4, "old"));
}

INSTANTIATE_TEST_SUITE_P(Table, DynoBadEntry, testing::ValuesIn(kBadEntries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dyno, EmptyFieldIsReportedBeforeAnyIsRead) {
  // Letters in the car weight, two fields empty: one required-field message.
  enter({"heavy", "200", "", "105"});
  tk.type(kDyno, "txtbar", "");
  tk.clearRecords();
  run();
  const Message required{"Enter all data, except HP & PWR WT", MessageStyle::OkOnly};
  EXPECT_EQ(tk.messages(), std::vector<Message>{required});
  EXPECT_TRUE(tk.writes().empty());
}

TEST_F(Dyno, PressDuringTheCountUpRunsANestedRunThatTheFirstOverwrites) {
  enter(kSmall);
  // At the first step the user types a lighter car; at the second the
  // press arrives and runs to its end inside that step.
  tk.post([&] {
    tk.type(kDyno, "txtcarwt", kSmaller.car);
    tk.post([&] { tk.press(kDyno, "cmdrun"); });
  });
  tk.clearRecords();
  run();
  const auto first = countUp(3);
  const auto step1 = std::vector<Write>(first.begin(), first.begin() + 4);
  const auto steps2and3 = std::vector<Write>(first.begin() + 4, first.end());
  EXPECT_EQ(tk.writes(), concat(step1, countUp(2), finalWrites("2", "1", "2", "10"), steps2and3,
                                finalWrites("4", "2", "3", "10")));
  EXPECT_EQ(results(), (std::vector<std::string>{"4", "2", "3", "10"}));
  EXPECT_TRUE(tk.messages().empty());
}

// A nested run that is a bad entry shows its message and leaves the outer
// run to finish.
TEST_F(Dyno, NestedBadEntryLeavesTheOuterRunToFinish) {
  enter(kSmall);
  tk.post([&] {
    tk.type(kDyno, "txtet", "x");
    tk.press(kDyno, "cmdrun");
  });
  run();
  EXPECT_EQ(tk.messages(), std::vector<Message>{kBadEntryMessage});
  EXPECT_EQ(results(), (std::vector<std::string>{"4", "2", "3", "10"}));
}

// Ways the window can go while the count-up yields.
struct Closing {
  const char* name;
  std::function<void(MemoryToolkit&)> action;
  bool ends;  // File > Exit ends the application
  // What the user did before the run, if anything.
  std::function<void(MemoryToolkit&)> before = nullptr;
};
void PrintTo(const Closing& row, std::ostream* os) { *os << row.name; }

const Closing kClosings[] = {
    {"FileClose", [](MemoryToolkit& tk) { tk.press(kDyno, "mnuClose"); }, false},
    {"CloseBox", [](MemoryToolkit& tk) { tk.close(kDyno); }, false},
    // The menu window is hidden while the dyno is open; a converter opened
    // before the dyno, closed during the count-up, brings it back, and the
    // user chooses Exit there.
    {"Exit",
     [](MemoryToolkit& tk) {
       tk.close("frmtrans");
       tk.press("frmchoice", "mnuExit");
     },
     true,
     [](MemoryToolkit& tk) {
       tk.close(kDyno);
       tk.press("frmchoice", "btntrans");
       tk.press("frmchoice", "btndyno");
     }},
};

class DynoClosedDuringCountUp : public Dyno, public testing::WithParamInterface<Closing> {};

TEST_P(DynoClosedDuringCountUp, StopsTheRunWithoutTouchingTheWindow) {
  if (GetParam().before) GetParam().before(tk);
  enter(kSmall);
  std::optional<std::size_t> writesAtClose;
  tk.post([&] {
    tk.post([&] {
      GetParam().action(tk);
      writesAtClose = tk.writes().size();
    });
  });
  tk.clearRecords();
  run();
  ASSERT_TRUE(writesAtClose.has_value());
  EXPECT_EQ(tk.writes().size(), *writesAtClose);
  EXPECT_EQ(tk.writes(), std::vector<Write>(countUp(1)));
  EXPECT_TRUE(tk.messages().empty());
  EXPECT_EQ(tk.loadedWindow(kDyno), nullptr);
  EXPECT_EQ(tk.ended(), GetParam().ends);
  if (GetParam().ends) return;

  // The menu window is back and the application runs on normally.
  EXPECT_EQ(tk.frontWindow(), "frmchoice");
  tk.press("frmchoice", "btndyno");
  enter(kSmall);
  run();
  EXPECT_EQ(results(), (std::vector<std::string>{"4", "2", "3", "10"}));
  EXPECT_TRUE(tk.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, DynoClosedDuringCountUp, testing::ValuesIn(kClosings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dyno, RunOfAClosedWindowNeverWritesIntoItsReopenedSuccessor) {
  enter(kSmall);
  tk.post([&] {
    tk.close(kDyno);
    tk.press("frmchoice", "btndyno");  // a new loading, with its defaults
  });
  run();
  EXPECT_EQ(tk.loads(kDyno), 2);
  for (auto box : kResults) EXPECT_EQ(text(box), "") << box;
  EXPECT_EQ(text("txtcarwt"), "");
  EXPECT_TRUE(tk.messages().empty());
  // The second window works on its own.
  enter(kSmaller);
  run();
  EXPECT_EQ(results(), (std::vector<std::string>{"2", "1", "2", "10"}));
}

}  // namespace
}  // namespace milvane
