#include "toolkit/qt/qt_toolkit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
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
#include <QStyleOptionButton>
#include <QSvgRenderer>
#include <QTimer>
#include <cmath>
#include <span>
#include <stdexcept>

namespace milvane::toolkit {
namespace {

constexpr float kTwipsPerPixel = 15;
// The toolkit's default font, for windows that name none: MS Sans Serif 8.25.
constexpr float kDefaultPoints = 8.25f;
// No caption is made smaller than this to fit its control.
constexpr float kSmallestPoints = 5.0f;

QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor colour(Colour c) { return QColor::fromRgb(c & 0xFFFFFFu); }

QFont fontFor(Font font, Font windowFont) {
  if (font.points == 0) font = windowFont;
  QFont f(QStringLiteral("Sans Serif"));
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
  if (qobject_cast<QGroupBox*>(w)) return w->rect().adjusted(8, 0, -8, 0);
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
  const QString shown = QString(caption).remove(QLatin1Char('&'));
  const bool heightFits = qobject_cast<QGroupBox*>(w) ? true : metrics.height() <= avail.height();
  return metrics.horizontalAdvance(shown) <= avail.width() && heightFits;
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
    setPixmap(milvane::toolkit::picture(picture_, size_, devicePixelRatioF()));
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!qFuzzyCompare(pixmap().devicePixelRatio(), devicePixelRatioF()))
      setPixmap(milvane::toolkit::picture(picture_, size_, devicePixelRatioF()));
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

}  // namespace

int toPixels(float twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
float toTwips(int pixels) { return static_cast<float>(pixels) * kTwipsPerPixel; }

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
  client->setMinimumSize(toPixels(def.design.width), toPixels(def.design.height));
  window->setCentralWidget(client);
  QPalette palette = client->palette();
  if (def.background != kToolkitColour) {
    palette.setColor(QPalette::Window, colour(def.background));
    client->setAutoFillBackground(true);
  }
  if (def.foreground != kToolkitColour) palette.setColor(QPalette::WindowText, colour(def.foreground));
  client->setPalette(palette);
  client->setFont(fontFor({}, def.font));

  // Frames first, so that the controls inside them have their parent.
  auto create = [&](const ControlDef& c) -> QWidget* {
    QWidget* parent = c.parent.empty() ? client : control(c.parent);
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
        auto* b = new QPushButton(qs(c.caption), parent);
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, receiver_.get(),
                         [this, name = std::string(c.name)] { toolkit_.click(*this, name); });
        w = b;
        break;
      }
      case ControlKind::Frame:
        w = new QGroupBox(qs(c.caption), parent);
        break;
      case ControlKind::Image:
        w = new PictureLabel(c.picture, QSize(toPixels(c.rect.width), toPixels(c.rect.height)), parent);
        break;
    }
    w->setObjectName(qs(c.name));
    w->setGeometry(toPixels(c.rect.left), toPixels(c.rect.top), toPixels(c.rect.width),
                   toPixels(c.rect.height));
    if (c.kind == ControlKind::Label || c.kind == ControlKind::Image || c.kind == ControlKind::Frame)
      w->setFocusPolicy(Qt::NoFocus);
    QPalette p = w->palette();
    if (c.background != kToolkitColour) {
      p.setColor(c.kind == ControlKind::TextBox ? QPalette::Base : QPalette::Window, colour(c.background));
      w->setAutoFillBackground(c.kind != ControlKind::TextBox);
    }
    if (c.foreground != kToolkitColour)
      p.setColor(c.kind == ControlKind::TextBox ? QPalette::Text : QPalette::WindowText, colour(c.foreground));
    w->setPalette(p);
    // Labels and images lie beneath the windowed controls of their
    // container, and a label's caption keeps clear of those it overlaps.
    if (!windowed(c.kind)) w->lower();
    if (c.kind == ControlKind::Label) {
      const QRect clear = clearPart(c, def.controls);
      w->setContentsMargins(clear.left(), clear.top(), w->width() - clear.right() - 1,
                            w->height() - clear.bottom() - 1);
    }
    const QFont font = fontFor(c.font, def.font);
    if (c.kind == ControlKind::TextBox || c.kind == ControlKind::Image)
      w->setFont(font);
    else
      fitCaption(w, qs(c.caption), font);
    // What assistive technology reads: a caption as shown; a text box is
    // named by its label (below); a frame without caption and an image by
    // their role. The role describes the control where it adds to the name.
    const QString role = qs(c.role);
    QString name;
    if (c.kind == ControlKind::Label) name = qs(c.caption).simplified();  // '&' shown as it is
    else if (c.kind != ControlKind::TextBox) name = spokenCaption(c.caption);
    if (name.isEmpty() && c.kind != ControlKind::TextBox) name = role;
    if (!name.isEmpty()) w->setAccessibleName(name);
    if (!role.isEmpty() && role != name) w->setAccessibleDescription(role);
    controls_.emplace(std::string(c.name), w);
    return w;
  };
  for (const ControlDef& c : def.controls)
    if (c.kind == ControlKind::Frame) create(c);
  for (const ControlDef& c : def.controls)
    if (c.kind != ControlKind::Frame) create(c);

  // Labels name their text boxes: as buddy for assistive technology, and as
  // the box's accessible name.
  for (const ControlDef& c : def.controls) {
    if (c.kind != ControlKind::Label || c.names.empty()) continue;
    auto* l = qobject_cast<QLabel*>(control(c.name));
    QWidget* box = control(c.names);
    if (box == nullptr) throw std::logic_error("label names no control: " + std::string(c.names));
    l->setTextFormat(Qt::PlainText);
    l->setText(qs(c.caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    l->setBuddy(box);
    box->setAccessibleName(qs(c.caption).simplified());
  }
  for (const ControlDef& c : def.controls)
    if (c.kind == ControlKind::Label && c.names.empty())
      qobject_cast<QLabel*>(control(c.name))->setText(qs(c.caption));

  // Menus: those without a parent go on the menu bar, items into their menu.
  std::map<std::string_view, QMenu*> menus;
  for (const MenuDef& m : def.menus) {
    if (m.parent.empty()) {
      QMenu* menu = window->menuBar()->addMenu(qs(m.caption));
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

  QWidget* previous = nullptr;
  for (std::string_view name : def.focusOrder) {
    QWidget* w = control(name);
    if (w == nullptr) throw std::logic_error("focus order names no control: " + std::string(name));
    if (previous != nullptr) QWidget::setTabOrder(previous, w);
    previous = w;
  }
  if (!def.focusOrder.empty()) control(def.focusOrder.front())->setFocus();

  const int menuBar = def.menus.empty() ? 0 : window->menuBar()->sizeHint().height();
  window->resize(toPixels(def.design.width), toPixels(def.design.height) + menuBar);
  window->move(toPixels(def.design.left), toPixels(def.design.top));
}

std::string QtWindow::doText(const ControlDef& box) const {
  return qobject_cast<QLineEdit*>(control(box.name))->text().toStdString();
}

void QtWindow::doSetText(const ControlDef& box, std::string_view text) {
  qobject_cast<QLineEdit*>(control(box.name))->setText(qs(text));
}

bool QtWindow::doSelected(const ControlDef& option) const {
  return qobject_cast<QRadioButton*>(control(option.name))->isChecked();
}

float QtWindow::doHeight() const {
  const int frame = window_->isVisible() ? window_->frameGeometry().height() - window_->height()
                                         : toolkit_.decorationHeight_;
  return toTwips(window_->height() + frame);
}

float QtWindow::doWidth() const {
  const int frame = window_->isVisible() ? window_->frameGeometry().width() - window_->width()
                                         : toolkit_.decorationWidth_;
  return toTwips(window_->width() + frame);
}

void QtWindow::doSetTop(float twips) { window_->move(window_->pos().x(), toPixels(twips)); }

void QtWindow::doSetLeft(float twips) { window_->move(toPixels(twips), window_->pos().y()); }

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

void QtWindow::doHide() { window_->hide(); }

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

bool QtToolkit::startProgram(std::string_view program, const std::vector<std::string>& arguments) {
  const QString path = QStandardPaths::findExecutable(qs(program));
  if (path.isEmpty()) return false;
  QStringList args;
  for (const std::string& a : arguments) args << qs(a);
  return QProcess::startDetached(path, args);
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

calc::NumberLocale QtToolkit::numberLocale() const {
  const QLocale locale;
  return {locale.decimalPoint().toStdString(), locale.negativeSign().toStdString(),
          locale.positiveSign().toStdString()};
}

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

}  // namespace milvane::toolkit
