#include "forms/frmtrans.h"

#include "calc/number.h"
#include "shell/placement.h"
#include "shell/tool_window.h"

namespace milvane::forms {
namespace {

using namespace toolkit;

constexpr MenuDef kMenus[] = {shell::kFileMenu, shell::kCloseItem};

void frmtrans_Load(Toolkit& tk, Window& w) { shell::placeWindow(tk, w); }

}  // namespace

const WindowDef kTransWindow{
    .name = "frmtrans",
    .caption = "KV RPM to MPH",
    .design = {2196, 2232, 6732, 5460},
    .font = {9.6f},
    .background = kToolkitColour,
    .controls = {},
    .menus = kMenus,
    .focusOrder = {},
};

Form transForm() { return shell::toolForm(kTransWindow, frmtrans_Load); }

}  // namespace milvane::forms
