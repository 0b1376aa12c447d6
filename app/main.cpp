// milvane3: start-up. The toolkit loads the menu window and runs until the
// application ends; there is no command line and no configuration.

#include <QApplication>
#include <cstdio>

#include "app/project.h"
#include "toolkit/qt/qt_toolkit.h"

namespace {

// Every window places itself on the screen as it loads, which a Wayland
// client cannot do: the compositor places its windows. In a Wayland session
// that also offers X (XWayland, DISPLAY set), the program therefore runs as
// an X client, unless the user has chosen a platform; Qt 6.4 with its
// Wayland plugin installed (qt6-wayland) would otherwise pick Wayland once
// WAYLAND_DISPLAY is set. Should the X display not answer, Qt falls back to
// Wayland. With Wayland alone the program runs on it and the compositor
// places the windows.
void choosePlatform() {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
  if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    std::fputs("milvane3: no display to show its windows on (DISPLAY is not set); "
               "start it from a desktop session, or under Xvfb with xvfb-run.\n",
               stderr);
    return 1;
  }
  choosePlatform();
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("milvane3"));
  QApplication::setOrganizationName(QStringLiteral("Wendral Tuning"));
  QApplication::setApplicationVersion(QStringLiteral(MILVANE_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("com.wendraltuning.milvane3"));
  QApplication::setWindowIcon(milvane::toolkit::windowIcon());

  milvane::toolkit::QtToolkit toolkit(application);
  return toolkit.run(milvane::app::projectRecord());
}
