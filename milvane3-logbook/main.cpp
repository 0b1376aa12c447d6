// milvane3-logbook: a season's drag-strip runs with their horsepower.
// With a file argument it opens that log; without, an empty log ready for
// the first run.

#include <QApplication>
#include <QSettings>
#include <QLocale>
#include <QStringList>

#include "milvane3-logbook/main_window.h"
#include "notation/number_locale.h"
#include "startup/program.h"

int main(int argc, char** argv) {
  // X or Wayland, chosen as for the tool windows.
  if (!milvane::startup::beforeApplication(milvane::startup::kLogbook)) return 1;
  QApplication application(argc, argv);
  milvane::startup::afterApplication(milvane::startup::kLogbook);

  QSettings settings;  // the organization's and the program's name
  milvane::logbook::MainWindow window(milvane::notation::numberLocale(QLocale()), &settings);
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) window.open(arguments.at(1));
  window.show();
  return QApplication::exec();
}
