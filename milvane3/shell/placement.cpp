#include "milvane3/shell/placement.h"

namespace milvane::shell {
namespace {

Placement placementOf(const formkit::Toolkit& toolkit, const formkit::Window& window) {
  return placementFor(toolkit.screenHeight(), toolkit.screenWidth(), window.height(), window.width());
}

void centre(formkit::Window& window, const Placement& p) {
  window.setTop(p.top);
  window.setLeft(p.left);
}

// The rule again, on the outer size of the window's real frame. The window
// is on the screen by now, in the state its opening gave it: one that the
// rule still centres is centred anew, and one that would now be too tall
// stays where it is.
void placeAgain(formkit::Toolkit& toolkit, formkit::Window& window) {
  if (const Placement p = placementOf(toolkit, window); !p.maximize) centre(window, p);
}

}  // namespace

Placement placementFor(float screenHeight, float screenWidth, float windowHeight, float windowWidth) {
  // The whole number 100 joins a single-precision sum; the halves are
  // single-precision divisions, passed on unrounded.
  if (windowHeight + 100.0f > screenHeight) return {true, 0, 0};
  return {false, (screenHeight - windowHeight) / 2.0f, (screenWidth - windowWidth) / 2.0f};
}

void placeWindow(formkit::Toolkit& toolkit, formkit::Window& window) {
  const Placement p = placementOf(toolkit, window);
  if (p.maximize) {
    window.setWindowState(formkit::WindowState::Maximized);
    return;
  }
  centre(window, p);
  // The outer size read above was the toolkit's estimate of the frame.
  window.placeAgainWhenFramed(placeAgain);
}

}  // namespace milvane::shell
