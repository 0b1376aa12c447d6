#include "forms/frmcr.h"

#include "calc/number.h"
#include "shell/placement.h"
#include "shell/tool_window.h"

namespace milvane::forms {
namespace {

using namespace toolkit;

constexpr MenuDef kMenus[] = {shell::kFileMenu, shell::kCloseItem};

void frmcr_Load(Toolkit& tk, Window& w) { shell::placeWindow(tk, w); }

}  // namespace

const WindowDef kCrWindow{
    .name = "frmcr",
    .caption = "KV Compression Ratio",
    .design = {1716, 2280, 6696, 5640},
    .font = {9.6f},
    .background = kToolkitColour,
    .controls = {},
    .menus = kMenus,
    .focusOrder = {},
};

Form crForm() { return shell::toolForm(kCrWindow, frmcr_Load); }

}  // namespace milvane::forms
