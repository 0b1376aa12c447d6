// Takes a picture of each of the six windows with a worked example in it,
// and of Milvane Logbook's windows with the guide's season and gearbox in
// them, for the README and the guide and for checking the windows in a
// light and a dark theme at several scales. Each picture shows the window as
// the desktop shows it, title bar and border included, so run it on a
// display with a window manager (scripts/screenshots uses Xvfb and openbox):
//   milvane3_screenshots <folder> [--dark]
// --dark sets a dark palette, as a dark desktop theme hands Qt one.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "milvane3/project.h"
#include "milvane3-logbook/document/log_document.h"
#include "milvane3-logbook/document/log_table.h"
#include "milvane3-logbook/main_window.h"
#include "milvane3-logbook/mapping_dialog.h"
#include "notation/number_locale.h"
#include "screenshooter/dark_palette.h"
#include "milvane3/shell/tool_window.h"
#include "formkit/qt/qt_toolkit.h"
#include "startup/program.h"
#include "tools/compression.h"
#include "tools/converters.h"
#include "tools/displacement.h"
#include "tools/dyno.h"

namespace {

namespace dyno = milvane::tools::dyno;
namespace rpm_to_mph = milvane::tools::rpm_to_mph;
namespace mph_to_rpm = milvane::tools::mph_to_rpm;
namespace displacement = milvane::tools::displacement;
namespace compression = milvane::tools::compression;
using milvane::shell::kMenuWindow;

struct Shot {
  std::string_view window;
  std::vector<std::pair<milvane::tools::Box, const char*>> texts;  // box, text typed
  std::string_view option;                                         // option chosen, or none
  std::string_view button;                                         // pressed afterwards, or none
};

const std::vector<Shot> kShots = {
    {kMenuWindow, {}, {}, {}},
    {dyno::kWindow,
     {{dyno::kCarWeight, "3000"},
      {dyno::kPassengerWeight, "200"},
      {dyno::kEt, "13.0"},
      {dyno::kSixtyFoot, "2.0"},
      {dyno::kMph, "105"}},
     {},
     "cmdrun"},
    {rpm_to_mph::kWindow,
     {{rpm_to_mph::kRpm, "5465"}, {rpm_to_mph::kTire, "26.6"}, {rpm_to_mph::kGear, "0.67"},
      {rpm_to_mph::kFinalDrive, "3.32"}},
     {},
     "cmdCalc"},
    {mph_to_rpm::kWindow,
     {{mph_to_rpm::kMph, "60"}, {mph_to_rpm::kTire, "26"}, {mph_to_rpm::kGear, "1"},
      {mph_to_rpm::kFinalDrive, "3.73"}},
     {},
     "cmdcalc"},
    {displacement::kWindow,
     {{displacement::kBore, "4"}, {displacement::kStroke, "3"}, {displacement::kCylinders, "8"}},
     displacement::kUnits.otherButton,
     "cmdcalc"},
    {compression::kWindow,
     {{compression::kBore, "100"}, {compression::kStroke, "90"}, {compression::kChamber, "50"},
      {compression::kGasket, "8"}, {compression::kDeck, "2"}},
     {},
     "cmdcalc"},
};

// Lets the window manager frame and draw the window: until its frame is
// known and stays put, at most two seconds.
void settle(QWidget* window) {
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
QPixmap picture(QWidget* window) {
  const QRect frame = window->frameGeometry();
  if (frame == window->geometry() || window->devicePixelRatioF() != 1.0) return window->grab();
  return window->screen()->grabWindow(0, frame.x() - window->screen()->geometry().x(),
                                      frame.y() - window->screen()->geometry().y(), frame.width(),
                                      frame.height());
}

// Shows the window in front, lets it settle and writes its picture as
// <name>.png into the folder; false when it cannot be written.
bool take(QWidget* window, const QDir& folder, const QString& name) {
  window->show();
  window->raise();
  window->activateWindow();
  settle(window);
  const QString file = folder.filePath(name + QStringLiteral(".png"));
  if (picture(window).save(file)) return true;
  std::fprintf(stderr, "could not write %s\n", qPrintable(file));
  return false;
}

// Milvane Logbook with the guide's season (the car is rear-wheel drive,
// given for every run in the Columns and Notation dialog, which is taken
// as it opens), and its gear chart window with the guide's gearbox.
int takeLogbook(const QDir& folder) {
  int failures = 0;
  milvane::logbook::MainWindow logbook(milvane::notation::numberLocale(QLocale::c()));
  logbook.answerMappingWith([&](milvane::logbook::MappingDialog& dialog) {
    const int everyRun = dialog.columnOf("drive").count() - 1;
    dialog.columnOf("drive").setCurrentIndex(everyRun);
    dialog.valueOf("drive").setText(QStringLiteral("rear"));
    if (!take(&dialog, folder, QStringLiteral("logbook-mapping"))) ++failures;
    dialog.hide();
    return std::optional(dialog.settings());
  });
  if (!logbook.open(QStringLiteral(MILVANE_SEASON))) {
    std::fputs("could not open the season's log " MILVANE_SEASON "\n", stderr);
    return failures + 1;
  }
  // Wide enough for every column, the message's too.
  QTableView& table = logbook.table();
  logbook.resize(table.horizontalHeader()->length() + table.verticalHeader()->width() + 2 * table.frameWidth() +
                     table.verticalScrollBar()->sizeHint().width(),
                 logbook.height());
  if (!take(&logbook, folder, QStringLiteral("logbook"))) ++failures;

  // The questions a save asks: whether the logbook's columns go into the
  // log, and what to do about a log that changed on disk. Each is taken as
  // it opens and cancelled, which leaves the log and its file as they were.
  const QString copy = QDir(QDir::tempPath()).filePath(QStringLiteral("milvane3-screenshots-season.csv"));
  QFile::remove(copy);
  QFile::copy(QStringLiteral(MILVANE_SEASON), copy);
  QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const auto takeQuestion = [&](const QString& name) {
    QTimer::singleShot(300, [&, name] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !take(box, folder, name)) ++failures;
      if (box != nullptr) box->button(QMessageBox::Cancel)->click();
    });
  };
  if (logbook.open(copy)) {
    logbook.model().setData(logbook.model().index(0, 9), QStringLiteral("first pass, new plugs"), Qt::EditRole);
    takeQuestion(QStringLiteral("logbook-add-columns"));
    logbook.save();
    QFile file(copy);
    if (file.open(QIODevice::Append)) file.write("2026-09-05,Cordova,3150,185,12.80,1.86,109.0,70,29.80,\n");
    file.close();
    takeQuestion(QStringLiteral("logbook-changed-on-disk"));
    logbook.save();
    logbook.document().undoStack().setClean();
  } else {
    ++failures;
  }
  // The logbook leaves the copy before it goes, so that no question about a
  // log removed on disk opens later over the next picture.
  logbook.open(QStringLiteral(MILVANE_SEASON));
  QFile::remove(copy);

  logbook.showGearChart();
  QWidget* gears = logbook.findChild<QWidget*>(QStringLiteral("gearpage"));
  const std::pair<const char*, const char*> entries[] = {
      {"txttire", "26"},     {"txtfinal", "3.89"}, {"txtgear1", "3.45"}, {"txtgear2", "1.94"},
      {"txtgear3", "1.29"},  {"txtgear4", "0.97"}, {"txtgear5", "0.76"}, {"txtshift", "6500"},
      {"txtredline", "7000"},
  };
  for (const auto& [box, text] : entries)
    gears->findChild<QLineEdit*>(QString::fromLatin1(box))->setText(QString::fromLatin1(text));
  // The page's own window, with its title bar.
  if (!take(gears->window(), folder, QStringLiteral("logbook-gears"))) ++failures;
  gears->window()->close();
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  // Started as milvane3 starts: every window, the logbook's too, has its icon.
  if (!milvane::startup::beforeApplication(milvane::startup::kMilvane3)) return 1;
  QApplication application(argc, argv);
  milvane::startup::afterApplication(milvane::startup::kMilvane3);
  const bool dark = argc == 3 && std::strcmp(argv[2], "--dark") == 0;
  if (argc != 2 && !dark) {
    std::fputs("usage: milvane3_screenshots <folder> [--dark]\n", stderr);
    return 2;
  }
  if (dark) QApplication::setPalette(milvane::tools::darkPalette());
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  milvane::formkit::QtToolkit toolkit(application);
  toolkit.answerMessageBox = [](QMessageBox& box) {
    std::fprintf(stderr, "unexpected message: %s\n", qPrintable(box.text()));
  };
  toolkit.start(milvane::project::projectRecord());

  int failures = 0;
  for (const Shot& shot : kShots) {
    toolkit.show(shot.window);
    QMainWindow* window = toolkit.widget(shot.window);
    for (const auto& [box, text] : shot.texts)
      window->findChild<QLineEdit*>(QString::fromUtf8(box.name))->setText(QString::fromLatin1(text));
    if (!shot.option.empty()) window->findChild<QRadioButton*>(QString::fromUtf8(shot.option))->setChecked(true);
    if (!shot.button.empty()) window->findChild<QPushButton*>(QString::fromUtf8(shot.button))->click();
    window->raise();
    window->activateWindow();
    settle(window);
    const QString file = folder.filePath(QString::fromUtf8(shot.window) + QStringLiteral(".png"));
    if (!picture(window).save(file)) {
      std::fprintf(stderr, "could not write %s\n", qPrintable(file));
      ++failures;
    }
    // One window at a time, so that none covers the next one's picture.
    if (shot.window != kMenuWindow) toolkit.unload(*toolkit.loadedWindow(shot.window));
  }
  toolkit.end();
  failures += takeLogbook(folder);
  return failures == 0 ? 0 : 1;
}
