// The displacement and compression ratio windows driven through the
// in-memory toolkit: each row types the inputs, presses Calculate and checks
// the writes in their order, or the one message.

#include <gtest/gtest.h>

#include <initializer_list>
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
  void calculate(std::string_view window, std::initializer_list<Entry> entries, bool inches) {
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

TEST_F(EngineWindow, DisplaceOpensFreshWithFourCylindersAndMillimetres) {
  tk.press("frmchoice", "btndisplace");
  auto& w = tk.window("frmdisplace");
  EXPECT_EQ(w.text("txtcyls"), "4");
  EXPECT_EQ(w.optionState("optmm"), kSelected);
  EXPECT_EQ(w.optionState("optin"), kNotSelected);
  for (auto box : {"txtbore", "txtstroke", "txtcc", "txtin"}) EXPECT_EQ(w.text(box), "") << box;
  // Typed text and the unit choice go with the window.
  calculate("frmdisplace", {{"txtbore", "4"}, {"txtstroke", "3"}, {"txtcyls", "8"}}, true);
  tk.press("frmdisplace", "mnuClose");
  tk.press("frmchoice", "mnuDisplace");
  auto& again = tk.window("frmdisplace");
  EXPECT_EQ(again.text("txtcyls"), "4");
  EXPECT_EQ(again.optionState("optmm"), kSelected);
  EXPECT_EQ(again.text("txtin"), "");
}

TEST_F(EngineWindow, DisplaceEmptyFieldShowsTheRequiredFieldMessageOnly) {
  // The bore holds letters, but the empty cylinder count is found first.
  calculate("frmdisplace", {{"txtbore", "abc"}, {"txtstroke", "80"}, {"txtcyls", ""}}, false);
  EXPECT_EQ(tk.messages(), (std::vector<Message>{{"Enter all data, except Displacement", MessageStyle::OkOnly}}));
  EXPECT_TRUE(tk.writes().empty());
}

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

TEST_F(EngineWindow, CrOpensFreshWithMillimetres) {
  tk.press("frmchoice", "mnuCompression");
  auto& w = tk.window("frmcr");
  EXPECT_EQ(w.optionState("optmm"), kSelected);
  EXPECT_EQ(w.optionState("optin"), kNotSelected);
  for (auto box : {"txtbore1", "txtstroke1", "txtccv", "txthgv", "txtdhv", "txtcr"})
    EXPECT_EQ(w.text(box), "") << box;
  EXPECT_TRUE(tk.writes().empty());  // the Load handler sets no default
  tk.choose("frmcr", "optin");
  tk.press("frmcr", "mnuClose");
  tk.press("frmchoice", "btncratio");
  EXPECT_EQ(tk.window("frmcr").optionState("optmm"), kSelected);
}

TEST_F(EngineWindow, CrEmptyDeckVolumeShowsTheRequiredFieldMessage) {
  // A zero volume has to be typed as 0.
  calculate("frmcr",
            {{"txtbore1", "100"}, {"txtstroke1", "90"}, {"txtccv", "50"}, {"txthgv", "8"}, {"txtdhv", ""}},
            false);
  EXPECT_EQ(tk.messages(), (std::vector<Message>{{"Enter all data, except CR", MessageStyle::OkOnly}}));
  EXPECT_TRUE(tk.writes().empty());
}

}  // namespace
}  // namespace milvane
