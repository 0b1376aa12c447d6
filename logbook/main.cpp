// milvane3-logbook: a season's drag-strip runs with their horsepower.
// With a file argument it opens that log; without, an empty log ready for
// the first run.

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSettings>
#include <QSvgRenderer>
#include <QLocale>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "logbook/main_window.h"
#include "notation/character_type.h"
#include "notation/number_locale.h"
#include "toolkit/qt/platform.h"

namespace {

std::string_view variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

// The logbook's icon, drawn from its SVG by QtSvg itself, so that no icon
// engine plugin is needed.
QIcon windowIcon() {
  QIcon icon;
  QSvgRenderer drawing(QStringLiteral(":/logbook/milvane3-logbook.svg"));
  for (int size : {16, 32, 48, 64, 128}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    drawing.render(&painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    std::fputs("milvane3-logbook: no display to show its window on (DISPLAY is not set); "
               "start it from a desktop session, or under Xvfb with xvfb-run.\n",
               stderr);
    return 1;
  }
  // X or Wayland, chosen as for the tool windows.
  const std::string_view platform = milvane::toolkit::platformFor({
      .chosenPlatform = variable("QT_QPA_PLATFORM"),
      .waylandDisplay = variable("WAYLAND_DISPLAY"),
      .display = variable("DISPLAY"),
      .currentDesktop = variable("XDG_CURRENT_DESKTOP"),
  });
  if (!platform.empty())
    qputenv("QT_QPA_PLATFORM", QByteArray(platform.data(), static_cast<qsizetype>(platform.size())));
  milvane::notation::useUtf8CharacterType();
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("milvane3-logbook"));
  QApplication::setOrganizationName(QStringLiteral("Wendral Tuning"));
  QApplication::setApplicationVersion(QStringLiteral(MILVANE_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("com.wendraltuning.milvane3.logbook"));
  QApplication::setWindowIcon(windowIcon());

  QSettings settings;  // the organization's and the program's name
  milvane::logbook::MainWindow window(milvane::notation::numberLocale(QLocale()), &settings);
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) window.open(arguments.at(1));
  window.show();
  return QApplication::exec();
}
