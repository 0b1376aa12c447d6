// One check over every window definition: the tables are consistent, every
// control sits inside its window, every button and menu item is wired,
// every box a tool's description names is in its window, and every window
// opens from the menu window.

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "milvane3/project.h"
#include "form_print.h"
#include "formkit/memory/memory_toolkit.h"
#include "tools/tool.h"

namespace milvane {
namespace {

using formkit::ControlKind;
using formkit::Form;

class EveryWindow : public testing::TestWithParam<Form> {};

TEST_P(EveryWindow, NamesAreUnique) {
  const auto& def = *GetParam().definition;
  std::set<std::string_view> names;
  for (const auto& c : def.controls) EXPECT_TRUE(names.insert(c.name).second) << c.name;
  for (const auto& m : def.menus) EXPECT_TRUE(names.insert(m.name).second) << m.name;
}

TEST_P(EveryWindow, ControlsLieInsideTheirWindowOrFrame) {
  const auto& def = *GetParam().definition;
  for (const auto& c : def.controls) {
    formkit::Rect outer{0, 0, def.design.width, def.design.height};
    if (!c.parent.empty()) {
      const auto* frame = formkit::findControl(def, c.parent);
      ASSERT_NE(frame, nullptr) << c.name;
      EXPECT_EQ(frame->kind, ControlKind::Frame) << c.name;
      outer = {0, 0, frame->rect.width, frame->rect.height};
    }
    EXPECT_GE(c.rect.left, outer.left) << c.name;
    EXPECT_GE(c.rect.top, outer.top) << c.name;
    EXPECT_LE(c.rect.left + c.rect.width, outer.width) << c.name;
    EXPECT_LE(c.rect.top + c.rect.height, outer.height) << c.name;
  }
}

TEST_P(EveryWindow, LabelsNameTextBoxes) {
  const auto& def = *GetParam().definition;
  for (const auto& c : def.controls) {
    if (c.names.empty()) continue;
    EXPECT_EQ(c.kind, ControlKind::Label) << c.name;
    const auto* box = formkit::findControl(def, c.names);
    ASSERT_NE(box, nullptr) << c.name;
    EXPECT_EQ(box->kind, ControlKind::TextBox) << c.name;
  }
}

TEST_P(EveryWindow, EveryButtonAndMenuItemIsWired) {
  const Form& form = GetParam();
  const auto& def = *form.definition;
  std::set<std::string_view> pressable;
  for (const auto& c : def.controls)
    if (c.kind == ControlKind::PushButton) pressable.insert(c.name);
  for (const auto& m : def.menus) {
    if (m.parent.empty()) continue;
    EXPECT_NE(formkit::findMenu(def, m.parent), nullptr) << m.name;
    pressable.insert(m.name);
  }
  for (auto name : pressable) EXPECT_TRUE(form.clicks.contains(name)) << name << " has no handler";
  for (const auto& [name, handler] : form.clicks)
    EXPECT_TRUE(pressable.contains(name)) << name << " is not a button or menu item";
  EXPECT_TRUE(form.load) << "every window runs the placement rule in Load";
}

TEST_P(EveryWindow, FocusOrderNamesFocusableControls) {
  const auto& def = *GetParam().definition;
  std::set<std::string_view> seen;
  for (auto name : def.focusOrder) {
    const auto* c = formkit::findControl(def, name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_TRUE(c->kind == ControlKind::TextBox || c->kind == ControlKind::PushButton ||
                c->kind == ControlKind::OptionButton)
        << name;
    EXPECT_TRUE(seen.insert(name).second) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Project, EveryWindow, testing::ValuesIn(project::projectForms()),
                         [](const auto& info) { return std::string(info.param.definition->name); });

// A description may name only what its window has: each input and result
// box as a text box with the description's role, named by a label with the
// description's caption, and the option button the handler reads,
// selected when the window opens.
class EveryTool : public testing::TestWithParam<const tools::Tool*> {};

TEST_P(EveryTool, NamesOnlyBoxesItsWindowHas) {
  const tools::Tool& tool = *GetParam();
  const formkit::WindowDef* window = nullptr;
  for (const Form& f : project::projectForms())
    if (f.definition->name == tool.window) window = f.definition;
  ASSERT_NE(window, nullptr) << tool.window;
  std::vector<tools::Box> boxes(tool.inputs.begin(), tool.inputs.end());
  boxes.insert(boxes.end(), tool.results.begin(), tool.results.end());
  for (const tools::Box& box : boxes) {
    SCOPED_TRACE(box.name);
    const formkit::ControlDef* control = formkit::findControl(*window, box.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->kind, ControlKind::TextBox);
    EXPECT_EQ(control->role, box.role);
    const formkit::ControlDef* label = nullptr;
    for (const formkit::ControlDef& c : window->controls)
      if (c.kind == ControlKind::Label && c.names == box.name) label = &c;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->caption, box.caption);
  }
  if (tool.option) {
    const formkit::ControlDef* option = formkit::findControl(*window, tool.option->name);
    ASSERT_NE(option, nullptr) << tool.option->name;
    EXPECT_EQ(option->kind, ControlKind::OptionButton);
    EXPECT_TRUE(option->selected);
  }
}

INSTANTIATE_TEST_SUITE_P(Project, EveryTool, testing::ValuesIn(tools::all()),
                         [](const auto& info) { return std::string(info.param->window); });

// The program starts on the menu window, its messages under the program's
// title, and the menu window's buttons and Tools items, in their order, open
// the five tool windows: the record holds those six windows and no other,
// so none is out of the user's reach.
TEST(ProjectRecord, EveryWindowOpensFromTheMenuWindow) {
  formkit::MemoryToolkit tk;
  tk.start(project::projectRecord());
  EXPECT_EQ(tk.frontWindow(), "frmchoice");
  EXPECT_EQ(tk.title(), "Milvane v1.04");

  const formkit::WindowDef& menu = tk.window("frmchoice").definition();
  std::vector<std::string_view> pressable;
  for (const auto& c : menu.controls)
    if (c.kind == ControlKind::PushButton) pressable.push_back(c.name);
  for (const auto& m : menu.menus)
    if (m.parent == "mnutools") pressable.push_back(m.name);
  std::vector<std::string> opened;
  for (std::string_view name : pressable) {
    if (!tk.window("frmchoice").visible()) tk.show("frmchoice");  // the dyno hides it
    tk.press("frmchoice", name);
    opened.push_back(tk.frontWindow());
  }
  const std::vector<std::string> tools{"frmdyno", "frmtrans", "frmtrn2", "frmdisplace", "frmcr"};
  std::vector<std::string> buttonsThenItems = tools;
  buttonsThenItems.insert(buttonsThenItems.end(), tools.begin(), tools.end());
  EXPECT_EQ(opened, buttonsThenItems);

  std::set<std::string> reachable(opened.begin(), opened.end());
  reachable.insert("frmchoice");
  std::set<std::string> inRecord;
  for (const Form& f : project::projectRecord().forms) inRecord.emplace(f.definition->name);
  EXPECT_EQ(inRecord, reachable);
}

}  // namespace
}  // namespace milvane
