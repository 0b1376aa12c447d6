// One check over every window definition: the tables are consistent, every
// control sits inside its window, and every button and menu item is wired.

#include <gtest/gtest.h>

#include <set>

#include "app/project.h"

namespace milvane::toolkit {
// Names a window's form in test output.
void PrintTo(const Form& form, std::ostream* os) { *os << form.definition->name; }
}  // namespace milvane::toolkit

namespace milvane {
namespace {

using toolkit::ControlKind;
using toolkit::Form;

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
    toolkit::Rect outer{0, 0, def.design.width, def.design.height};
    if (!c.parent.empty()) {
      const auto* frame = toolkit::findControl(def, c.parent);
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
    const auto* box = toolkit::findControl(def, c.names);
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
    EXPECT_NE(toolkit::findMenu(def, m.parent), nullptr) << m.name;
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
    const auto* c = toolkit::findControl(def, name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_TRUE(c->kind == ControlKind::TextBox || c->kind == ControlKind::PushButton ||
                c->kind == ControlKind::OptionButton)
        << name;
    EXPECT_TRUE(seen.insert(name).second) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Project, EveryWindow, testing::ValuesIn(app::projectForms()),
                         [](const auto& info) { return std::string(info.param.definition->name); });

TEST(ProjectRecord, WindowsInTheirOrder) {
  std::vector<std::string_view> names;
  for (const Form& f : app::projectForms()) names.push_back(f.definition->name);
  EXPECT_EQ(names, (std::vector<std::string_view>{"frmchoice", "frmdyno", "frmtrans", "frmdisplace",
                                                  "frmcr", "frmtrn2"}));
  EXPECT_EQ(app::projectRecord().startup, "frmchoice");
  EXPECT_EQ(app::projectRecord().title, "Milvane v1.04");
}

}  // namespace
}  // namespace milvane
