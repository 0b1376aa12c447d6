#pragma once
// What the five tool windows share: the open command of the menu window,
// and the File > Close command and Unload handler that bring the menu
// window back.

#include <map>
#include <string>
#include <string_view>

#include "toolkit/toolkit.h"

namespace milvane::shell {

inline constexpr std::string_view kMenuWindow = "frmchoice";

// The File menu of a tool window; it holds one item, Close.
inline constexpr toolkit::MenuDef kFileMenu{"mnuFile", "&File"};
inline constexpr toolkit::MenuDef kCloseItem{"mnuClose", "&Close", "mnuFile"};
// The menu bar of a tool window with no menu of its own.
inline constexpr toolkit::MenuDef kToolMenus[] = {kFileMenu, kCloseItem};

// Shows the tool window (loading it, so its Load handler runs, when it is
// not loaded) and sets it to the normal state.
void openTool(toolkit::Toolkit& toolkit, std::string_view window);

// A tool window's form: its definition, its Load handler and the Click
// handlers of its own controls, completed with File > Close (unloads the
// window) and the Unload handler (shows the menu window, loading it anew if
// it was closed).
toolkit::Form toolForm(const toolkit::WindowDef& definition, toolkit::Handler load,
                       std::map<std::string, toolkit::Handler, std::less<>> clicks = {});

}  // namespace milvane::shell
