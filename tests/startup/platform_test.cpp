// The Qt platform chosen from the session: X where the compositor would
// otherwise place the windows, native Wayland on KDE Plasma, and whatever
// the user chose kept.

#include <string>
#include <string_view>

#include "startup/platform.h"

#include <gtest/gtest.h>

namespace milvane::startup {
namespace {

struct PlatformCase {
  const char* name;
  Session session;
  std::string_view platform;  // empty: Qt's own choice
};

const PlatformCase kPlatformCases[] = {
    // Plasma's Wayland session, with XWayland beside it, and its desktop
    // named in a list, as some distributions write it.
    {"KdeWayland", {"", "wayland-0", ":0", "KDE"}, "wayland;xcb"},
    {"KdeWaylandInAList", {"", "wayland-0", ":1", "Neon:KDE"}, "wayland;xcb"},
    {"KdeWaylandWithoutX", {"", "wayland-0", "", "KDE"}, "wayland;xcb"},
    // Plasma on X11 has no Wayland display: nothing to choose.
    {"KdeX11", {"", "", ":0", "KDE"}, ""},
    // GNOME, and any other Wayland session with XWayland: an X client.
    {"GnomeWayland", {"", "wayland-0", ":0", "ubuntu:GNOME"}, "xcb;wayland"},
    {"SwayWithXWayland", {"", "wayland-1", ":0", "sway"}, "xcb;wayland"},
    {"UnnamedDesktop", {"", "wayland-0", ":0", ""}, "xcb;wayland"},
    // A name that only contains KDE's is another desktop.
    {"NotKde", {"", "wayland-0", ":0", "KDEish"}, "xcb;wayland"},
    // Wayland alone, or X alone: Qt picks the one there is.
    {"WaylandAlone", {"", "wayland-0", "", "GNOME"}, ""},
    {"X11Alone", {"", "", ":0", "XFCE"}, ""},
    // The user's choice stands, in every session.
    {"ChosenOnGnome", {"wayland", "wayland-0", ":0", "GNOME"}, ""},
    {"ChosenOnKde", {"xcb", "wayland-0", ":0", "KDE"}, ""},
    {"ChosenOffscreen", {"offscreen", "", "", ""}, ""},
};

class PlatformChoice : public testing::TestWithParam<PlatformCase> {};

TEST_P(PlatformChoice, SuitsTheSession) { EXPECT_EQ(platformFor(GetParam().session), GetParam().platform); }

INSTANTIATE_TEST_SUITE_P(Sessions, PlatformChoice, testing::ValuesIn(kPlatformCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace milvane::startup
