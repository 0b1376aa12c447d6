#include "forms/frmdisplace.h"

#include "calc/number.h"
#include "shell/placement.h"
#include "shell/tool_window.h"

namespace milvane::forms {
namespace {

using namespace toolkit;

constexpr ControlDef kControls[] = {
    textBox("txtcyls", {4320, 2640, 855, 360}).withFont(9.6f),
};

constexpr MenuDef kMenus[] = {shell::kFileMenu, shell::kCloseItem};

void frmdisplace_Load(Toolkit& tk, Window& w) {
  shell::placeWindow(tk, w);
  // Set after the placement rule, whichever way it went.
  w.setText("txtcyls", calc::wholeText(4, tk.numberLocale()));
}

}  // namespace

const WindowDef kDisplaceWindow{
    .name = "frmdisplace",
    .caption = "KV Displacement",
    .design = {1848, 2340, 6696, 5640},
    .font = {18},
    .background = 0xC0C0C0,
    .controls = kControls,
    .menus = kMenus,
    .focusOrder = {},
};

Form displaceForm() { return shell::toolForm(kDisplaceWindow, frmdisplace_Load); }

}  // namespace milvane::forms
