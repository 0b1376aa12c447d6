#pragma once
// Where a top-level window stands once the window manager has framed it.
//
// A window manager frames a window only once it is on the screen, and may
// report the frame a moment after the window is first exposed: until then Qt
// sees no frame at all, which means "not yet", and the placement looks again
// a few times. A window manager that reports no frame within that short wait
// never frames, and the window stays where the estimate placed it. Once the
// real frame is known:
//   - a window shown again after it was hidden goes back where its frame
//     stood, wherever the window manager kept it meanwhile;
//   - a window placed by another frame is placed again, unless the user has
//     moved it away from where it was placed, or it is not in the normal
//     state;
//   - a window that the window manager put elsewhere than it was just moved
//     is moved there again, for a moment after the move.
// The frame is also the estimate for windows not yet shown.

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

namespace milvane::formkit {

class FramePlacement {
 public:
  // Places `window`. `estimate` is the border and title bar around a window,
  // in pixels, as the window manager last framed one: the frame of a window
  // not yet shown, one for all the windows of the toolkit. The frame is
  // watched and looked at again for as long as `events` lives. `framedAnew`
  // places the window again: it is called when the window manager gives the
  // window another frame than the one it was placed by, while the window is
  // in the normal state and where it was placed.
  FramePlacement(QWidget& window, QObject& events, QSize& estimate, std::function<void()> framedAnew);

  // Border and title bar in pixels: as the window manager reports them once
  // the window is shown, and the estimate before.
  QSize frame() const;

  // The window was just moved where it is to stand, by the frame it has now.
  void placed();
  // Shows the window in front, its frame watched from its first exposure on.
  void show();
  // Hides the window, which keeps where its frame stands now, as the system
  // placed it or the user moved it (some window managers keep a hidden
  // window elsewhere). It is placed no more: the window manager has framed
  // it by now.
  void hide();

 private:
  void frameSeen();
  bool stillMoving(bool normal);
  void expectMove(QPoint to);
  void lookAgainSoon();
  void lookForTheFrameLater();

  QPointer<QWidget> window_;
  QObject& events_;
  QSize& estimate_;
  std::function<void()> framedAnew_;
  // Where the system last placed the window (its frame's top-left corner, in
  // pixels) and the frame it placed it by; forgotten once the window is
  // hidden, by when the window manager has framed it.
  std::optional<QPoint> placedAt_;
  QSize placedFrame_;
  // Where the window's frame stood when it was last hidden; it is put back
  // there once it is shown and framed again.
  std::optional<QPoint> returnTo_;
  // How many more times to look for a frame that the window manager has not
  // reported yet, since the window was last shown.
  int framePolls_ = 0;
  bool lookPending_ = false;
  bool watched_ = false;
  // Where the window's frame was last moved, for a moment after: how many
  // more times it is moved there again, and since when.
  std::optional<QPoint> movingTo_;
  int moveTries_ = 0;
  bool serverElsewhere_ = false;  // the X server had the frame elsewhere than Qt at the last look
  std::chrono::steady_clock::time_point movedAt_;
};

}  // namespace milvane::formkit
