#include "milvane3-calc/offscreen.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

namespace milvane::cli {
namespace {

QtMessageHandler previousHandler = nullptr;

// On a machine without a desktop session the offscreen platform warns that
// XDG_RUNTIME_DIR is not set; a command-line program should not print that.
void quietStart(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) return;
  previousHandler(type, context, message);
}

int argc = 1;
char name[] = "milvane3-calc";
char* argv[] = {name, nullptr};

}  // namespace

OffscreenApplication::OffscreenApplication() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  previousHandler = qInstallMessageHandler(quietStart);
  application_ = std::make_unique<QGuiApplication>(argc, argv);
  qInstallMessageHandler(previousHandler);
}

OffscreenApplication::~OffscreenApplication() = default;

}  // namespace milvane::cli
