#pragma once
// Which Qt platform the program runs on, chosen from the session it starts
// in as four variables describe it (the session type, XDG_SESSION_TYPE, is
// not read). Every window places itself on the screen as it loads, which a
// Wayland client cannot do: the compositor places its windows. So where both
// a Wayland display and an X display are set (XWayland) the program runs as
// an X client, where the placement holds; Qt with its Wayland plugin
// (package qt6-wayland) would otherwise pick Wayland. KDE Plasma is the
// exception: with a Wayland display and KDE among the current desktops, the
// program runs natively on Wayland, as Plasma's own programs do, and KWin
// places the windows. A platform the user chose is kept.

#include <string_view>

namespace milvane::startup {

// The session, as its environment describes it; an unset variable is empty.
struct Session {
  std::string_view chosenPlatform;  // QT_QPA_PLATFORM
  std::string_view waylandDisplay;  // WAYLAND_DISPLAY
  std::string_view display;         // DISPLAY
  std::string_view currentDesktop;  // XDG_CURRENT_DESKTOP: desktop names separated by ':'
};

// The value for QT_QPA_PLATFORM, or empty to leave Qt's own choice: with a
// chosen platform, without Wayland, and with Wayland alone. Each choice
// names the other platform after it, which Qt falls back to should the
// first not start (an X display that does not answer, no Wayland plugin).
std::string_view platformFor(const Session& session);

// Before the QApplication is made: QT_QPA_PLATFORM set as platformFor
// chooses from this process's environment. False where no display is set
// at all, having said so on standard error under the program's name.
bool chooseDisplay(std::string_view program);

}  // namespace milvane::startup
