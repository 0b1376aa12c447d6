// Takes a picture of each of the six windows with a worked example in it, for
// the README and for checking the windows in a light and a dark theme at
// several scales. Each picture shows the window as the desktop shows it,
// title bar and border included, so run it on a display with a window
// manager (scripts/screenshots uses Xvfb and openbox):
//   milvane3_screenshots <folder> [--dark]
// --dark sets a dark palette, as a dark desktop theme hands Qt one.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "app/project.h"
#include "toolkit/qt/qt_toolkit.h"
#include "screenshooter/dark_palette.h"

namespace {

struct Shot {
  const char* window;
  std::vector<std::pair<const char*, const char*>> texts;  // box, text typed
  const char* option;                                     // option chosen, or nullptr
  const char* button;                                     // pressed afterwards, or nullptr
};

const std::vector<Shot> kShots = {
    {"frmchoice", {}, nullptr, nullptr},
    {"frmdyno",
     {{"txtcarwt", "3000"}, {"txtpasswt", "200"}, {"txtet", "13.0"}, {"txt60ft", "2.0"}, {"txtmph", "105"}},
     nullptr, "cmdrun"},
    {"frmtrans", {{"txtrpm1", "5465"}, {"txttire1", "26.6"}, {"txtgear1", "0.67"}, {"txtrp1", "3.32"}}, nullptr,
     "cmdCalc"},
    {"frmtrn2", {{"txtmph", "60"}, {"txttire", "26"}, {"txtgear", "1"}, {"txtrp", "3.73"}}, nullptr, "cmdcalc"},
    {"frmdisplace", {{"txtbore", "4"}, {"txtstroke", "3"}, {"txtcyls", "8"}}, "optin", "cmdcalc"},
    {"frmcr", {{"txtbore1", "100"}, {"txtstroke1", "90"}, {"txtccv", "50"}, {"txthgv", "8"}, {"txtdhv", "2"}}, nullptr,
     "cmdcalc"},
};

// Lets the window manager frame and draw the window: until its frame is
// known and stays put, at most two seconds.
void settle(QMainWindow* window) {
  QElapsedTimer timer;
  timer.start();
  QRect last;
  int steady = 0;
  while (timer.elapsed() < 2000 && steady < 5) {
    QApplication::processEvents();
    QThread::msleep(20);
    const QRect frame = window->frameGeometry();
    steady = (frame == last && frame != window->geometry()) ? steady + 1 : 0;
    last = frame;
  }
}

// The window as the screen shows it, frame included; the window alone where
// no window manager framed it, or where the desktop is scaled: the window
// manager draws its frame in device pixels, whose one-pixel borders have no
// exact place in device-independent ones.
QPixmap picture(QMainWindow* window) {
  const QRect frame = window->frameGeometry();
  if (frame == window->geometry() || window->devicePixelRatioF() != 1.0) return window->grab();
  return window->screen()->grabWindow(0, frame.x() - window->screen()->geometry().x(),
                                      frame.y() - window->screen()->geometry().y(), frame.width(),
                                      frame.height());
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const bool dark = argc == 3 && std::strcmp(argv[2], "--dark") == 0;
  if (argc != 2 && !dark) {
    std::fputs("usage: milvane3_screenshots <folder> [--dark]\n", stderr);
    return 2;
  }
  QApplication::setWindowIcon(milvane::toolkit::windowIcon());
  if (dark) QApplication::setPalette(milvane::tools::darkPalette());
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  milvane::toolkit::QtToolkit toolkit(application);
  toolkit.answerMessageBox = [](QMessageBox& box) {
    std::fprintf(stderr, "unexpected message: %s\n", qPrintable(box.text()));
  };
  toolkit.start(milvane::app::projectRecord());

  int failures = 0;
  for (const Shot& shot : kShots) {
    toolkit.show(shot.window);
    QMainWindow* window = toolkit.widget(shot.window);
    for (const auto& [box, text] : shot.texts)
      window->findChild<QLineEdit*>(QString::fromLatin1(box))->setText(QString::fromLatin1(text));
    if (shot.option) window->findChild<QRadioButton*>(QString::fromLatin1(shot.option))->setChecked(true);
    if (shot.button) window->findChild<QPushButton*>(QString::fromLatin1(shot.button))->click();
    window->raise();
    window->activateWindow();
    settle(window);
    const QString file = folder.filePath(QString::fromLatin1(shot.window) + QStringLiteral(".png"));
    if (!picture(window).save(file)) {
      std::fprintf(stderr, "could not write %s\n", qPrintable(file));
      ++failures;
    }
    // One window at a time, so that none covers the next one's picture.
    if (std::strcmp(shot.window, "frmchoice") != 0) toolkit.unload(*toolkit.loadedWindow(shot.window));
  }
  toolkit.end();
  return failures == 0 ? 0 : 1;
}
