// The two speed converter windows driven through the in-memory toolkit: the
// worked examples typed into the real boxes, the required-field and
// bad-entry messages, and the Help items that start the text editor on a
// gear table.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "milvane3/project.h"
#include "milvane3/windows/calculate.h"
#include "tests/milvane3/windows/worked_examples.h"
#include "formkit/memory/memory_toolkit.h"

namespace milvane {
namespace {

using formkit::MemoryToolkit;
using formkit::MessageStyle;
using Message = MemoryToolkit::Message;
using Program = MemoryToolkit::StartedProgram;
using Write = MemoryToolkit::Write;

struct Converter {
  const char* window;
  const char* opener;  // the menu window's button that opens it
  std::array<const char*, 4> inputs;
  const char* calculate;
  const char* result;
  const char* required;
};

const Converter kTrans{"frmtrans", "btntrans", {"txtrpm1", "txttire1", "txtgear1", "txtrp1"},
                       "cmdCalc",  "txtmph1",  "Enter all data, except MPH"};
const Converter kTrn2{"frmtrn2", "Command1", {"txtmph", "txttire", "txtgear", "txtrp"},
                      "cmdcalc", "txtrpm",   "Enter all data, except RPM"};

// Text the user left in the result box; only a successful run replaces it.
constexpr const char* kOldResult = "old";

class ConverterWindow : public testing::Test {
 protected:
  void SetUp() override { tk.start(project::projectRecord()); }
  void open(const Converter& c) {
    tk.press("frmchoice", c.opener);
    tk.type(c.window, c.result, kOldResult);
    tk.clearRecords();
  }
  void typeAll(const Converter& c, const std::array<const char*, 4>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) tk.type(c.window, c.inputs[i], texts[i]);
  }
  std::string result(const Converter& c) const { return tk.window(c.window).text(c.result); }
  MemoryToolkit tk;
};

// ---- A calculation typed into the window: the result text, or nullptr for
// a bad entry (the rows are the worked examples shared with the command line).
using CalculationCase = examples::ConverterCase;

const Converter& converterOf(const CalculationCase& c) {
  return c.direction == examples::Direction::RpmToMph ? kTrans : kTrn2;
}

class Calculation : public ConverterWindow, public testing::WithParamInterface<CalculationCase> {};

TEST_P(Calculation, WritesOnlyTheResultBoxOrReportsABadEntry) {
  const CalculationCase& c = GetParam();
  const Converter& conv = converterOf(c);
  if (std::string_view(c.locale) == "de_DE") tk.locale = {",", "-", "+"};
  open(conv);
  typeAll(conv, c.texts);
  tk.press(conv.window, conv.calculate);
  if (c.shown != nullptr) {
    EXPECT_TRUE(tk.messages().empty());
    EXPECT_EQ(tk.writes(), (std::vector<Write>{{conv.window, conv.result, c.shown}}));
  } else {
    EXPECT_EQ(tk.messages(),
              (std::vector<Message>{{std::string(tools::kBadEntry), MessageStyle::Exclamation}}));
    EXPECT_TRUE(tk.writes().empty());
    EXPECT_EQ(result(conv), kOldResult);
  }
  // The inputs are never changed.
  for (std::size_t i = 0; i < c.texts.size(); ++i)
    EXPECT_EQ(tk.window(conv.window).text(conv.inputs[i]), c.texts[i]);
}

INSTANTIATE_TEST_SUITE_P(Rows, Calculation, testing::ValuesIn(examples::kConverterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The required-field check: one empty box, the others holding text that
// is no number, so the message shows that every box is tested before any is
// read. Pressing again with nothing changed shows the same message again.
struct RequiredCase {
  const Converter* converter;
  std::size_t empty;
};

class RequiredField : public ConverterWindow, public testing::WithParamInterface<RequiredCase> {};

TEST_P(RequiredField, EmptyBoxGivesTheMessageAndNothingElse) {
  const auto& [conv, empty] = GetParam();
  open(*conv);
  std::array<const char*, 4> texts{"abc", "abc", "abc", "abc"};
  texts[empty] = "";
  typeAll(*conv, texts);
  tk.press(conv->window, conv->calculate);
  tk.press(conv->window, conv->calculate);
  const Message required{conv->required, MessageStyle::OkOnly};
  EXPECT_EQ(tk.messages(), (std::vector<Message>{required, required}));
  EXPECT_TRUE(tk.writes().empty());
  EXPECT_EQ(result(*conv), kOldResult);
}

std::vector<RequiredCase> requiredCases() {
  std::vector<RequiredCase> cases;
  for (const Converter* c : {&kTrans, &kTrn2})
    for (std::size_t i = 0; i < 4; ++i) cases.push_back({c, i});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryInput, RequiredField, testing::ValuesIn(requiredCases()), [](const auto& info) {
  return std::string(info.param.converter->window) + "_" + info.param.converter->inputs[info.param.empty] +
         "_empty";
});

// Two empty boxes: one message per press, and once the first is filled the
// next press still stops at the second; filling it lets the calculation run.
TEST_F(ConverterWindow, EmptyBoxesAreReportedOneAtATime) {
  open(kTrn2);
  typeAll(kTrn2, {"", "26", "", "3.73"});
  tk.press("frmtrn2", "cmdcalc");
  EXPECT_EQ(tk.messages().size(), 1u);
  tk.type("frmtrn2", "txtmph", "60");
  tk.press("frmtrn2", "cmdcalc");
  EXPECT_EQ(tk.messages().size(), 2u);
  EXPECT_EQ(tk.messages().back().text, "Enter all data, except RPM");
  EXPECT_EQ(result(kTrn2), kOldResult);
  tk.type("frmtrn2", "txtgear", "1");
  tk.press("frmtrn2", "cmdcalc");
  EXPECT_EQ(tk.messages().size(), 2u);
  EXPECT_EQ(result(kTrn2), "2892");
}

// Load sets no text: every box is empty on each loading, and closing the
// window discards what was typed.
TEST_F(ConverterWindow, EveryLoadingStartsWithEmptyBoxes) {
  for (const Converter* c : {&kTrans, &kTrn2}) {
    SCOPED_TRACE(c->window);
    for (int loading = 1; loading <= 2; ++loading) {
      SCOPED_TRACE(loading);
      tk.press("frmchoice", c->opener);
      EXPECT_EQ(tk.loads(c->window), loading);
      for (const char* box : c->inputs) EXPECT_EQ(tk.window(c->window).text(box), "") << box;
      EXPECT_EQ(result(*c), "");
      typeAll(*c, {"1", "2", "3", "4"});
      tk.type(c->window, c->result, "5");
      tk.press(c->window, "mnuClose");
    }
  }
  EXPECT_TRUE(tk.writes().empty());
}

// ---- The Help items: the editor is started directly (no shell) on the
// table's full path, given as one argument, and the handler returns at once.
struct GearTableCase {
  const Converter* converter;
  const char* item;
  const char* file;
};

class GearTableItem : public ConverterWindow, public testing::WithParamInterface<GearTableCase> {};

TEST_P(GearTableItem, StartsTheEditorOnItsFile) {
  const auto& [conv, item, file] = GetParam();
  open(*conv);
  tk.press(conv->window, item);
  // A directory with blanks and an ampersand needs no quoting: it is one
  // argument. Choosing the item again starts a second editor.
  tk.appDirectory = "/home/kim/Tuning & Gear Tables";
  tk.press(conv->window, item);
  EXPECT_EQ(tk.programs(),
            (std::vector<Program>{{"xdg-open", {std::string("/opt/milvane3/") + file}},
                                  {"xdg-open", {std::string("/home/kim/Tuning & Gear Tables/") + file}}}));
  EXPECT_TRUE(tk.messages().empty());
  EXPECT_TRUE(tk.writes().empty());
  EXPECT_TRUE(tk.window(conv->window).visible());
}

std::vector<GearTableCase> gearTableCases() {
  const std::pair<const char*, const char*> items[] = {
      {"mnuTranny", "gears020.txt"},  {"mnutran02a", "gears02a.txt"}, {"mnutran02c", "gears02c.txt"},
      {"mnutran096", "gears096.txt"}, {"mnutrandf", "d&fgear.txt"},   {"mnutranb", "busgear.txt"},
  };
  std::vector<GearTableCase> cases;
  for (const Converter* c : {&kTrans, &kTrn2})
    for (const auto& [item, file] : items) cases.push_back({c, item, file});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(BothWindows, GearTableItem, testing::ValuesIn(gearTableCases()),
                         [](const auto& info) {
                           return std::string(info.param.converter->window) + "_" + info.param.item;
                         });

// No editor opens the table: xdg-open cannot be started, or it ends with an
// error (no application for plain text, as on a bare window manager). Each
// time one message names the file and how to set an editor; nothing else
// changes. An editor that ends well shows nothing.
TEST_F(ConverterWindow, TableThatNoEditorOpensIsReportedAndChangesNothing) {
  const auto notOpened = [](const std::string& file) {
    return Message{"The gear table /opt/milvane3/" + file +
                       " could not be opened: no text editor opened it.\n\n"
                       "Set a default text editor for plain text files in the desktop's settings, or with a "
                       "command such as\n    xdg-mime default org.gnome.TextEditor.desktop text/plain\n"
                       "then choose the table again. (The editor is started by xdg-open, from the package "
                       "xdg-utils.)",
                   MessageStyle::Exclamation};
  };
  for (const Converter* c : {&kTrans, &kTrn2}) {
    SCOPED_TRACE(c->window);
    open(*c);
    typeAll(*c, {"1", "2", "3", "4"});
    tk.programsStart = false;
    tk.press(c->window, "mnutrandf");
    EXPECT_EQ(tk.messages(), std::vector<Message>{notOpened("d&fgear.txt")});
    EXPECT_TRUE(tk.programs().empty());

    tk.programsStart = true;
    tk.press(c->window, "mnutranb");
    tk.press(c->window, "mnutran096");
    tk.programEnds(0, 0);
    tk.programEnds(1, 4);
    EXPECT_EQ(tk.messages(), (std::vector<Message>{notOpened("d&fgear.txt"), notOpened("gears096.txt")}));
    EXPECT_TRUE(tk.writes().empty());
    EXPECT_TRUE(tk.window(c->window).visible());
    EXPECT_EQ(tk.window(c->window).text(c->inputs[0]), "1");
    EXPECT_EQ(result(*c), kOldResult);
  }
}

}  // namespace
}  // namespace milvane
