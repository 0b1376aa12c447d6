// The floor: the menu window written directly against Qt Widgets, with the
// same frame, labels, buttons, pictures, icon and menus as milvane3's menu
// window and none of its layers (no definitions, no toolkit, no caption
// fitting, no accessibility). It is what the product is measured against,
// in the same modes as bench_product:
//   paint    print the clock at the menu window's first paint and exit
//   memory   peak resident memory after start, then with the same five
//            tool windows open (built from plain data, tool_windows.h)
//   countup  32,767 steps of processEvents and four setText on the dyno
//            window's four result boxes

#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSvgRenderer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/floor/tool_windows.h"
#include "bench/probe.h"

namespace {

// Steps in the countup run; each step handles pending events once and sets the dyno window's four
// result boxes.
constexpr int kCount = 32767;

// The face of every caption, as milvane3 picks it: Liberation Sans or else
// Arimo where installed, else the desktop's sans-serif.
const QString& captionFace() {
  // Worked out once per process on first call, so the font database is queried only once however
  // many captions are made. The first of the two faces found wins, matched without regard to case.
  static const QString face = [] {
    const QStringList installed = QFontDatabase::families();
    for (const QString& f : {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")})
      if (installed.contains(f, Qt::CaseInsensitive)) return f;
    return QStringLiteral("Sans Serif");
  }();
  return face;
}

// Every caption font comes from here. The style hint lets Qt fall back to some sans-serif face
// when the family is missing. Points may be fractional, such as 9.6 or 7.8 from the tool window
// data.
QFont sans(double points, bool bold = false, bool italic = false) {
  QFont f(captionFace());
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(points);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

// Draws the SVG at the window's device pixel ratio rather than scaling a bitmap. At ratio 2, a
// 274x160 picture goes into a 548x320 pixmap that is still laid out as 274x160. The ground is
// transparent.
QPixmap svgPicture(const QString& file, QSize size, qreal ratio) {
  QPixmap pixmap(size * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QSvgRenderer svg(file);
  QPainter painter(&pixmap);
  svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return pixmap;
}

// Uses the window's current size, so it must run after the final resize. For example, a 580x389
// window on a 1920x1080 primary screen moves to (670, 345), with the odd half pixel dropped by
// integer division.
void centre(QMainWindow* window) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  window->move((screen.width() - window->width()) / 2, (screen.height() - window->height()) / 2);
}

// Builds the menu window by hand with fixed pixel geometry. No button or menu item is connected to
// anything, so only building and painting it are measured.
QMainWindow* menuWindow() {
  auto* window = new QMainWindow;
  window->setObjectName(QStringLiteral("frmchoice"));
  window->setWindowTitle(QStringLiteral("KV Menu"));
  auto* client = new QWidget(window);
  // The minimum size on the central widget holds the 580x365 client area; the menu bar's height is
  // added on top at the end.
  client->setMinimumSize(580, 365);
  client->setFont(sans(8.25));
  window->setCentralWidget(client);

  auto* frame = new QGroupBox(client);
  frame->setGeometry(8, 24, 345, 97);
  auto* title = new QLabel(QStringLiteral("Wendral Tuning Tool Choice Menu"), frame);
  title->setGeometry(16, 24, 313, 57);
  title->setFont(sans(18, true, true));
  title->setWordWrap(true);

  // Buttons form one column at x 480, each 56 pixels below the last. Tab order follows the array,
  // chained pairwise from the button before.
  const struct {
    const char* caption;
    int y;
  } buttons[] = {{"Dyno", 80}, {"RPM to MPH", 136}, {"MPH to RPM", 192}, {"Displacement", 248}, {"C .R.", 304}};
  QWidget* previous = nullptr;
  for (const auto& b : buttons) {
    auto* button = new QPushButton(QString::fromLatin1(b.caption), client);
    button->setGeometry(480, b.y, 81, 41);
    if (previous != nullptr) QWidget::setTabOrder(previous, button);
    previous = button;
  }
  // Labels form a column at x 368, left of the buttons. The runs of spaces in the captions are
  // kept as they stand, and word wrap lets a caption break within its box.
  const struct {
    const char* caption;
    int y, width, height;
  } labels[] = {{"1/4 Mile Horsepower Engine Dyno", 80, 89, 41},
                {"Transmission          RPM  to MPH", 144, 89, 41},
                {"Transmission              MPH to RPM", 192, 97, 41},
                {"Engine Displacement Calculator", 248, 89, 41},
                {"Compression Ratio Calculator", 312, 89, 33}};
  for (const auto& l : labels) {
    auto* label = new QLabel(QString::fromLatin1(l.caption), client);
    label->setGeometry(368, l.y, l.width, l.height);
    label->setWordWrap(true);
  }
  auto* cars = new QLabel(client);
  cars->setGeometry(8, 136, 274, 160);
  cars->setScaledContents(true);
  cars->setPixmap(svgPicture(QStringLiteral(":/pictures/image2.svg"), QSize(274, 160), window->devicePixelRatioF()));
  auto* white = new QLabel(client);
  white->setGeometry(248, 104, 1, 1);
  QPixmap pixel(1, 1);
  pixel.fill(Qt::white);
  white->setPixmap(pixel);
  // findChild returns the first button it meets among the client's direct children. That is Dyno,
  // the first created, so Dyno starts with the focus.
  client->findChild<QPushButton*>()->setFocus();

  QMenu* file = window->menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("E&xit"));
  QMenu* tools = window->menuBar()->addMenu(QStringLiteral("&Tools"));
  for (const char* item : {"&Dyno", "&RPM to MPH", "&MPH to RPM", "D&isplacement", "&Compression"})
    tools->addAction(QString::fromLatin1(item));
  QMenu* help = window->menuBar()->addMenu(QStringLiteral("&Help"));
  help->addAction(QStringLiteral("&About Milvane3"));

  // The menu bar's preferred height is added so the central widget keeps its full 365 pixels.
  // centre must come after this to see the final size.
  window->resize(580, 365 + window->menuBar()->sizeHint().height());
  centre(window);
  return window;
}

// Builds one tool window from its data: client size, window font, and a client background only
// when the colour is not kDefault. Widgets and menus follow.
QMainWindow* toolWindow(const floor_bench::ToolWindow& def) {
  using namespace floor_bench;
  auto* window = new QMainWindow;
  window->setObjectName(QString::fromLatin1(def.name));
  window->setWindowTitle(QString::fromLatin1(def.caption));
  auto* client = new QWidget(window);
  client->setMinimumSize(def.width, def.height);
  client->setFont(sans(def.points));
  if (def.background != kDefault) {
    QPalette p = client->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(def.background));
    client->setPalette(p);
    client->setAutoFillBackground(true);
  }
  window->setCentralWidget(client);

  std::map<std::string, QWidget*> frames;
  // Puts one widget under its named frame, or under the client area when parent is empty.
  // frames.at throws if the frame is not yet made, which is why frames are built in a pass of
  // their own first.
  auto make = [&](const Widget& w) {
    QWidget* parent = *w.parent ? frames.at(w.parent) : client;
    const QString caption = QString::fromLatin1(w.caption);
    QWidget* widget = nullptr;
    switch (w.kind) {
      case Label: {
        auto* l = new QLabel(caption, parent);
        l->setWordWrap(true);
        widget = l;
        break;
      }
      case TextBox: {
        auto* e = new QLineEdit(parent);
        if (w.centred) e->setAlignment(Qt::AlignCenter);
        widget = e;
        break;
      }
      case Option: {
        auto* r = new QRadioButton(caption, parent);
        r->setChecked(w.selected);
        widget = r;
        break;
      }
      case Button:
        widget = new QPushButton(caption, parent);
        break;
      case Frame:
        widget = new QGroupBox(caption, parent);
        frames[w.name] = widget;
        break;
      case Image:
        widget = new QLabel(parent);
        break;
    }
    widget->setObjectName(QString::fromLatin1(w.name));
    widget->setGeometry(w.x, w.y, w.width, w.height);
    // Every style but Regular is bold; only BoldItalic is italic.
    widget->setFont(sans(w.points, w.style != Regular, w.style == BoldItalic));
    // Background sets the Base role and foreground the Text role. The palette is replaced only
    // when at least one of them is not kDefault.
    if (w.background != kDefault || w.foreground != kDefault) {
      QPalette p = widget->palette();
      if (w.background != kDefault) p.setColor(QPalette::Base, QColor::fromRgb(w.background));
      if (w.foreground != kDefault) p.setColor(QPalette::Text, QColor::fromRgb(w.foreground));
      widget->setPalette(p);
    }
  };
  // Two passes, so every frame exists before any widget that names it, whatever the order of the
  // data. Frame names only need to be unique within one window, since frames is local.
  for (const Widget& w : def.widgets)
    if (w.kind == Frame) make(w);
  for (const Widget& w : def.widgets)
    if (w.kind != Frame) make(w);

  // A menu must come before its items in the data, or at() throws. Items become plain actions with
  // nothing connected.
  std::map<std::string, QMenu*> menus;
  for (const Menu& m : def.menus) {
    if (!*m.parent)
      menus[m.name] = window->menuBar()->addMenu(QString::fromLatin1(m.caption));
    else
      menus.at(m.parent)->addAction(QString::fromLatin1(m.caption));
  }
  window->resize(def.width, def.height + window->menuBar()->sizeHint().height());
  centre(window);
  return window;
}

// Builds and shows each entry of kToolWindows in turn, then hides the menu. The caller in the
// memory mode discards the returned pointers.
std::vector<QMainWindow*> openTools(QMainWindow* menu) {
  std::vector<QMainWindow*> windows;
  for (const floor_bench::ToolWindow& def : floor_bench::kToolWindows) {
    windows.push_back(toolWindow(def));
    windows.back()->show();
  }
  menu->hide();  // as the dyno button does
  return windows;
}

// Only works on a window that has all four names, as frmdyno does; findChild finds them by object
// name. Three boxes are cleared each step and the last shows the step number. _Exit ends the
// process without running destructors or Qt's teardown.
void countUp(QMainWindow* dyno) {
  auto* ethp = dyno->findChild<QLineEdit*>(QStringLiteral("txtethp"));
  auto* mphhp = dyno->findChild<QLineEdit*>(QStringLiteral("txtmphhp"));
  auto* wtpwr = dyno->findChild<QLineEdit*>(QStringLiteral("txtwtpwr"));
  auto* avghp = dyno->findChild<QLineEdit*>(QStringLiteral("txtavghp"));
  const std::int64_t start = bench::nowNs();
  const double cpuStart = bench::cpuSeconds();
  for (int i = 1; i <= kCount; ++i) {
    QCoreApplication::processEvents();
    ethp->setText(QString());
    mphhp->setText(QString());
    wtpwr->setText(QString());
    avghp->setText(QString::number(i));
  }
  // For example, 32,767 steps in 2.5 seconds reports about 13,107 steps per second.
  const double seconds = static_cast<double>(bench::nowNs() - start) / 1e9;
  bench::report("countup_steps_per_s", kCount / seconds);
  bench::report("countup_steps_per_cpu_s", kCount / (bench::cpuSeconds() - cpuStart));
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  // With no argument the mode is paint. Any mode other than paint or memory runs the countup.
  const char* mode = argc > 1 ? argv[1] : "paint";
  QApplication application(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/milvane3.svg")));
  QMainWindow* menu = menuWindow();

  // Created before the menu is shown, so it can catch the menu window's first paint. In paint mode
  // it reports the clock and exits at once; the other modes wait kSettleMs before measuring.
  bench::FirstPaint firstPaint(QStringLiteral("frmchoice"), [&] {
    if (std::strcmp(mode, "paint") == 0) {
      bench::report("paint_ns", static_cast<double>(bench::nowNs()));
      std::_Exit(0);
    }
    std::printf("qt_version %s\n", qVersion());
    std::fflush(stdout);
    bench::after(bench::kSettleMs, [&] {
      // Peak resident memory (VmHWM) is read once with only the menu up, then again after the tool
      // windows have had their own settle time.
      if (std::strcmp(mode, "memory") == 0) {
        bench::report("start_kb", bench::statusKb("VmHWM"));
        openTools(menu);
        bench::after(bench::kSettleMs, [] {
          bench::report("five_kb", bench::statusKb("VmHWM"));
          std::_Exit(0);
        });
        return;
      }
      // The countup builds only the first entry of kToolWindows, the dyno window, and shows it
      // alone with the menu hidden.
      QMainWindow* dyno = toolWindow(floor_bench::kToolWindows[0]);
      dyno->show();
      menu->hide();
      bench::after(bench::kSettleMs, [dyno] { countUp(dyno); });
    });
  });
  menu->show();
  return QApplication::exec();
}
