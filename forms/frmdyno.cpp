#include "forms/frmdyno.h"

#include "calc/number.h"
#include "shell/placement.h"
#include "shell/tool_window.h"

namespace milvane::forms {
namespace {

using namespace toolkit;

constexpr ControlDef kControls[] = {
    textBox("txt60ft", {4920, 1560, 1212, 360}),
    textBox("txtbar", {3480, 2640, 1095, 375}),
    textBox("txttemp", {5880, 2640, 1095, 375}),
};

constexpr MenuDef kMenus[] = {shell::kFileMenu, shell::kCloseItem};

void frmdyno_Load(Toolkit& tk, Window& w) {
  // The defaults are the text forms of the constants 2.2, 75 and 29.92, in
  // the user's decimal notation; they are set before the placement rule.
  const calc::NumberLocale locale = tk.numberLocale();
  w.setText("txt60ft", calc::singleText(calc::toSingle(2.2), locale));
  w.setText("txttemp", calc::wholeText(75, locale));
  w.setText("txtbar", calc::singleText(calc::toSingle(29.92), locale));
  shell::placeWindow(tk, w);
}

}  // namespace

const WindowDef kDynoWindow{
    .name = "frmdyno",
    .caption = "KV Dyno",
    .design = {2112, 1884, 7128, 6132},
    .font = {9.6f},
    .background = 0xC0C0C0,
    .controls = kControls,
    .menus = kMenus,
    .focusOrder = {},
};

Form dynoForm() { return shell::toolForm(kDynoWindow, frmdyno_Load); }

}  // namespace milvane::forms
