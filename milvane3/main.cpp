// milvane3: start-up. The toolkit loads the menu window and runs until the
// application ends; there is no command line and no configuration.

#include <QApplication>

#include "milvane3/project.h"
#include "formkit/qt/qt_toolkit.h"
#include "startup/program.h"

int main(int argc, char** argv) {
  // X or Wayland, as the session suits the windows that place themselves.
  if (!milvane::startup::beforeApplication(milvane::startup::kMilvane3)) return 1;
  QApplication application(argc, argv);
  milvane::startup::afterApplication(milvane::startup::kMilvane3);

  milvane::formkit::QtToolkit toolkit(application);
  return toolkit.run(milvane::project::projectRecord());
}
