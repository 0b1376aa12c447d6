#pragma once
// The toolkit's message boxes.

#include <QString>

#include <functional>

#include "formkit/toolkit.h"

class QMessageBox;

namespace milvane::formkit {

// A modal message box with the title and text, an OK button and the icon of
// its style; returns once it is dismissed. The keyboard focus goes back to
// the window it came from, also where no window manager hands it back.
// Where `answer` is given (tests), it is called with the box once the box
// is open, and the box is then accepted, so nothing waits on a user.
void showMessageBox(const QString& title, const QString& text, MessageStyle style,
                    const std::function<void(QMessageBox&)>& answer);

}  // namespace milvane::formkit
