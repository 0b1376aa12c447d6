#include "shell/placement.h"

namespace milvane::shell {

Placement placementFor(float screenHeight, float screenWidth, float windowHeight, float windowWidth) {
  // The whole number 100 joins a single-precision sum; the halves are
  // single-precision divisions, passed on unrounded.
  if (windowHeight + 100.0f > screenHeight) return {true, 0, 0};
  return {false, (screenHeight - windowHeight) / 2.0f, (screenWidth - windowWidth) / 2.0f};
}

void placeWindow(toolkit::Toolkit& toolkit, toolkit::Window& window) {
  const Placement p =
      placementFor(toolkit.screenHeight(), toolkit.screenWidth(), window.height(), window.width());
  if (p.maximize) {
    window.setWindowState(toolkit::WindowState::Maximized);
    return;
  }
  window.setTop(p.top);
  window.setLeft(p.left);
}

}  // namespace milvane::shell
