/*
 * Picks Qt's platform plugin from the session's environment before the application starts.
 * chooseDisplay reads the variables, refuses to start when no platform, Wayland display or X
 * display is named, and otherwise sets QT_QPA_PLATFORM to what platformFor gives, if anything.
 */
#include "startup/platform.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace milvane::startup {
namespace {

// Whether name is one of the colon-separated entries: "ubuntu:GNOME" holds "GNOME", and an empty
// list holds nothing.
bool onDesktop(std::string_view desktops, std::string_view name) {
  while (!desktops.empty()) {
    const std::size_t end = desktops.find(':');
    if (desktops.substr(0, end) == name) return true;
    if (end == std::string_view::npos) break;
    desktops.remove_prefix(end + 1);
  }
  return false;
}

std::string_view variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

std::string_view platformFor(const Session& session) {
  // A platform already chosen, or no Wayland session, leaves the choice to Qt. KDE prefers
  // Wayland, and other desktops prefer X11 when it is there too.
  if (!session.chosenPlatform.empty() || session.waylandDisplay.empty()) return {};
  if (onDesktop(session.currentDesktop, "KDE")) return "wayland;xcb";
  if (!session.display.empty()) return "xcb;wayland";
  return {};
}

bool chooseDisplay(std::string_view program) {
  const Session session{
      .chosenPlatform = variable("QT_QPA_PLATFORM"),
      .waylandDisplay = variable("WAYLAND_DISPLAY"),
      .display = variable("DISPLAY"),
      .currentDesktop = variable("XDG_CURRENT_DESKTOP"),
  };
  if (session.chosenPlatform.empty() && session.waylandDisplay.empty() && session.display.empty()) {
    std::fprintf(stderr,
                 "%.*s: no display to show its windows on (DISPLAY is not set); "
                 "start it from a desktop session, or under Xvfb with xvfb-run.\n",
                 static_cast<int>(program.size()), program.data());
    return false;
  }
  const std::string_view platform = platformFor(session);
  if (!platform.empty())
    qputenv("QT_QPA_PLATFORM", QByteArray(platform.data(), static_cast<qsizetype>(platform.size())));
  return true;
}

}  // namespace milvane::startup
