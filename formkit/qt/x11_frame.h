#pragma once
// Where the X server has a window's frame, asked of the server itself.
// Qt keeps its own copy of a window's position and of its frame's
// extents, and reads the extents again only when the window is configured:
// a window manager that frames a window after Qt last looked, or moves it
// back with no event Qt acts on, leaves that copy stale. Under X these
// functions see past it; elsewhere (Wayland, offscreen) they see nothing.

#include <QPoint>

#include <optional>

class QWidget;

namespace milvane::formkit {

// The top left corner of the window's frame, in the window's device
// independent pixels; nothing where there is no X server or the window
// manager has not framed the window yet.
std::optional<QPoint> x11FramePosition(const QWidget& window);

// Has the X server put the window's frame at `frame` (device independent
// pixels), through the window manager, as Qt itself would ask for a move
// had its copy been right. False where there is no X server or no frame yet.
bool x11MoveFrame(const QWidget& window, QPoint frame);

}  // namespace milvane::formkit
