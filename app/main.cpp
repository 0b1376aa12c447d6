// milvane3: start-up. The toolkit loads the menu window and runs until the
// application ends; there is no command line and no configuration.

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/project.h"
#include "notation/character_type.h"
#include "toolkit/qt/platform.h"
#include "toolkit/qt/qt_toolkit.h"

namespace {

std::string_view variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

// X or Wayland, as the session suits the windows that place themselves
// (toolkit/qt/platform.h); set before Qt reads it.
void choosePlatform() {
  const std::string_view platform = milvane::toolkit::platformFor({
      .chosenPlatform = variable("QT_QPA_PLATFORM"),
      .waylandDisplay = variable("WAYLAND_DISPLAY"),
      .display = variable("DISPLAY"),
      .currentDesktop = variable("XDG_CURRENT_DESKTOP"),
  });
  if (!platform.empty())
    qputenv("QT_QPA_PLATFORM", QByteArray(platform.data(), static_cast<qsizetype>(platform.size())));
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
  milvane::notation::useUtf8CharacterType();
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("milvane3"));
  QApplication::setOrganizationName(QStringLiteral("Wendral Tuning"));
  QApplication::setApplicationVersion(QStringLiteral(MILVANE_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("com.wendraltuning.milvane3"));
  QApplication::setWindowIcon(milvane::toolkit::windowIcon());

  milvane::toolkit::QtToolkit toolkit(application);
  return toolkit.run(milvane::app::projectRecord());
}
