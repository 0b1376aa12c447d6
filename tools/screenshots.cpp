// Takes a picture of each of the six windows with a worked example in it, for
// the README. Run under a display (scripts/screenshots uses Xvfb):
//   milvane3_screenshots <folder>

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>
#include <utility>
#include <vector>

#include "app/project.h"
#include "toolkit/qt/qt_toolkit.h"

namespace {

// One picture: the window, texts typed into QLineEdits, an optional radio button and an optional
// button, each found by the objectName the toolkit gives its control.
struct Shot {
  const char* window;
  std::vector<std::pair<const char*, const char*>> texts;  // box, text typed
  const char* option;                                     // option chosen, or nullptr
  const char* button;                                     // pressed afterwards, or nullptr
};

// Only frmdisplace picks an option, inches; the other windows keep the option they open with.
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

}  // namespace

int main(int argc, char** argv) {
  // QApplication is made first because it removes the Qt options it recognizes from argc and argv,
  // so arguments such as -platform do not count against the one folder argument.
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fputs("usage: milvane3_screenshots <folder>\n", stderr);
    return 2;
  }
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/milvane3.svg")));
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  milvane::toolkit::QtToolkit toolkit(application);
  // Any message box is reported but not counted as a failure; the toolkit accepts it afterwards,
  // so the run never waits on a dialog.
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
    // Lets the click's results and layout be painted before grab copies the window.
    QApplication::processEvents();
    const QString file = folder.filePath(QString::fromLatin1(shot.window) + QStringLiteral(".png"));
    // QPixmap::save picks PNG from the file suffix and returns false when the file cannot be
    // written.
    if (!window->grab().save(file)) {
      std::fprintf(stderr, "could not write %s\n", qPrintable(file));
      ++failures;
    }
  }
  toolkit.end();
  // Exit status is 1 if any picture failed, and 2 for bad usage.
  return failures == 0 ? 0 : 1;
}
