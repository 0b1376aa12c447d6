#include "formkit/qt/qt_toolkit.h"

#include "formkit/qt/classic_frame.h"
#include "formkit/qt/x11_frame.h"
#include "notation/number_locale.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QSvgRenderer>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace milvane::formkit {
namespace {

constexpr float kTwipsPerPixel = 15;
// The toolkit's default font, for windows that name none: MS Sans Serif 8.25.
constexpr float kDefaultPoints = 8.25f;
// No caption is made smaller than this to fit its control.
constexpr float kSmallestPoints = 5.0f;
// How long the toolkit waits for the window manager to report a window's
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

QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor colour(Colour c) { return QColor::fromRgb(c & 0xFFFFFFu); }

// A fixed background comes with a fixed text colour: the one given, else
// black. Without one the text would take the theme's colour, which in a
// dark theme is light, on a background that stays light. Where neither is
// fixed, both follow the theme.
void fixColours(QWidget* w, QPalette::ColorRole backRole, QPalette::ColorRole textRole, Colour back,
                Colour fore) {
  if (back == kToolkitColour && fore == kToolkitColour) return;
  QPalette p = w->palette();
  if (back != kToolkitColour) {
    p.setColor(backRole, colour(back));
    // A text box paints its own base; any other widget fills its background.
    if (backRole == QPalette::Window) w->setAutoFillBackground(true);
    if (fore == kToolkitColour) fore = 0x000000;
  }
  p.setColor(textRole, colour(fore));
  w->setPalette(p);
}

QFont fontFor(Font font, Font windowFont, const QString& family) {
  if (font.points == 0) font = windowFont;
  QFont f(family);
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(font.points == 0 ? kDefaultPoints : font.points);
  f.setBold(font.style != FontStyle::Regular);
  f.setItalic(font.style == FontStyle::BoldItalic);
  return f;
}

// The rectangle the style leaves for a caption inside its control.
QRect captionArea(QWidget* w) {
  QStyle* style = w->style();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    QStyleOptionButton option;
    option.initFrom(b);
    option.rect = b->rect();
    const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
    return style->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents,
                                 &option, w);
  }
  if (qobject_cast<QGroupBox*>(w)) {
    constexpr int inset = ClassicFrameStyle::kTitleIndent + ClassicFrameStyle::kTitlePadding;
    return w->rect().adjusted(inset, 0, -inset, 0);
  }
  return w->contentsRect();
}

// Whether the caption, laid out in the widget's font with word wrap for
// labels, fits the widget's rectangle.
bool captionFits(QWidget* w, const QString& caption, const QFont& font) {
  const QFontMetrics metrics(font);
  const QSize avail = captionArea(w).size();
  if (qobject_cast<QLabel*>(w)) {
    const QRect r = metrics.boundingRect(QRect(0, 0, avail.width(), 100000),
                                         Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, caption);
    return r.width() <= avail.width() && r.height() <= avail.height();
  }
  // The rectangle the glyphs cover, which the last one's overhang can make
  // a pixel or two wider than the advance.
  const QRect r = metrics.boundingRect(QRect(QPoint(0, 0), avail), Qt::AlignCenter | Qt::TextShowMnemonic, caption);
  const bool heightFits = qobject_cast<QGroupBox*>(w) ? true : metrics.height() <= avail.height();
  return r.width() <= avail.width() && heightFits;
}

// Makes the font smaller, a quarter point at a time, until the caption fits.
void fitCaption(QWidget* w, const QString& caption, QFont font) {
  while (!caption.trimmed().isEmpty() && !captionFits(w, caption, font) &&
         font.pointSizeF() > kSmallestPoints)
    font.setPointSizeF(font.pointSizeF() - 0.25);
  w->setFont(font);
}

QPixmap picture(std::string_view name, QSize size, qreal ratio) {
  QPixmap pixmap(size * ratio);
  pixmap.setDevicePixelRatio(ratio);
  if (name == "white") {
    pixmap.fill(Qt::white);
    return pixmap;
  }
  pixmap.fill(Qt::transparent);
  QSvgRenderer svg(QStringLiteral(":/pictures/%1.svg").arg(qs(name)));
  QPainter painter(&pixmap);
  svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return pixmap;
}

// An image control. Its picture is drawn for the device pixel ratio of the
// screen the window is on, and drawn again when the window moves to a screen
// of another ratio, so it stays crisp at every scale.
class PictureLabel : public QLabel {
 public:
  PictureLabel(std::string_view picture, QSize size, QWidget* parent)
      : QLabel(parent), picture_(picture), size_(size) {
    setScaledContents(true);
    setPixmap(milvane::formkit::picture(picture_, size_, devicePixelRatioF()));
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!qFuzzyCompare(pixmap().devicePixelRatio(), devicePixelRatioF()))
      setPixmap(milvane::formkit::picture(picture_, size_, devicePixelRatioF()));
    QLabel::paintEvent(event);
  }

 private:
  std::string_view picture_;
  QSize size_;
};

// The caption of a button or frame as assistive technology reads it: no
// access-key mark ('&&' stands for one ampersand) and no runs of blanks.
QString spokenCaption(std::string_view caption) {
  QString text = qs(caption);
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text[i] == QLatin1Char('&')) text.remove(i, 1);  // keeps the second of "&&"
  return text.simplified();
}

// Whether a control is a window of its own, drawn above labels and images
// and taking input where it lies over them.
bool windowed(ControlKind kind) { return kind != ControlKind::Label && kind != ControlKind::Image; }

QRect pixelRect(const Rect& r) {
  return QRect(toPixels(static_cast<float>(r.left)), toPixels(static_cast<float>(r.top)),
               toPixels(static_cast<float>(r.width)), toPixels(static_cast<float>(r.height)));
}

// The part of a label that no windowed sibling covers, relative to the
// label. Where a sibling overlaps the label, the label keeps the largest of
// the four strips of itself that lie clear of that sibling (to its left,
// above it, to its right, below it; on a tie the first of these); its
// caption is laid out there, so no text runs under a text box or button.
QRect clearPart(const ControlDef& label, std::span<const ControlDef> controls) {
  const QRect whole = pixelRect(label.rect);
  QRect clear = whole;
  for (const ControlDef& c : controls) {
    if (!windowed(c.kind) || c.parent != label.parent) continue;
    const QRect n = pixelRect(c.rect);
    if (!clear.intersects(n)) continue;
    QRect best;
    auto consider = [&best](QRect strip) {
      if (strip.isValid() && strip.width() * strip.height() > best.width() * best.height()) best = strip;
    };
    consider(QRect(QPoint(clear.left(), clear.top()), QPoint(n.left() - 1, clear.bottom())));
    consider(QRect(QPoint(clear.left(), clear.top()), QPoint(clear.right(), n.top() - 1)));
    consider(QRect(QPoint(n.right() + 1, clear.top()), QPoint(clear.right(), clear.bottom())));
    consider(QRect(QPoint(clear.left(), n.bottom() + 1), QPoint(clear.right(), clear.bottom())));
    if (best.isValid()) clear = best;
  }
  return clear.translated(-whole.topLeft());
}

// The primary screen's top-left corner on the desktop: the origin of every
// window position the toolkit is given.
QPoint primaryOrigin() { return QGuiApplication::primaryScreen()->geometry().topLeft(); }

// A push button that Enter presses as well as Space, when it has the
// focus, as on classic desktops. No button is a default button: Enter
// elsewhere does nothing.
class PushButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat() &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      click();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

// A top-level window whose close box hands the closing to the toolkit, so
// the Unload handler runs and the toolkit's bookkeeping stays right.
class FormWindow : public QMainWindow {
 public:
  std::function<void()> closedByUser;
  bool closing = false;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (closing) {
      event->accept();
      return;
    }
    event->ignore();
    if (closedByUser) closedByUser();
  }
};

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

int toPixels(float twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
float toTwips(int pixels) { return static_cast<float>(pixels) * kTwipsPerPixel; }

QString captionFamily(const QStringList& installed) {
  for (const QString& family : {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")})
    if (installed.contains(family, Qt::CaseInsensitive)) return family;
  return QStringLiteral("Sans Serif");
}

// ---- QtWindow

QtWindow::QtWindow(const WindowDef& definition, QtToolkit& toolkit)
    : Window(definition), toolkit_(toolkit) {
  build();
}

QtWindow::~QtWindow() {
  if (window_) delete window_.data();
}

QWidget* QtWindow::control(std::string_view name) const {
  const auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second.data();
}

void QtWindow::build() {
  createClient();
  // Frames first, so that the controls inside them have their parent.
  const auto buildControl = [this](const ControlDef& c) {
    QWidget* w = createControl(c);
    setColours(w, c);
    setFontAndCaption(w, c);
    describe(w, c);
  };
  for (const ControlDef& c : definition().controls)
    if (c.kind == ControlKind::Frame) buildControl(c);
  for (const ControlDef& c : definition().controls)
    if (c.kind != ControlKind::Frame) buildControl(c);
  nameTextBoxesByTheirLabels();
  createMenus();
  setFocusOrder();
  placeAsDesigned();
}

// The top-level window and its client area, in the window's colours and font.
void QtWindow::createClient() {
  const WindowDef& def = definition();
  auto* window = new FormWindow;
  window_ = window;
  receiver_ = std::make_unique<QObject>();
  window->setObjectName(qs(def.name));
  window->setWindowTitle(qs(def.caption));
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->closedByUser = [this] { toolkit_.closedByUser(*this); };

  auto* client = new QWidget(window);
  client->setObjectName(QStringLiteral("client"));
  client->setMinimumSize(toPixels(static_cast<float>(def.design.width)),
                         toPixels(static_cast<float>(def.design.height)));
  window->setCentralWidget(client);
  fixColours(client, QPalette::Window, QPalette::WindowText, def.background, def.foreground);
  client->setFont(fontFor({}, def.font, toolkit_.captionFamily_));
}

// The widget of one control, named, at its designed place, stacked as the
// toolkit stacks it: labels and images beneath the windowed controls of
// their container.
QWidget* QtWindow::createControl(const ControlDef& c) {
  QWidget* parent = c.parent.empty() ? window_->centralWidget() : control(c.parent);
  if (parent == nullptr) throw std::logic_error("frame not found: " + std::string(c.parent));
  QWidget* w = nullptr;
  switch (c.kind) {
    case ControlKind::Label: {
      auto* l = new QLabel(parent);
      l->setWordWrap(true);
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      l->setTextFormat(Qt::PlainText);
      w = l;
      break;
    }
    case ControlKind::TextBox: {
      auto* e = new QLineEdit(qs(c.caption), parent);
      if (c.centred) e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
      w = e;
      break;
    }
    case ControlKind::OptionButton: {
      auto* r = new QRadioButton(qs(c.caption), parent);
      r->setChecked(c.selected);
      w = r;
      break;
    }
    case ControlKind::PushButton: {
      auto* b = new PushButton(qs(c.caption), parent);
      QObject::connect(b, &QPushButton::clicked, receiver_.get(),
                       [this, name = std::string(c.name)] { toolkit_.click(*this, name); });
      w = b;
      break;
    }
    case ControlKind::Frame: {
      auto* g = new QGroupBox(qs(c.caption), parent);
      g->setStyle(toolkit_.frameStyle_.get());
      w = g;
      break;
    }
    case ControlKind::Image:
      w = new PictureLabel(c.picture, pixelRect(c.rect).size(), parent);
      break;
  }
  w->setObjectName(qs(c.name));
  w->setGeometry(pixelRect(c.rect));
  if (c.kind == ControlKind::Label || c.kind == ControlKind::Image || c.kind == ControlKind::Frame)
    w->setFocusPolicy(Qt::NoFocus);
  if (!windowed(c.kind)) w->lower();
  if (c.kind == ControlKind::Label) {
    // A label's caption keeps clear of the windowed controls it overlaps.
    const QRect clear = clearPart(c, definition().controls);
    w->setContentsMargins(clear.left(), clear.top(), w->width() - clear.right() - 1,
                          w->height() - clear.bottom() - 1);
  }
  controls_.emplace(std::string(c.name), w);
  return w;
}

void QtWindow::setColours(QWidget* w, const ControlDef& c) {
  if (c.kind == ControlKind::TextBox)
    fixColours(w, QPalette::Base, QPalette::Text, c.background, c.foreground);
  else
    fixColours(w, QPalette::Window, QPalette::WindowText, c.background, c.foreground);
  // An option button on a fixed background draws its indicator in the
  // colours Qt derives from that background (a white circle, a dark mark on
  // it), whatever the desktop's theme: a dark theme's indicator, a dark
  // circle with a dim grey mark, reads as a hole in a grey window.
  if (c.kind == ControlKind::OptionButton) {
    if (const Colour back = backgroundBehind(c); back != kToolkitColour) {
      QPalette p(colour(back));
      p.setColor(QPalette::WindowText, w->palette().color(QPalette::WindowText));
      w->setPalette(p);
    }
  }
}

// The background a control stands on: its own, else its frame's, else the
// window's; kToolkitColour where none of them is fixed.
Colour QtWindow::backgroundBehind(const ControlDef& c) const {
  for (const ControlDef* at = &c; at != nullptr; at = findControl(definition(), at->parent))
    if (at->background != kToolkitColour) return at->background;
  return definition().background;
}

// Text boxes and images take their font as it is; a caption is made smaller
// only where it would not fit its control in that font.
void QtWindow::setFontAndCaption(QWidget* w, const ControlDef& c) {
  const QFont font = fontFor(c.font, definition().font, toolkit_.captionFamily_);
  if (c.kind == ControlKind::TextBox || c.kind == ControlKind::Image)
    w->setFont(font);
  else
    fitCaption(w, qs(c.caption), font);
  if (auto* l = qobject_cast<QLabel*>(w)) l->setText(qs(c.caption));
}

// What assistive technology reads: a caption as shown; a text box is named
// by its label (nameTextBoxesByTheirLabels); a frame without caption and an
// image by their role. The role describes the control where it adds to the
// name, and a text box shows it as its tooltip: its unit and meaning.
void QtWindow::describe(QWidget* w, const ControlDef& c) {
  const QString role = qs(c.role);
  QString name;
  if (c.kind == ControlKind::Label) name = qs(c.caption).simplified();  // '&' shown as it is
  else if (c.kind != ControlKind::TextBox) name = spokenCaption(c.caption);
  if (name.isEmpty() && c.kind != ControlKind::TextBox) name = role;
  if (!name.isEmpty()) w->setAccessibleName(name);
  if (!role.isEmpty() && role != name) w->setAccessibleDescription(role);
  if (c.kind == ControlKind::TextBox && !role.isEmpty()) w->setToolTip(role);
}

// Labels name their text boxes: as buddy, so that the box is read by the
// label's caption, and as the box's accessible name. A label with a buddy
// would take '&' for an access key, so its caption's ampersands are doubled.
void QtWindow::nameTextBoxesByTheirLabels() {
  for (const ControlDef& c : definition().controls) {
    if (c.kind != ControlKind::Label || c.names.empty()) continue;
    auto* l = qobject_cast<QLabel*>(control(c.name));
    QWidget* box = control(c.names);
    if (box == nullptr) throw std::logic_error("label names no control: " + std::string(c.names));
    l->setText(qs(c.caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    l->setBuddy(box);
    box->setAccessibleName(qs(c.caption).simplified());
  }
}

// Menus without a parent go on the menu bar, items into their menu.
void QtWindow::createMenus() {
  std::map<std::string_view, QMenu*> menus;
  for (const MenuDef& m : definition().menus) {
    if (m.parent.empty()) {
      QMenu* menu = window_->menuBar()->addMenu(qs(m.caption));
      menu->setObjectName(qs(m.name));
      menu->menuAction()->setObjectName(qs(m.name));
      menus[m.name] = menu;
      continue;
    }
    const auto parent = menus.find(m.parent);
    if (parent == menus.end()) throw std::logic_error("menu not found: " + std::string(m.parent));
    QAction* item = parent->second->addAction(qs(m.caption));
    item->setObjectName(qs(m.name));
    QObject::connect(item, &QAction::triggered, receiver_.get(),
                     [this, name = std::string(m.name)] { toolkit_.click(*this, name); });
  }
}

// Tab follows the definition's order; the first control has the focus.
void QtWindow::setFocusOrder() {
  const auto& order = definition().focusOrder;
  QWidget* previous = nullptr;
  for (std::string_view name : order) {
    QWidget* w = control(name);
    if (w == nullptr) throw std::logic_error("focus order names no control: " + std::string(name));
    if (previous != nullptr) QWidget::setTabOrder(previous, w);
    previous = w;
  }
  if (!order.empty()) control(order.front())->setFocus();
}

// The designed client size under the menu bar, at the designed position on
// the primary screen.
void QtWindow::placeAsDesigned() {
  const WindowDef& def = definition();
  const int menuBar = def.menus.empty() ? 0 : window_->menuBar()->sizeHint().height();
  window_->resize(toPixels(static_cast<float>(def.design.width)),
                  toPixels(static_cast<float>(def.design.height)) + menuBar);
  window_->move(primaryOrigin() + QPoint(toPixels(static_cast<float>(def.design.left)),
                                         toPixels(static_cast<float>(def.design.top))));
}

std::string QtWindow::doText(const ControlDef& box) const {
  return qobject_cast<QLineEdit*>(control(box.name))->text().toStdString();
}

// A result longer than its box shows its first characters, not its last:
// the cursor, which the box keeps in view, goes to the start. What the user
// types never passes here.
void QtWindow::doSetText(const ControlDef& box, std::string_view text) {
  auto* edit = qobject_cast<QLineEdit*>(control(box.name));
  edit->setText(qs(text));
  edit->setCursorPosition(0);
}

bool QtWindow::doSelected(const ControlDef& option) const {
  return qobject_cast<QRadioButton*>(control(option.name))->isChecked();
}

// Border and title bar in pixels: as the window manager reports them once
// the window is shown, and the toolkit's estimate before.
QSize QtWindow::frame() const {
  if (window_->isVisible()) return window_->frameGeometry().size() - window_->size();
  return {toolkit_.decorationWidth_, toolkit_.decorationHeight_};
}

float QtWindow::doHeight() const { return toTwips(window_->height() + frame().height()); }

float QtWindow::doWidth() const { return toTwips(window_->width() + frame().width()); }

void QtWindow::doSetTop(float twips) {
  window_->move(window_->pos().x(), primaryOrigin().y() + toPixels(twips));
  notePlacement();
}

void QtWindow::doSetLeft(float twips) {
  window_->move(primaryOrigin().x() + toPixels(twips), window_->pos().y());
  notePlacement();
}

void QtWindow::notePlacement() {
  placedAt_ = window_->pos();
  placedFrame_ = frame();
  expectMove(*placedAt_);
}

// A window manager frames a window only once it is on the screen, and may
// report the frame a moment after the window is first exposed: until then Qt
// sees no frame at all, which means "not yet", and the toolkit looks again a
// few times. A window manager that reports no frame within that short wait
// never frames, and the window stays where the estimate placed it. Once the
// real frame is known:
//   - a window shown again after it was hidden goes back where its frame
//     stood, wherever the window manager kept it meanwhile;
//   - a window placed by another frame is placed again, unless the user has
//     moved it away from where it was placed, or it is not in the normal
//     state;
//   - a window that the window manager put elsewhere than it was just moved
//     is moved there again (expectMove).
// The frame is also the estimate for windows not yet shown.
void QtWindow::frameSeen() {
  if (!window_ || !window_->isVisible()) return;
  const QWindow* handle = window_->windowHandle();
  if (handle == nullptr || !handle->isExposed()) return;
  const QSize now = window_->frameGeometry().size() - window_->size();
  if (now.isNull()) {
    lookForTheFrameLater();
    return;
  }
  framePolls_ = 0;
  if (now.height() > 0) {
    toolkit_.decorationWidth_ = now.width();
    toolkit_.decorationHeight_ = now.height();
  }
  const bool normal = inNormalState(*window_);
  if (returnTo_) {
    expectMove(*returnTo_);
    returnTo_.reset();
  }
  if (movingTo_) {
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
    } else {
      lookAgainSoon();
      if (!there) {
        if (!qtThere) {
          --moveTries_;
          window_->move(to);
        } else if (elsewhereBefore) {
          --moveTries_;
          x11MoveFrame(*window_, to);
        }
        return;
      }
    }
  }
  if (!placedAt_ || now == placedFrame_ || window_->pos() != *placedAt_ || !normal) return;
  toolkit_.framed(*this);
}

// The window's frame is to stand at `to`: where the toolkit moved it, or
// where it stood when it was hidden. For a moment after, a window manager
// that puts it elsewhere while it frames the window has it moved back: GNOME
// Shell 48 on a busy machine carries out a move asked for just after the
// window was mapped, then frames the window where it was before, with no
// event after that. So the toolkit also looks again on its own meanwhile,
// and under X asks the server where the frame is, as Qt's copy of the
// frame's extents can be stale then.
void QtWindow::expectMove(QPoint to) {
  movingTo_ = to;
  moveTries_ = kMoveTries;
  serverElsewhere_ = false;
  movedAt_ = std::chrono::steady_clock::now();
}

// One look at the frame 50 ms from now, however many are asked for meanwhile.
void QtWindow::lookAgainSoon() {
  if (lookPending_) return;
  lookPending_ = true;
  QTimer::singleShot(kFramePollInterval, receiver_.get(), [this] {
    lookPending_ = false;
    frameSeen();
  });
}

void QtWindow::lookForTheFrameLater() {
  if (framePolls_ <= 0 || lookPending_) return;
  --framePolls_;
  lookAgainSoon();
}

WindowState QtWindow::doWindowState() const {
  const Qt::WindowStates s = window_->windowState();
  if (s & Qt::WindowMinimized) return WindowState::Minimized;
  if (s & Qt::WindowMaximized) return WindowState::Maximized;
  return WindowState::Normal;
}

void QtWindow::doSetWindowState(WindowState state) {
  switch (state) {
    case WindowState::Normal:
      if (window_->isVisible())
        window_->showNormal();
      else
        window_->setWindowState(window_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
      break;
    case WindowState::Minimized:
      window_->setWindowState(window_->windowState() | Qt::WindowMinimized);
      break;
    case WindowState::Maximized:
      if (window_->isVisible())
        window_->showMaximized();
      else
        window_->setWindowState((window_->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
      break;
  }
}

bool QtWindow::doVisible() const { return window_ && window_->isVisible(); }

void QtWindow::doShow() {
  if (!frameWatched_) {
    window_->winId();  // creates the platform window, to watch from its first exposure on
    window_->windowHandle()->installEventFilter(new FrameWatch(receiver_.get(), [this] { frameSeen(); }));
    frameWatched_ = true;
  }
  framePolls_ = kFramePolls;
  movedAt_ = std::chrono::steady_clock::now();  // a placement made before the show is held from now
  window_->show();
  window_->raise();
  window_->activateWindow();
  // Learn the window manager's decorations for windows not yet shown.
  const QRect frame = window_->frameGeometry();
  if (frame.height() > window_->height()) {
    toolkit_.decorationWidth_ = frame.width() - window_->width();
    toolkit_.decorationHeight_ = frame.height() - window_->height();
  }
}

// A hidden window keeps where its frame stands now, as the system placed it
// or the user moved it: some window managers keep a hidden window elsewhere.
// It is placed no more: the window manager has framed it by now.
void QtWindow::doHide() {
  if (window_->isVisible() && inNormalState(*window_)) returnTo_ = window_->pos();
  placedAt_.reset();
  movingTo_.reset();
  window_->hide();
}

void QtWindow::doDestroy() {
  if (!window_) return;
  auto* window = static_cast<FormWindow*>(window_.data());
  window->closing = true;
  window->closedByUser = nullptr;
  receiver_.reset();
  window->hide();
  // Later, since the window may be inside one of its own signals right now.
  window->deleteLater();
  window_.clear();
  controls_.clear();
}

// ---- QtToolkit

QtToolkit::QtToolkit(QApplication& application) : application_(application) {
  // The application ends when no window is loaded, which the toolkit tracks;
  // Qt's own rule counts only visible windows and would end it while the
  // menu window is hidden.
  application_.setQuitOnLastWindowClosed(false);
  decorationHeight_ = application_.style()->pixelMetric(QStyle::PM_TitleBarHeight);
  captionFamily_ = milvane::formkit::captionFamily(QFontDatabase::families());
  // A style of its own for the frames: the desktop's style, created anew.
  QStyle* base = QStyleFactory::create(application_.style()->name());
  frameStyle_ = std::make_unique<ClassicFrameStyle>(base);
}

// A program still running is stopped without a message; what it started
// (the editor that xdg-open started) is a process of its own and runs on.
QtToolkit::~QtToolkit() {
  for (QProcess* process : programs_->findChildren<QProcess*>()) {
    process->disconnect();
    if (process->state() == QProcess::NotRunning) continue;
    process->kill();
    process->waitForFinished();
  }
}

float QtToolkit::screenWidth() const {
  return toTwips(QGuiApplication::primaryScreen()->geometry().width());
}

float QtToolkit::screenHeight() const {
  return toTwips(QGuiApplication::primaryScreen()->geometry().height());
}

void QtToolkit::messageBox(std::string_view text, MessageStyle style) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  if (style == MessageStyle::Exclamation) icon = QMessageBox::Warning;
  if (style == MessageStyle::Critical) icon = QMessageBox::Critical;
  // The keyboard focus goes back to the window it came from, also where no
  // window manager hands it back.
  const QPointer<QWidget> active = QApplication::activeWindow();
  QMessageBox box(icon, qs(title()), qs(text), QMessageBox::Ok, active);
  box.setObjectName(QStringLiteral("messageBox"));
  box.setWindowModality(Qt::ApplicationModal);
  box.setAccessibleName(qs(title()));
  box.setAccessibleDescription(qs(text));
  if (answerMessageBox) {
    QTimer::singleShot(0, &box, [this, &box] {
      answerMessageBox(box);
      box.accept();
    });
  }
  box.exec();
  if (active && active->isVisible()) active->activateWindow();
}

// The program is watched, not waited for: a process owned by the toolkit
// reports its end as an event, and only a failure shows anything.
void QtToolkit::startProgram(std::string_view program, const std::vector<std::string>& arguments,
                             std::string failure) {
  const QString path = QStandardPaths::findExecutable(qs(program));
  if (path.isEmpty()) {
    messageBox(failure, MessageStyle::Exclamation);
    return;
  }
  auto* process = new QProcess(programs_.get());
  process->setProgram(path);
  QStringList args;
  for (const std::string& a : arguments) args << qs(a);
  process->setArguments(args);
  // It writes where this program writes and reads nothing, as a detached
  // program would; so does what it starts, which outlives it.
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setStandardInputFile(QProcess::nullDevice());
  const auto ended = [this, process, failure = std::move(failure)](bool failed) {
    process->deleteLater();
    if (failed) messageBox(failure, MessageStyle::Exclamation);
  };
  QObject::connect(process, &QProcess::errorOccurred, process, [ended](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) ended(true);
  });
  QObject::connect(process, &QProcess::finished, process, [ended](int code, QProcess::ExitStatus status) {
    ended(status == QProcess::CrashExit || code != 0);
  });
  process->start();
}

int QtToolkit::programsWatched() const {
  return static_cast<int>(programs_->findChildren<QProcess*>(Qt::FindDirectChildrenOnly).size());
}

void QtToolkit::processEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

std::string QtToolkit::applicationDirectory() const {
  // Beside the executable in the build tree; <prefix>/share/milvane3 when the
  // executable is installed in <prefix>/bin.
  const QDir bin(QCoreApplication::applicationDirPath());
  const QString shared = bin.absoluteFilePath(QStringLiteral("../share/milvane3"));
  if (QFileInfo(shared).isDir()) return QDir::cleanPath(shared).toStdString();
  return bin.absolutePath().toStdString();
}

calc::NumberLocale QtToolkit::numberLocale() const { return notation::numberLocale(QLocale()); }

QMainWindow* QtToolkit::widget(std::string_view window) const {
  auto* w = dynamic_cast<QtWindow*>(loadedWindow(window));
  return w == nullptr ? nullptr : w->widget();
}

std::shared_ptr<Window> QtToolkit::createWindow(const WindowDef& definition) {
  return std::make_shared<QtWindow>(definition, *this);
}

int QtToolkit::runEventLoop() {
  running_ = true;
  const int status = QApplication::exec();
  running_ = false;
  return status;
}

void QtToolkit::quitEventLoop() {
  // Only the loop that run() entered is told to quit: Qt's exit() would
  // otherwise make every later event loop, a modal box's too, return at once.
  if (running_) QCoreApplication::exit(0);
}

}  // namespace milvane::formkit
