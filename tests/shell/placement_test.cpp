#include "shell/placement.h"

#include <gtest/gtest.h>

#include "app/project.h"
#include "toolkit/memory/memory_toolkit.h"

namespace milvane::shell {
namespace {

using toolkit::MemoryToolkit;
using toolkit::WindowState;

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
  tk.start(app::projectRecord());
  auto& menu = tk.window("frmchoice");
  EXPECT_EQ(menu.windowState(), WindowState::Normal);
  EXPECT_EQ(menu.top(), (tk.screenHeightTwips - menu.height()) / 2);
  EXPECT_EQ(menu.left(), (tk.screenWidthTwips - menu.width()) / 2);
}

TEST_F(PlacedWindows, TallMenuWindowStaysMaximized) {
  tk.screenHeightTwips = 6000;
  tk.start(app::projectRecord());
  auto& menu = tk.window("frmchoice");
  EXPECT_EQ(menu.windowState(), WindowState::Maximized);
  EXPECT_EQ(menu.top(), 1968.0f);  // as designed
  tk.press("frmchoice", "btntrans");
  EXPECT_EQ(menu.windowState(), WindowState::Maximized);
}

TEST_F(PlacedWindows, TallToolWindowIsRestoredToItsDesignedPlace) {
  tk.start(app::projectRecord());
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
  tk.start(app::projectRecord());
  auto& menu = tk.window("frmchoice");
  EXPECT_EQ(menu.top(), 200 * 15 + (tk.screenHeightTwips - menu.height()) / 2);
  EXPECT_EQ(menu.left(), 1920 * 15 + (tk.screenWidthTwips - menu.width()) / 2);

  tk.screenHeightTwips = 6000;
  tk.press("frmchoice", "btndisplace");
  auto& tool = tk.window("frmdisplace");
  EXPECT_EQ(tool.top(), 200 * 15 + 2340.0f);
  EXPECT_EQ(tool.left(), 1920 * 15 + 1848.0f);
}

}  // namespace
}  // namespace milvane::shell
