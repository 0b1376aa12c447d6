#include "startup/program.h"

#include "startup/character_type.h"
#include "startup/platform.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QSvgRenderer>

#ifndef MILVANE_VERSION
#error "MILVANE_VERSION must be defined by the build"
#endif

namespace milvane::startup {
namespace {

// An icon drawn from SVG by QtSvg itself, so that no icon engine plugin is
// needed: the small drawing at 16 pixels where one is given, the drawing
// at that and every larger size.
QIcon drawnIcon(const QString& drawing, const QString& small) {
  QIcon icon;
  const auto add = [&icon](const QString& svgFile, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer svg(svgFile);
    QPainter painter(&pixmap);
    svg.render(&painter);
    painter.end();
    icon.addPixmap(pixmap);
  };
  add(small.isEmpty() ? drawing : small, 16);
  for (int size : {32, 48, 64, 128, 256}) add(drawing, size);
  return icon;
}

}  // namespace

std::string_view version() { return MILVANE_VERSION; }

bool beforeApplication(const Program& program) {
  if (!chooseDisplay(program.name)) return false;
  useUtf8CharacterType();
  return true;
}

void afterApplication(const Program& program) {
  QGuiApplication::setApplicationName(QString::fromUtf8(program.name));
  QGuiApplication::setOrganizationName(QStringLiteral("Wendral Tuning"));
  QGuiApplication::setApplicationVersion(QString::fromUtf8(version()));
  QGuiApplication::setDesktopFileName(QString::fromUtf8(program.desktopId));
  QGuiApplication::setWindowIcon(drawnIcon(QString::fromUtf8(program.icon), QString::fromUtf8(program.smallIcon)));
}

}  // namespace milvane::startup
