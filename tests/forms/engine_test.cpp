// The displacement and compression ratio windows driven through the
// in-memory toolkit: each row types the inputs, presses Calculate and checks
// the writes in their order, or the one message.

#include <gtest/gtest.h>

#include "app/project.h"
#include "toolkit/memory/memory_toolkit.h"

namespace milvane {
namespace {

using toolkit::kNotSelected;
using toolkit::kSelected;
using toolkit::MemoryToolkit;
using toolkit::MessageStyle;
using Message = MemoryToolkit::Message;
using Write = MemoryToolkit::Write;
using Writes = std::vector<Write>;

// A comma as the decimal mark; a German row sets this on the toolkit before the window opens, so
// entries such as "4,25" are read and results such as "453,9597" are written with a comma.
const calc::NumberLocale kGerman{",", "-", "+"};
// The message a failed read or an overflow gives in these tests, with the exclamation style; the
// empty-box messages use OkOnly instead.
const Message kBadEntry{"Bad entry, recheck entries", MessageStyle::Exclamation};

struct Entry {
  const char* box;
  const char* text;
};

// Each test gets a fresh toolkit started from the project record, so no open window, typed text or
// locale carries over between tests.
class EngineWindow : public testing::Test {
 protected:
  void SetUp() override { tk.start(app::projectRecord()); }
  // Opens the window from the menu, types the entries (a result box too, to
  // show it is never read), chooses the unit and presses Calculate.
  void calculate(std::string_view window, std::initializer_list<Entry> entries, bool inches) {
    // Opens the window only on first use, so later calls in one test type into the same window and
    // boxes not listed keep their earlier text; frmcr is opened by btncratio and any other name by
    // btndisplace.
    if (tk.loadedWindow(window) == nullptr) tk.press("frmchoice", window == "frmcr" ? "btncratio" : "btndisplace");
    for (const Entry& e : entries) tk.type(window, e.box, e.text);
    tk.choose(window, inches ? "optin" : "optmm");
    // Cleared after typing and choosing, so writes() and messages() hold only what the Calculate
    // press did.
    tk.clearRecords();
    tk.press(window, "cmdcalc");
  }
  std::string text(std::string_view window, std::string_view box) const { return tk.window(window).text(box); }
  MemoryToolkit tk;
};

// ---- frmdisplace

struct DisplaceCase {
  const char* name;
  bool german;
  bool inches;
  const char *bore, *stroke, *cylinders;
  Writes writes;  // in their order
};

// Millimetre rows write txtcc first and inch rows txtin first. Blanks around a number and a
// fractional count are read: π·2500·80·4.5 mm³ is 2827.431 cc. A zero bore gives zeros and a
// negative stroke a negative displacement, neither with a message.
const DisplaceCase kDisplaceCases[] = {
    {"mm_100_80_4", false, false, "100", "80", "4",
     {{"frmdisplace", "txtcc", "2513.272"}, {"frmdisplace", "txtin", "153.3693"}}},
    {"in_4_3_8", false, true, "4", "3", "8",
     {{"frmdisplace", "txtin", "301.5927"}, {"frmdisplace", "txtcc", "4942.218"}}},
    {"in_4p25_4_8", false, true, "4.25", "4", "8",
     {{"frmdisplace", "txtin", "453.9597"}, {"frmdisplace", "txtcc", "7439.067"}}},
    {"mm_86_86_4", false, false, "86", "86", "4",
     {{"frmdisplace", "txtcc", "1998.227"}, {"frmdisplace", "txtin", "121.9393"}}},
    {"mm_cylinders_4p5_blanks", false, false, " 100 ", "80", "4.5",
     {{"frmdisplace", "txtcc", "2827.431"}, {"frmdisplace", "txtin", "172.5404"}}},
    {"mm_bore_0", false, false, "0", "80", "4",
     {{"frmdisplace", "txtcc", "0"}, {"frmdisplace", "txtin", "0"}}},
    {"in_4comma25_4_8_de", true, true, "4,25", "4", "8",
     {{"frmdisplace", "txtin", "453,9597"}, {"frmdisplace", "txtcc", "7439,067"}}},
    {"mm_stroke_minus80_de", true, false, "100", "-80", "4",
     {{"frmdisplace", "txtcc", "-2513,272"}, {"frmdisplace", "txtin", "-153,3693"}}},
};

class DisplaceTable : public EngineWindow, public testing::WithParamInterface<DisplaceCase> {};

TEST_P(DisplaceTable, WritesBothResultsInTheBranchOrder) {
  const DisplaceCase& c = GetParam();
  if (c.german) tk.locale = kGerman;
  calculate("frmdisplace",
            {{"txtbore", c.bore}, {"txtstroke", c.stroke}, {"txtcyls", c.cylinders}, {"txtcc", "abc"}},
            c.inches);
  EXPECT_EQ(tk.writes(), c.writes);
  EXPECT_TRUE(tk.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, DisplaceTable, testing::ValuesIn(kDisplaceCases),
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
  // Reopened through mnuDisplace, the menu entry, after first opening through the button, so both
  // ways must bring back the Load defaults.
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
  // The first calculation's results survive all three failures, so a failed press writes neither
  // box.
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

struct CrCase {
  const char* name;
  bool german;
  bool inches;
  const char *bore, *stroke, *chamber, *gasket, *deck;
  const char* ratio;  // nullptr: the bad-entry message and txtcr unchanged
};

// A zero bore sweeps nothing, so the ratio is (0 + 60) / 60 = 1. Chamber, gasket and deck summing
// to zero, as 0+0+0 or 10−10+0, give the bad-entry message. So do letters, and a decimal point
// under the comma locale.
const CrCase kCrCases[] = {
    {"mm_100_90_50_8_2", false, false, "100", "90", "50", "8", "2", "12.78096"},
    {"in_4_3p48_64_8_0", false, true, "4", "3.48", "64", "8", "0", "10.95308"},
    {"in_3p75_3_64_8_0", false, true, "3.75", "3", "64", "8", "0", "8.541225"},
    {"in_3p7_3p5_66_8_0", false, true, "3.7", "3.5", "66", "8", "0", "9.333557"},
    {"in_3comma7_3comma5_66_8_0_de", true, true, "3,7", "3,5", "66", "8", "0", "9,333557"},
    {"mm_bore_0", false, false, "0", "90", "50", "8", "2", "1"},
    {"volumes_0_0_0", false, false, "100", "90", "0", "0", "0", nullptr},
    {"volumes_10_minus10_0", false, false, "100", "90", "10", "-10", "0", nullptr},
    {"chamber_letters", false, false, "100", "90", "fifty", "8", "2", nullptr},
    {"decimal_point_in_de", true, false, "100", "90", "50.5", "8", "2", nullptr},
};

class CrTable : public EngineWindow, public testing::WithParamInterface<CrCase> {};

TEST_P(CrTable, WritesTheRatioOrKeepsTheOldOne) {
  const CrCase& c = GetParam();
  if (c.german) tk.locale = kGerman;
  // txtcr is typed "old" before the press so the failing rows can show that a bad entry leaves the
  // box as it was.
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

INSTANTIATE_TEST_SUITE_P(Table, CrTable, testing::ValuesIn(kCrCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineWindow, CrOpensFreshWithMillimetres) {
  tk.press("frmchoice", "mnuCompression");
  auto& w = tk.window("frmcr");
  EXPECT_EQ(w.optionState("optmm"), kSelected);
  EXPECT_EQ(w.optionState("optin"), kNotSelected);
  for (auto box : {"txtbore1", "txtstroke1", "txtccv", "txthgv", "txtdhv", "txtcr"})
    EXPECT_EQ(w.text(box), "") << box;
  EXPECT_TRUE(tk.writes().empty());  // the Load handler sets no default
  // Inches is chosen before closing so the reopened window can show the choice reset to
  // millimetres.
  tk.choose("frmcr", "optin");
  tk.press("frmcr", "mnuClose");
  // First opened through mnuCompression, now through btncratio, so both ways show the window with
  // millimetres chosen.
  tk.press("frmchoice", "btncratio");
  EXPECT_EQ(tk.window("frmcr").optionState("optmm"), kSelected);
}

TEST_F(EngineWindow, CrEmptyDeckVolumeShowsTheRequiredFieldMessage) {
  // A zero volume has to be typed as 0.
  calculate("frmcr",
            {{"txtbore1", "100"}, {"txtstroke1", "90"}, {"txtccv", "50"}, {"txthgv", "8"}, {"txtdhv", ""}},
            false);
  // The required-field message names CR as the one box that may stay empty, and nothing is
  // written.
  EXPECT_EQ(tk.messages(), (std::vector<Message>{{"Enter all data, except CR", MessageStyle::OkOnly}}));
  EXPECT_TRUE(tk.writes().empty());
}

}  // namespace
}  // namespace milvane
