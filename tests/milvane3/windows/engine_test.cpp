// The displacement and compression ratio windows driven through the
// in-memory toolkit: each row types the inputs, presses Calculate and checks
// the writes in their order, or the one message.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "milvane3/project.h"
#include "tests/milvane3/windows/worked_examples.h"
#include "formkit/memory/memory_toolkit.h"

namespace milvane {
namespace {

using formkit::kNotSelected;
using formkit::kSelected;
using formkit::MemoryToolkit;
using formkit::MessageStyle;
using Message = MemoryToolkit::Message;
using Write = MemoryToolkit::Write;
using Writes = std::vector<Write>;

const calc::NumberLocale kGerman{",", "-", "+"};
const Message kBadEntry{"Bad entry, recheck entries", MessageStyle::Exclamation};

struct Entry {
  const char* box;
  const char* text;
};

class EngineWindow : public testing::Test {
 protected:
  void SetUp() override { tk.start(project::projectRecord()); }
  // Opens the window from the menu, types the entries (a result box too, to
  // show it is never read), chooses the unit and presses Calculate.
  void calculate(std::string_view window, const std::vector<Entry>& entries, bool inches) {
    if (tk.loadedWindow(window) == nullptr) tk.press("frmchoice", window == "frmcr" ? "btncratio" : "btndisplace");
    for (const Entry& e : entries) tk.type(window, e.box, e.text);
    tk.choose(window, inches ? "optin" : "optmm");
    tk.clearRecords();
    tk.press(window, "cmdcalc");
  }
  std::string text(std::string_view window, std::string_view box) const { return tk.window(window).text(box); }
  MemoryToolkit tk;
};

// ---- frmdisplace

using examples::DisplaceCase;

class DisplaceTable : public EngineWindow, public testing::WithParamInterface<DisplaceCase> {};

TEST_P(DisplaceTable, WritesBothResultsInTheBranchOrder) {
  const DisplaceCase& c = GetParam();
  if (c.german) tk.locale = kGerman;
  calculate("frmdisplace",
            {{"txtbore", c.bore}, {"txtstroke", c.stroke}, {"txtcyls", c.cylinders}, {"txtcc", "abc"}},
            c.inches);
  // The first result of the branch is written first.
  Writes expected{{"frmdisplace", "txtcc", c.cc}, {"frmdisplace", "txtin", c.in}};
  if (c.inches) std::swap(expected[0], expected[1]);
  EXPECT_EQ(tk.writes(), expected);
  EXPECT_TRUE(tk.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, DisplaceTable, testing::ValuesIn(examples::kDisplaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineWindow, DisplaceBadEntryKeepsTheResults) {
  calculate("frmdisplace", {{"txtbore", "100"}, {"txtstroke", "80"}, {"txtcyls", "4"}}, false);
  // The radius squared overflows single precision; letters fail to read.
  for (const char* bore : {"1e30", "abc", " "}) {
    calculate("frmdisplace", {{"txtbore", bore}}, false);
    EXPECT_EQ(tk.messages(), std::vector<Message>{kBadEntry}) << bore;
    EXPECT_TRUE(tk.writes().empty()) << bore;
  }
  EXPECT_EQ(text("frmdisplace", "txtcc"), "2513.272");
  EXPECT_EQ(text("frmdisplace", "txtin"), "153.3693");
}

TEST_F(EngineWindow, DisplaceInchesWriteTheCubicInchesBeforeTheCcOverflow) {
  calculate("frmdisplace", {{"txtbore", "100"}, {"txtstroke", "80"}, {"txtcyls", "4"}}, false);
  // 1.256636E+38 cubic inches fit single precision; x 2.54^3 cc do not.
  calculate("frmdisplace", {{"txtbore", "2e18"}, {"txtstroke", "10"}}, true);
  EXPECT_EQ(tk.writes(), (Writes{{"frmdisplace", "txtin", "1.256636E+38"}}));
  EXPECT_EQ(tk.messages(), std::vector<Message>{kBadEntry});
  EXPECT_EQ(text("frmdisplace", "txtin"), "1.256636E+38");
  EXPECT_EQ(text("frmdisplace", "txtcc"), "2513.272");
}

// ---- frmcr

using examples::CrCase;

class CrTable : public EngineWindow, public testing::WithParamInterface<CrCase> {};

TEST_P(CrTable, WritesTheRatioOrKeepsTheOldOne) {
  const CrCase& c = GetParam();
  if (c.german) tk.locale = kGerman;
  calculate("frmcr",
            {{"txtbore1", c.bore}, {"txtstroke1", c.stroke}, {"txtccv", c.chamber}, {"txthgv", c.gasket},
             {"txtdhv", c.deck}, {"txtcr", "old"}},
            c.inches);
  if (c.ratio != nullptr) {
    EXPECT_EQ(tk.writes(), (Writes{{"frmcr", "txtcr", c.ratio}}));
    EXPECT_TRUE(tk.messages().empty());
  } else {
    EXPECT_TRUE(tk.writes().empty());
    EXPECT_EQ(tk.messages(), std::vector<Message>{kBadEntry});
    EXPECT_EQ(text("frmcr", "txtcr"), "old");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CrTable, testing::ValuesIn(examples::kCrCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Both windows

// Each loading starts fresh: the Load handler's defaults (the displacement
// window's four cylinders, millimetres in both), every other box empty.
// What was typed and calculated, and the unit chosen, go with the window.
struct FreshCase {
  const char* window;
  const char* opener;    // the menu window's button or Tools item that opens it
  const char* reopener;  // the other one, once the window is closed
  std::vector<Entry> loaded;  // every box as Load leaves it
  std::vector<Entry> typed;   // a calculation in inches before the close
};

class OpensFresh : public EngineWindow, public testing::WithParamInterface<FreshCase> {};

TEST_P(OpensFresh, WithTheDefaultsOfLoadOnly) {
  const FreshCase& c = GetParam();
  const auto expectFresh = [&] {
    const auto& w = tk.window(c.window);
    for (const Entry& e : c.loaded) EXPECT_EQ(w.text(e.box), e.text) << e.box;
    EXPECT_EQ(w.optionState("optmm"), kSelected);
    EXPECT_EQ(w.optionState("optin"), kNotSelected);
  };
  tk.press("frmchoice", c.opener);
  expectFresh();
  // Load writes its defaults and nothing else.
  Writes defaults;
  for (const Entry& e : c.loaded)
    if (*e.text != '\0') defaults.push_back({c.window, e.box, e.text});
  EXPECT_EQ(tk.writes(), defaults);

  calculate(c.window, c.typed, true);
  ASSERT_TRUE(tk.messages().empty());
  tk.press(c.window, "mnuClose");
  tk.press("frmchoice", c.reopener);
  expectFresh();
}

const FreshCase kFreshCases[] = {
    {"frmdisplace", "btndisplace", "mnuDisplace",
     {{"txtbore", ""}, {"txtstroke", ""}, {"txtcyls", "4"}, {"txtcc", ""}, {"txtin", ""}},
     {{"txtbore", "4"}, {"txtstroke", "3"}, {"txtcyls", "8"}}},
    {"frmcr", "mnuCompression", "btncratio",
     {{"txtbore1", ""}, {"txtstroke1", ""}, {"txtccv", ""}, {"txthgv", ""}, {"txtdhv", ""}, {"txtcr", ""}},
     {{"txtbore1", "4"}, {"txtstroke1", "3.48"}, {"txtccv", "64"}, {"txthgv", "8"}, {"txtdhv", "0"}}},
};

INSTANTIATE_TEST_SUITE_P(BothWindows, OpensFresh, testing::ValuesIn(kFreshCases),
                         [](const auto& info) { return std::string(info.param.window); });

// An empty box shows the required-field message and nothing else, before
// any box is read.
struct EmptyBoxCase {
  const char* name;
  const char* window;
  std::vector<Entry> entries;
  const char* message;
};

class AnEmptyBox : public EngineWindow, public testing::WithParamInterface<EmptyBoxCase> {};

TEST_P(AnEmptyBox, ShowsTheRequiredFieldMessageOnly) {
  const EmptyBoxCase& c = GetParam();
  calculate(c.window, c.entries, false);
  EXPECT_EQ(tk.messages(), (std::vector<Message>{{c.message, MessageStyle::OkOnly}}));
  EXPECT_TRUE(tk.writes().empty());
}

const EmptyBoxCase kEmptyBoxCases[] = {
    // The bore holds letters, but the empty cylinder count is found first.
    {"frmdisplace_cylinders", "frmdisplace", {{"txtbore", "abc"}, {"txtstroke", "80"}, {"txtcyls", ""}},
     "Enter all data, except Displacement"},
    // A zero volume has to be typed as 0.
    {"frmcr_deck_volume", "frmcr",
     {{"txtbore1", "100"}, {"txtstroke1", "90"}, {"txtccv", "50"}, {"txthgv", "8"}, {"txtdhv", ""}},
     "Enter all data, except CR"},
};

INSTANTIATE_TEST_SUITE_P(BothWindows, AnEmptyBox, testing::ValuesIn(kEmptyBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace milvane
