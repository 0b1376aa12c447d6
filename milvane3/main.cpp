// milvane3: start-up. The toolkit loads the menu window and runs until the
// application ends; there is no command line and no configuration.

#include <QApplication>

#include "milvane3/project.h"
#include "notation/character_type.h"
#include "formkit/qt/platform.h"
#include "formkit/qt/qt_toolkit.h"

int main(int argc, char** argv) {
  // X or Wayland, as the session suits the windows that place themselves.
  if (!milvane::formkit::chooseDisplay("milvane3")) return 1;
  milvane::notation::useUtf8CharacterType();
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("milvane3"));
  QApplication::setOrganizationName(QStringLiteral("Wendral Tuning"));
  QApplication::setApplicationVersion(QStringLiteral(MILVANE_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("com.wendraltuning.milvane3"));
  QApplication::setWindowIcon(milvane::formkit::windowIcon());

  milvane::formkit::QtToolkit toolkit(application);
  return toolkit.run(milvane::project::projectRecord());
}
