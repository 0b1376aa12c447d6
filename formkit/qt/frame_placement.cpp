#include "formkit/qt/frame_placement.h"

#include "formkit/qt/x11_frame.h"

#include <QEvent>
#include <QMetaObject>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace milvane::formkit {
namespace {

// How long the placement waits for the window manager to report a window's
// frame once the window is shown: a look every 50 ms, for a second.
constexpr int kFramePolls = 20;
constexpr std::chrono::milliseconds kFramePollInterval{50};
// A move that the window manager undid while it was still framing the window
// is made again up to this many times, for this long after it was asked for.
constexpr int kMoveTries = 5;
constexpr std::chrono::seconds kMoveSettles{2};

// Neither minimized, maximized nor full screen: where the window stands is
// its own, to be placed or kept.
bool inNormalState(const QWidget& window) {
  return !(window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// Calls `seen` after each event of a top-level window that may come with a
// new frame from the window manager: exposure, a move, a resize. Qt reads
// the frame anew when asked, but sends no event of its own when only the
// frame changed; the call is queued, so it sees the event's outcome.
class FrameWatch : public QObject {
 public:
  FrameWatch(QObject* owner, std::function<void()> seen) : QObject(owner), seen_(std::move(seen)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize)
      QMetaObject::invokeMethod(this, seen_, Qt::QueuedConnection);
    return false;
  }

 private:
  std::function<void()> seen_;
};

}  // namespace

FramePlacement::FramePlacement(QWidget& window, QObject& events, QSize& estimate, std::function<void()> framedAnew)
    : window_(&window), events_(events), estimate_(estimate), framedAnew_(std::move(framedAnew)) {}

QSize FramePlacement::frame() const {
  if (window_->isVisible()) return window_->frameGeometry().size() - window_->size();
  return estimate_;
}

void FramePlacement::placed() {
  placedAt_ = window_->pos();
  placedFrame_ = frame();
  expectMove(*placedAt_);
}

void FramePlacement::show() {
  if (!watched_) {
    window_->winId();  // creates the platform window, to watch from its first exposure on
    window_->windowHandle()->installEventFilter(new FrameWatch(&events_, [this] { frameSeen(); }));
    watched_ = true;
  }
  framePolls_ = kFramePolls;
  movedAt_ = std::chrono::steady_clock::now();  // a placement made before the show is held from now
  window_->show();
  window_->raise();
  window_->activateWindow();
  // Learn the window manager's decorations for windows not yet shown.
  const QRect frame = window_->frameGeometry();
  if (frame.height() > window_->height())
    estimate_ = QSize(frame.width() - window_->width(), frame.height() - window_->height());
}

void FramePlacement::hide() {
  if (window_->isVisible() && inNormalState(*window_)) returnTo_ = window_->pos();
  placedAt_.reset();
  movingTo_.reset();
  window_->hide();
}

void FramePlacement::frameSeen() {
  if (!window_ || !window_->isVisible()) return;
  const QWindow* handle = window_->windowHandle();
  if (handle == nullptr || !handle->isExposed()) return;
  const QSize now = window_->frameGeometry().size() - window_->size();
  if (now.isNull()) {
    lookForTheFrameLater();
    return;
  }
  framePolls_ = 0;
  if (now.height() > 0) estimate_ = now;
  const bool normal = inNormalState(*window_);
  if (returnTo_) {
    expectMove(*returnTo_);
    returnTo_.reset();
  }
  if (movingTo_ && stillMoving(normal)) return;
  if (!placedAt_ || now == placedFrame_ || window_->pos() != *placedAt_ || !normal) return;
  framedAnew_();
}

// While a move is held: the window moved again where it is not there yet
// (true: this look ends here), and another look soon.
bool FramePlacement::stillMoving(bool normal) {
  const QPoint to = *movingTo_;
  // Qt's copy of where the window stands, and under X the server's own
  // word (a pixel apart at a fractional scale is there). Qt's copy may be
  // stale, and then Qt sees no move to make: the server is asked directly
  // once it has disagreed for two looks, since the first may only be a
  // move the server has not carried out yet.
  const bool qtThere = window_->pos() == to;
  const std::optional<QPoint> server = x11FramePosition(*window_);
  const bool serverElsewhere = qtThere && server && (*server - to).manhattanLength() > 2;
  const bool there = qtThere && !serverElsewhere;
  const bool settled = std::chrono::steady_clock::now() - movedAt_ > kMoveSettles;
  const bool elsewhereBefore = std::exchange(serverElsewhere_, serverElsewhere);
  if (!normal || settled || (!there && moveTries_ == 0)) {
    movingTo_.reset();
    return false;
  }
  lookAgainSoon();
  if (there) return false;
  if (!qtThere) {
    --moveTries_;
    window_->move(to);
  } else if (elsewhereBefore) {
    --moveTries_;
    x11MoveFrame(*window_, to);
  }
  return true;
}

// The window's frame is to stand at `to`: where it was just moved, or
// where it stood when it was hidden. For a moment after, a window manager
// that puts it elsewhere while it frames the window has it moved back: GNOME
// Shell 48 on a busy machine carries out a move asked for just after the
// window was mapped, then frames the window where it was before, with no
// event after that. So the placement also looks again on its own meanwhile,
// and under X asks the server where the frame is, as Qt's copy of the
// frame's extents can be stale then.
void FramePlacement::expectMove(QPoint to) {
  movingTo_ = to;
  moveTries_ = kMoveTries;
  serverElsewhere_ = false;
  movedAt_ = std::chrono::steady_clock::now();
}

// One look at the frame 50 ms from now, however many are asked for meanwhile.
void FramePlacement::lookAgainSoon() {
  if (lookPending_) return;
  lookPending_ = true;
  QTimer::singleShot(kFramePollInterval, &events_, [this] {
    lookPending_ = false;
    frameSeen();
  });
}

void FramePlacement::lookForTheFrameLater() {
  if (framePolls_ <= 0 || lookPending_) return;
  --framePolls_;
  lookAgainSoon();
}

}  // namespace milvane::formkit
