#include "milvane3/shell/placement.h"

#include <gtest/gtest.h>

#include "milvane3/project.h"
#include "formkit/memory/memory_toolkit.h"

namespace milvane::shell {
namespace {

using formkit::MemoryToolkit;
using formkit::WindowState;

TEST(PlacementRule, CentresUpToExactly100TwipsOfRoom) {
  // Equal is not greater: 100 twips to spare still centres.
  const Placement fits = placementFor(6322, 12000, 6222, 8820);
  EXPECT_FALSE(fits.maximize);
  EXPECT_EQ(fits.top, 50.0f);
  EXPECT_EQ(fits.left, 1590.0f);
  // One twip less and the window is maximized.
  EXPECT_TRUE(placementFor(6321, 12000, 6222, 8820).maximize);
}

TEST(PlacementRule, OnlyTheHeightIsTested) {
  const Placement wide = placementFor(11520, 6000, 6222, 8820);
  EXPECT_FALSE(wide.maximize);
  EXPECT_EQ(wide.left, -1410.0f);
}

TEST(PlacementRule, HalvesAreKeptUnrounded) {
  const Placement p = placementFor(11521, 15361, 6222, 8820);
  EXPECT_EQ(p.top, 2649.5f);
  EXPECT_EQ(p.left, 3270.5f);
}

class PlacedWindows : public testing::Test {
 protected:
  MemoryToolkit tk;
};

TEST_F(PlacedWindows, MenuWindowStartsCentred) {
  tk.start(project::projectRecord());
  auto& menu = tk.window("frmchoice");
  EXPECT_EQ(menu.windowState(), WindowState::Normal);
  EXPECT_EQ(menu.top(), (tk.screenHeightTwips - menu.height()) / 2);
  EXPECT_EQ(menu.left(), (tk.screenWidthTwips - menu.width()) / 2);
}

TEST_F(PlacedWindows, TallMenuWindowStaysMaximized) {
  tk.screenHeightTwips = 6000;
  tk.start(project::projectRecord());
  auto& menu = tk.window("frmchoice");
  EXPECT_EQ(menu.windowState(), WindowState::Maximized);
  EXPECT_EQ(menu.top(), 1968.0f);  // as designed
  tk.press("frmchoice", "btntrans");
  EXPECT_EQ(menu.windowState(), WindowState::Maximized);
}

TEST_F(PlacedWindows, TallToolWindowIsRestoredToItsDesignedPlace) {
  tk.start(project::projectRecord());
  tk.screenHeightTwips = 6000;  // the menu fitted; the tool window does not
  tk.press("frmchoice", "btndisplace");
  auto& tool = tk.window("frmdisplace");
  EXPECT_EQ(tool.windowState(), WindowState::Normal);
  EXPECT_EQ(tool.top(), 2340.0f);
  EXPECT_EQ(tool.left(), 1848.0f);
}

// The primary screen need not start at the desktop's top-left corner (a
// second monitor to its left or above it): the rule centres each window on
// the primary screen, and a maximized window keeps its designed place there.
TEST_F(PlacedWindows, CentredOnAPrimaryScreenAwayFromTheOrigin) {
  tk.screenLeftTwips = 1920 * 15;
  tk.screenTopTwips = 200 * 15;
  tk.start(project::projectRecord());
  auto& menu = tk.window("frmchoice");
  EXPECT_EQ(menu.top(), 200 * 15 + (tk.screenHeightTwips - menu.height()) / 2);
  EXPECT_EQ(menu.left(), 1920 * 15 + (tk.screenWidthTwips - menu.width()) / 2);

  tk.screenHeightTwips = 6000;
  tk.press("frmchoice", "btndisplace");
  auto& tool = tk.window("frmdisplace");
  EXPECT_EQ(tool.top(), 200 * 15 + 2340.0f);
  EXPECT_EQ(tool.left(), 1920 * 15 + 1848.0f);
}

// The outer size a window is placed by before it is shown is the toolkit's
// estimate of the frame; a window manager may frame it with a taller title
// bar (GNOME's and KDE's are 37 pixels, 555 twips). Then the window is
// centred again on its real size, and what was typed into it stays.
TEST_F(PlacedWindows, CentredAgainOnTheFrameTheWindowManagerGives) {
  tk.start(project::projectRecord());
  auto& menu = tk.window("frmchoice");
  const float estimated = menu.height();
  tk.frame("frmchoice", 555);
  EXPECT_EQ(menu.height(), estimated - MemoryToolkit::kCaption + 555);
  EXPECT_EQ(menu.top(), (tk.screenHeightTwips - menu.height()) / 2);
  EXPECT_EQ(menu.left(), (tk.screenWidthTwips - menu.width()) / 2);

  tk.press("frmchoice", "btndisplace");
  tk.type("frmdisplace", "txtbore", "86");
  tk.frame("frmdisplace", 555);
  auto& tool = tk.window("frmdisplace");
  EXPECT_EQ(tool.top(), (tk.screenHeightTwips - tool.height()) / 2);
  EXPECT_EQ(tool.text("txtbore"), "86");
  EXPECT_EQ(tool.text("txtcyls"), "4");
  EXPECT_EQ(tool.windowState(), WindowState::Normal);
}

// Only a window in the normal state, where the system last put it, moves.
TEST_F(PlacedWindows, AWindowTheUserMovedOrMaximizedIsNotPlacedAgain) {
  tk.start(project::projectRecord());
  auto& menu = tk.window("frmchoice");
  tk.move("frmchoice", 100, 200);
  tk.frame("frmchoice", 555);
  EXPECT_EQ(menu.top(), 100.0f);
  EXPECT_EQ(menu.left(), 200.0f);

  tk.press("frmchoice", "btntrans");
  auto& tool = tk.window("frmtrans");
  const float top = tool.top(), left = tool.left();
  tk.maximize("frmtrans");
  tk.frame("frmtrans", 555);
  EXPECT_EQ(tool.top(), top);
  EXPECT_EQ(tool.left(), left);
  EXPECT_EQ(tool.windowState(), WindowState::Maximized);
}

// A tool window too tall for the screen is shown at its designed place, not
// centred, and stays there; a window that the real frame makes too tall
// stays centred on the estimate, in the normal state, as it was opened.
TEST_F(PlacedWindows, AWindowTheRuleDidNotCentreIsNotPlacedAgain) {
  tk.start(project::projectRecord());
  tk.screenHeightTwips = 6000;
  tk.press("frmchoice", "btndisplace");
  tk.frame("frmdisplace", 555);
  auto& tall = tk.window("frmdisplace");
  EXPECT_EQ(tall.top(), 2340.0f);
  EXPECT_EQ(tall.left(), 1848.0f);

  MemoryToolkit fits;
  fits.screenHeightTwips = tk.window("frmchoice").height() + 100;  // room for the estimate, no more
  fits.start(project::projectRecord());
  auto& menu = fits.window("frmchoice");
  EXPECT_EQ(menu.top(), 50.0f);
  fits.frame("frmchoice", 555);
  EXPECT_EQ(menu.top(), 50.0f);
  EXPECT_EQ(menu.windowState(), WindowState::Normal);
}

}  // namespace
}  // namespace milvane::shell
