/*
 * Describes the "KV MPH to RPM" window with no controls and an empty focus order. Its form only
 * places the window on Load, offers the File menu and Close item, and handles no clicks.
 */
#include "forms/frmtrn2.h"

#include "calc/number.h"
#include "shell/placement.h"
#include "shell/tool_window.h"

namespace milvane::forms {
namespace {

using namespace toolkit;

constexpr MenuDef kMenus[] = {shell::kFileMenu, shell::kCloseItem};

void frmtrn2_Load(Toolkit& tk, Window& w) { shell::placeWindow(tk, w); }

}  // namespace

const WindowDef kTrn2Window{
    .name = "frmtrn2",
    .caption = "KV MPH to RPM",
    .design = {2256, 2148, 6636, 5484},
    .font = {9.6f},
    .background = kToolkitColour,
    .controls = {},
    .menus = kMenus,
    .focusOrder = {},
};

Form trn2Form() { return shell::toolForm(kTrn2Window, frmtrn2_Load); }

}  // namespace milvane::forms
