// milvane3: start-up. The toolkit loads the menu window and runs until the
// application ends; there is no command line and no configuration.

#include <QApplication>
#include <QIcon>
#include <cstdio>

#include "app/project.h"
#include "toolkit/qt/qt_toolkit.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    std::fputs("milvane3: no display to show its windows on (DISPLAY is not set); "
               "start it from a desktop session, or under Xvfb with xvfb-run.\n",
               stderr);
    return 1;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("milvane3"));
  QApplication::setOrganizationName(QStringLiteral("Wendral Tuning"));
  QApplication::setApplicationVersion(QStringLiteral(MILVANE_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("com.wendraltuning.milvane3"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/milvane3.svg")));

  milvane::toolkit::QtToolkit toolkit(application);
  return toolkit.run(milvane::app::projectRecord());
}
