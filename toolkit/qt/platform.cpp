/*
 * Picks a Qt platform list for the session: none if one is already chosen or no Wayland display
 * exists, Wayland first on KDE, else xcb first when an X display exists.
 */
#include "toolkit/qt/platform.h"

#include <cstddef>

namespace milvane::toolkit {
namespace {

bool onDesktop(std::string_view desktops, std::string_view name) {
  // Matches whole colon-separated entries only: "GNOME:KDE" matches "KDE", "KDE-x" does not.
  while (!desktops.empty()) {
    const std::size_t end = desktops.find(':');
    if (desktops.substr(0, end) == name) return true;
    if (end == std::string_view::npos) break;
    desktops.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace

std::string_view platformFor(const Session& session) {
  if (!session.chosenPlatform.empty() || session.waylandDisplay.empty()) return {};
  if (onDesktop(session.currentDesktop, "KDE")) return "wayland;xcb";
  if (!session.display.empty()) return "xcb;wayland";
  return {};
}

}  // namespace milvane::toolkit
