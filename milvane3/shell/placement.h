#pragma once
// The window placement rule that every window runs when it loads: a window
// too tall for the screen is maximized, any other is centred.

#include "formkit/toolkit.h"

namespace milvane::shell {

struct Placement {
  bool maximize = false;
  float top = 0;   // when centred
  float left = 0;
};

// Pure form of the rule, in twips and single precision: maximize when the
// window's outer height plus 100 is greater than the screen height (equal is
// not greater); otherwise centre, with a negative left for a window wider
// than the screen, since only the height is tested.
Placement placementFor(float screenHeight, float screenWidth, float windowHeight, float windowWidth);

// Applies the rule to a loading window: maximized with top and left as
// designed, or top then left set to the centred position. A centred window
// is centred again on its real outer size once the window manager has
// framed it (Window::placeAgainWhenFramed), unless the user has moved it.
void placeWindow(formkit::Toolkit& toolkit, formkit::Window& window);

}  // namespace milvane::shell
