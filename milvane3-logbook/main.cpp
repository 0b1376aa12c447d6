// milvane3-logbook: a season's drag-strip runs with their horsepower.
// With a file argument it opens that log; without, an empty log ready for
// the first run.

#include <QApplication>
#include <QSettings>
#include <QLocale>
#include <QStringList>

#include "milvane3-logbook/main_window.h"
#include "notation/character_type.h"
#include "notation/number_locale.h"
#include "formkit/qt/platform.h"
#include "formkit/qt/qt_toolkit.h"

int main(int argc, char** argv) {
  // X or Wayland, chosen as for the tool windows.
  if (!milvane::formkit::chooseDisplay("milvane3-logbook")) return 1;
  milvane::notation::useUtf8CharacterType();
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("milvane3-logbook"));
  QApplication::setOrganizationName(QStringLiteral("Wendral Tuning"));
  QApplication::setApplicationVersion(QStringLiteral(MILVANE_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("com.wendraltuning.milvane3.logbook"));
  QApplication::setWindowIcon(milvane::formkit::drawnIcon(QStringLiteral(":/logbook/milvane3-logbook.svg")));

  QSettings settings;  // the organization's and the program's name
  milvane::logbook::MainWindow window(milvane::notation::numberLocale(QLocale()), &settings);
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) window.open(arguments.at(1));
  window.show();
  return QApplication::exec();
}
