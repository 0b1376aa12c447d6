#pragma once
// What the five tool windows share: the open command of the menu window,
// and the File > Close command and Unload handler that bring the menu
// window back.

#include <map>
#include <string>
#include <string_view>

#include "formkit/toolkit.h"

namespace milvane::shell {

inline constexpr std::string_view kMenuWindow = "frmchoice";

// The File menu of a tool window; it holds one item, Close.
inline constexpr formkit::MenuDef kFileMenu{"mnuFile", "&File"};
inline constexpr formkit::MenuDef kCloseItem{"mnuClose", "&Close", "mnuFile"};
// The menu bar of a tool window with no menu of its own.
inline constexpr formkit::MenuDef kToolMenus[] = {kFileMenu, kCloseItem};

// Shows the tool window (loading it, so its Load handler runs, when it is
// not loaded) and sets it to the normal state.
void openTool(formkit::Toolkit& toolkit, std::string_view window);

// A tool window's form: its definition, its Load handler and the Click
// handlers of its own controls, completed with File > Close (unloads the
// window) and the Unload handler (shows the menu window, loading it anew if
// it was closed).
formkit::Form toolForm(const formkit::WindowDef& definition, formkit::Handler load,
                       std::map<std::string, formkit::Handler, std::less<>> clicks = {});

}  // namespace milvane::shell
