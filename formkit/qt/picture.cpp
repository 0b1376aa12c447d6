/*
 * Draws a picture into a pixmap of the control's logical size times the device pixel ratio: a
 * named SVG resource, or a plain white fill for "white". The label scales it to fill itself, and
 * it is drawn again before a paint whose ratio differs from the pixmap's.
 */
#include "formkit/qt/picture.h"

#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QSvgRenderer>

namespace milvane::formkit {
namespace {

QPixmap picture(std::string_view name, QSize size, qreal ratio) {
  // At ratio 1.5, a 40×30 picture gets a 60×45 pixmap; setting the ratio makes Qt show it at 40×30
  // logical pixels.
  QPixmap pixmap(size * ratio);
  pixmap.setDevicePixelRatio(ratio);
  if (name == "white") {
    pixmap.fill(Qt::white);
    return pixmap;
  }
  pixmap.fill(Qt::transparent);
  QSvgRenderer svg(QStringLiteral(":/pictures/%1.svg").arg(QString::fromUtf8(name)));
  QPainter painter(&pixmap);
  svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return pixmap;
}

}  // namespace

PictureLabel::PictureLabel(std::string_view picture, QSize size, QWidget* parent)
    : QLabel(parent), picture_(picture), size_(size) {
  setScaledContents(true);
  setPixmap(formkit::picture(picture_, size_, devicePixelRatioF()));
}

void PictureLabel::paintEvent(QPaintEvent* event) {
  // A fuzzy compare, since the ratios are floating point; a redraw happens only on a real change
  // of screen scale.
  if (!qFuzzyCompare(pixmap().devicePixelRatio(), devicePixelRatioF()))
    setPixmap(formkit::picture(picture_, size_, devicePixelRatioF()));
  QLabel::paintEvent(event);
}

}  // namespace milvane::formkit
