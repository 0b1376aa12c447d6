#include "formkit/qt/x11_frame.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace milvane::formkit {
namespace {

// A reply from the server, freed with free() as xcb asks.
template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
Owned<Reply> owned(Reply* reply) {
  return Owned<Reply>(reply, &std::free);
}

struct Frame {
  xcb_connection_t* connection;
  xcb_window_t window;
  QPoint client;     // the client window's top left on the root window, in pixels of the server
  int left, top;     // the frame's extents on those sides
  double scale;      // device pixels to one device independent pixel
};

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  const auto reply = owned(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::optional<Frame> frameOf(const QWidget& window) {
  // Only Qt's xcb platform has a connection to ask: offscreen may answer
  // for X11 without one.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr || !window.isVisible() ||
      !window.testAttribute(Qt::WA_WState_Created))
    return std::nullopt;
  xcb_connection_t* connection = x11->connection();
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

  // The window manager's frame extents: left, right, top, bottom.
  const xcb_atom_t extentsAtom = atom(connection, "_NET_FRAME_EXTENTS");
  if (extentsAtom == XCB_ATOM_NONE) return std::nullopt;
  const auto extents = owned(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, id, extentsAtom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
  if (!extents || extents->format != 32 || xcb_get_property_value_length(extents.get()) != 16) return std::nullopt;
  const auto* sides = static_cast<const std::uint32_t*>(xcb_get_property_value(extents.get()));

  const auto at = owned(xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, id, root, 0, 0), nullptr));
  if (!at) return std::nullopt;
  return Frame{connection,
               id,
               QPoint(at->dst_x, at->dst_y),
               static_cast<int>(sides[0]),
               static_cast<int>(sides[2]),
               window.devicePixelRatioF()};
}

int toDevice(int pixels, double scale) { return static_cast<int>(std::lround(pixels * scale)); }
int fromDevice(int pixels, double scale) { return static_cast<int>(std::lround(pixels / scale)); }

// How the window manager reads a position the client asks for: true where
// it places the frame there (north-west gravity), false where it places the
// client window there (static gravity), as the window's size hints say.
bool positionsFrame(const Frame& frame) {
  const auto hints = owned(xcb_get_property_reply(
      frame.connection,
      xcb_get_property(frame.connection, 0, frame.window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18),
      nullptr));
  constexpr std::uint32_t kHasGravity = 1u << 9;
  constexpr std::uint32_t kStatic = 10;
  if (!hints || hints->format != 32 || xcb_get_property_value_length(hints.get()) < 18 * 4) return true;
  const auto* fields = static_cast<const std::uint32_t*>(xcb_get_property_value(hints.get()));
  return (fields[0] & kHasGravity) == 0 || fields[17] != kStatic;
}

}  // namespace

std::optional<QPoint> x11FramePosition(const QWidget& window) {
  const std::optional<Frame> frame = frameOf(window);
  if (!frame) return std::nullopt;
  return QPoint(fromDevice(frame->client.x() - frame->left, frame->scale),
                fromDevice(frame->client.y() - frame->top, frame->scale));
}

bool x11MoveFrame(const QWidget& window, QPoint to) {
  const std::optional<Frame> frame = frameOf(window);
  if (!frame) return false;
  QPoint asked(toDevice(to.x(), frame->scale), toDevice(to.y(), frame->scale));
  if (!positionsFrame(*frame)) asked += QPoint(frame->left, frame->top);
  const std::int32_t values[] = {asked.x(), asked.y()};
  xcb_configure_window(frame->connection, frame->window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
  xcb_flush(frame->connection);
  return true;
}

}  // namespace milvane::formkit
