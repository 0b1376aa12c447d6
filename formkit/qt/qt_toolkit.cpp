#include "formkit/qt/qt_toolkit.h"

#include "formkit/qt/caption_font.h"
#include "formkit/qt/classic_frame.h"
#include "formkit/qt/frame_placement.h"
#include "formkit/qt/message_box.h"
#include "formkit/qt/picture.h"
#include "notation/number_locale.h"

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
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <cmath>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace milvane::formkit {
namespace {

constexpr float kTwipsPerPixel = 15;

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

// The caption of a button or frame as assistive technology reads it: no
// access-key mark ('&&' stands for one ampersand) and no runs of blanks.
QString spokenCaption(std::string_view caption) {
  QString text = QString::fromUtf8(caption);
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

// One loading of a window, as widgets built from its definition.
class QtWindow : public Window {
 public:
  // Its user events go to the toolkit; its captions are drawn in the given
  // face, its frames in the given style; `frameEstimate` is the toolkit's
  // estimate of the window manager's frame (FramePlacement).
  QtWindow(const WindowDef& definition, Toolkit& toolkit, const QString& captionFamily, QStyle& frameStyle,
           QSize& frameEstimate);
  ~QtWindow() override;

  QMainWindow* widget() const { return window_; }
  QWidget* control(std::string_view name) const;

 protected:
  std::string doText(const ControlDef& box) const override;
  void doSetText(const ControlDef& box, std::string_view text) override;
  bool doSelected(const ControlDef& option) const override;
  float doHeight() const override;
  float doWidth() const override;
  void doSetTop(float twips) override;
  void doSetLeft(float twips) override;
  WindowState doWindowState() const override;
  void doSetWindowState(WindowState state) override;
  bool doVisible() const override;
  void doShow() override;
  void doHide() override;
  void doDestroy() override;

 private:
  // Builds the window from its definition, in these steps.
  void build(QSize& frameEstimate);
  void createClient(QSize& frameEstimate);
  QWidget* createControl(const ControlDef& c);
  QWidget* newWidget(const ControlDef& c, QWidget* parent);
  void setColours(QWidget* w, const ControlDef& c);
  Colour backgroundBehind(const ControlDef& c) const;
  void setFontAndCaption(QWidget* w, const ControlDef& c);
  void describe(QWidget* w, const ControlDef& c);
  void nameTextBoxesByTheirLabels();
  void createMenus();
  void setFocusOrder();
  void placeAsDesigned();

  Toolkit& toolkit_;
  const QString captionFamily_;
  QStyle& frameStyle_;
  QPointer<QMainWindow> window_;
  // Receiver of every signal connection into this window's handlers, and of
  // the placement's looks at the frame; it goes with the widgets, so no
  // signal reaches a window that is gone.
  std::unique_ptr<QObject> receiver_;
  std::unique_ptr<FramePlacement> placement_;
  std::map<std::string, QPointer<QWidget>, std::less<>> controls_;
};

QtWindow::QtWindow(const WindowDef& definition, Toolkit& toolkit, const QString& captionFamily,
                   QStyle& frameStyle, QSize& frameEstimate)
    : Window(definition), toolkit_(toolkit), captionFamily_(captionFamily), frameStyle_(frameStyle) {
  build(frameEstimate);
}

QtWindow::~QtWindow() {
  if (window_) delete window_.data();
}

QWidget* QtWindow::control(std::string_view name) const {
  const auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second.data();
}

void QtWindow::build(QSize& frameEstimate) {
  createClient(frameEstimate);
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

// The top-level window and its client area, in the window's colours and
// font, and the placement of its frame.
void QtWindow::createClient(QSize& frameEstimate) {
  const WindowDef& def = definition();
  auto* window = new FormWindow;
  window_ = window;
  receiver_ = std::make_unique<QObject>();
  window->setObjectName(QString::fromUtf8(def.name));
  window->setWindowTitle(QString::fromUtf8(def.caption));
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->closedByUser = [this] { toolkit_.closedByUser(*this); };
  placement_ = std::make_unique<FramePlacement>(*window, *receiver_, frameEstimate, [this] { toolkit_.framed(*this); });

  auto* client = new QWidget(window);
  client->setObjectName(QStringLiteral("client"));
  client->setMinimumSize(toPixels(static_cast<float>(def.design.width)),
                         toPixels(static_cast<float>(def.design.height)));
  window->setCentralWidget(client);
  fixColours(client, QPalette::Window, QPalette::WindowText, def.background, def.foreground);
  client->setFont(captionFont({}, def.font, captionFamily_));
}

// The widget of one control, named, at its designed place, stacked as the
// toolkit stacks it: labels and images beneath the windowed controls of
// their container.
QWidget* QtWindow::createControl(const ControlDef& c) {
  QWidget* parent = c.parent.empty() ? window_->centralWidget() : control(c.parent);
  if (parent == nullptr) throw std::logic_error("frame not found: " + std::string(c.parent));
  QWidget* w = newWidget(c, parent);
  w->setObjectName(QString::fromUtf8(c.name));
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

// The widget of the control's kind, with its caption, its state and, for a
// push button, its click handed to the toolkit.
QWidget* QtWindow::newWidget(const ControlDef& c, QWidget* parent) {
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
      auto* e = new QLineEdit(QString::fromUtf8(c.caption), parent);
      if (c.centred) e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
      w = e;
      break;
    }
    case ControlKind::OptionButton: {
      auto* r = new QRadioButton(QString::fromUtf8(c.caption), parent);
      r->setChecked(c.selected);
      w = r;
      break;
    }
    case ControlKind::PushButton: {
      auto* b = new PushButton(QString::fromUtf8(c.caption), parent);
      QObject::connect(b, &QPushButton::clicked, receiver_.get(),
                       [this, name = std::string(c.name)] { toolkit_.click(*this, name); });
      w = b;
      break;
    }
    case ControlKind::Frame: {
      auto* g = new QGroupBox(QString::fromUtf8(c.caption), parent);
      g->setStyle(&frameStyle_);
      w = g;
      break;
    }
    case ControlKind::Image:
      w = new PictureLabel(c.picture, pixelRect(c.rect).size(), parent);
      break;
  }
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
  const QFont font = captionFont(c.font, definition().font, captionFamily_);
  if (c.kind == ControlKind::TextBox || c.kind == ControlKind::Image)
    w->setFont(font);
  else
    fitCaption(*w, QString::fromUtf8(c.caption), font);
  if (auto* l = qobject_cast<QLabel*>(w)) l->setText(QString::fromUtf8(c.caption));
}

// What assistive technology reads: a caption as shown; a text box is named
// by its label (nameTextBoxesByTheirLabels); a frame without caption and an
// image by their role. The role describes the control where it adds to the
// name, and a text box shows it as its tooltip: its unit and meaning.
void QtWindow::describe(QWidget* w, const ControlDef& c) {
  const QString role = QString::fromUtf8(c.role);
  QString name;
  if (c.kind == ControlKind::Label) name = QString::fromUtf8(c.caption).simplified();  // '&' shown as it is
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
    l->setText(QString::fromUtf8(c.caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    l->setBuddy(box);
    box->setAccessibleName(QString::fromUtf8(c.caption).simplified());
  }
}

// Menus without a parent go on the menu bar, items into their menu.
void QtWindow::createMenus() {
  std::map<std::string_view, QMenu*> menus;
  for (const MenuDef& m : definition().menus) {
    if (m.parent.empty()) {
      QMenu* menu = window_->menuBar()->addMenu(QString::fromUtf8(m.caption));
      menu->setObjectName(QString::fromUtf8(m.name));
      menu->menuAction()->setObjectName(QString::fromUtf8(m.name));
      menus[m.name] = menu;
      continue;
    }
    const auto parent = menus.find(m.parent);
    if (parent == menus.end()) throw std::logic_error("menu not found: " + std::string(m.parent));
    QAction* item = parent->second->addAction(QString::fromUtf8(m.caption));
    item->setObjectName(QString::fromUtf8(m.name));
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
  edit->setText(QString::fromUtf8(text));
  edit->setCursorPosition(0);
}

bool QtWindow::doSelected(const ControlDef& option) const {
  return qobject_cast<QRadioButton*>(control(option.name))->isChecked();
}

float QtWindow::doHeight() const { return toTwips(window_->height() + placement_->frame().height()); }

float QtWindow::doWidth() const { return toTwips(window_->width() + placement_->frame().width()); }

void QtWindow::doSetTop(float twips) {
  window_->move(window_->pos().x(), primaryOrigin().y() + toPixels(twips));
  placement_->placed();
}

void QtWindow::doSetLeft(float twips) {
  window_->move(primaryOrigin().x() + toPixels(twips), window_->pos().y());
  placement_->placed();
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

void QtWindow::doShow() { placement_->show(); }

void QtWindow::doHide() { placement_->hide(); }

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

}  // namespace

int toPixels(float twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
float toTwips(int pixels) { return static_cast<float>(pixels) * kTwipsPerPixel; }

// ---- QtToolkit

QtToolkit::QtToolkit(QApplication& application)
    : application_(application),
      programs_([this](const std::string& failure) { messageBox(failure, MessageStyle::Exclamation); }) {
  // The application ends when no window is loaded, which the toolkit tracks;
  // Qt's own rule counts only visible windows and would end it while the
  // menu window is hidden.
  application_.setQuitOnLastWindowClosed(false);
  frameEstimate_ = QSize(0, application_.style()->pixelMetric(QStyle::PM_TitleBarHeight));
  captionFamily_ = formkit::captionFamily(QFontDatabase::families());
  // A style of its own for the frames: the desktop's style, created anew.
  QStyle* base = QStyleFactory::create(application_.style()->name());
  frameStyle_ = std::make_unique<ClassicFrameStyle>(base);
}

QtToolkit::~QtToolkit() = default;

float QtToolkit::screenWidth() const {
  return toTwips(QGuiApplication::primaryScreen()->geometry().width());
}

float QtToolkit::screenHeight() const {
  return toTwips(QGuiApplication::primaryScreen()->geometry().height());
}

void QtToolkit::messageBox(std::string_view text, MessageStyle style) {
  showMessageBox(QString::fromUtf8(title()), QString::fromUtf8(text), style, answerMessageBox);
}

void QtToolkit::startProgram(std::string_view program, const std::vector<std::string>& arguments,
                             std::string failure) {
  programs_.start(program, arguments, std::move(failure));
}

int QtToolkit::programsWatched() const { return programs_.watched(); }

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
  return std::make_shared<QtWindow>(definition, *this, captionFamily_, *frameStyle_, frameEstimate_);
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
