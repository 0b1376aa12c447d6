#include "formkit/qt/classic_frame.h"

#include <QPainter>
#include <QStyleOptionGroupBox>
#include <algorithm>

namespace milvane::formkit {
namespace {

QRect titleRect(const QStyleOptionGroupBox& box) {
  if (box.text.isEmpty()) return {};
  const QRect& r = box.rect;
  const int text = box.fontMetrics.size(Qt::TextShowMnemonic, box.text).width();
  const int width = std::min(text + 2 * ClassicFrameStyle::kTitlePadding,
                             r.width() - 2 * ClassicFrameStyle::kTitleIndent);
  // One pixel more than the font's height holds the text wherever its
  // fractional height falls on the pixel grid.
  return {r.left() + ClassicFrameStyle::kTitleIndent, r.top(), std::max(width, 0), box.fontMetrics.height() + 1};
}

QRect borderRect(const QStyleOptionGroupBox& box) {
  if (box.text.isEmpty()) return box.rect;
  return box.rect.adjusted(0, box.fontMetrics.height() / 2, 0, 0);
}

// The outline of a rectangle, `thickness` device pixels wide.
void outline(QPainter* p, const QRect& r, int thickness, const QColor& colour) {
  p->fillRect(QRect(r.left(), r.top(), r.width(), thickness), colour);
  p->fillRect(QRect(r.left(), r.bottom() - thickness + 1, r.width(), thickness), colour);
  p->fillRect(QRect(r.left(), r.top(), thickness, r.height()), colour);
  p->fillRect(QRect(r.right() - thickness + 1, r.top(), thickness, r.height()), colour);
}

// An etched border: a shadow outline and, one line further in and down,
// a light one, both in shades of the background the frame stands on. It is
// drawn on whole device pixels, each line as thick as the whole part of the
// scale, so that it stays sharp at fractional scales such as 1.25 and 1.5.
void drawEtched(QPainter* p, const QRect& logical, const QColor& background) {
  const QTransform device = p->deviceTransform();
  const QRectF d = device.mapRect(QRectF(logical));
  const QRect r(QPoint(qRound(d.left()), qRound(d.top())), QPoint(qRound(d.right()) - 1, qRound(d.bottom()) - 1));
  const int t = std::max(1, static_cast<int>(device.m11()));
  p->save();
  // From here on, coordinates are device pixels.
  p->setWorldTransform(device.inverted() * p->worldTransform());
  const QRect inner = r.adjusted(0, 0, -t, -t);
  outline(p, inner.translated(t, t), t, background.lighter(150));
  outline(p, inner, t, background.darker(150));
  p->restore();
}

}  // namespace

ClassicFrameStyle::ClassicFrameStyle(QStyle* base) : QProxyStyle(base) {}

QRect ClassicFrameStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                        SubControl sub, const QWidget* widget) const {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control != CC_GroupBox || box == nullptr) return QProxyStyle::subControlRect(control, option, sub, widget);
  switch (sub) {
    case SC_GroupBoxLabel:
      return titleRect(*box);
    case SC_GroupBoxFrame:
      return borderRect(*box);
    case SC_GroupBoxContents: {
      QRect inside = borderRect(*box).adjusted(kBorder, kBorder, -kBorder, -kBorder);
      const QRect title = titleRect(*box);
      if (title.isValid()) inside.setTop(std::max(inside.top(), title.bottom() + 1));
      return inside;
    }
    default:
      return QProxyStyle::subControlRect(control, option, sub, widget);
  }
}

void ClassicFrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                           QPainter* painter, const QWidget* widget) const {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control != CC_GroupBox || box == nullptr) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  const QRect title = titleRect(*box);
  painter->save();
  // The border is broken where the title stands.
  QRegion around(box->rect);
  if (title.isValid()) around -= title;
  painter->setClipRegion(around);
  drawEtched(painter, borderRect(*box), box->palette.color(QPalette::Window));
  painter->restore();
  if (!title.isValid()) return;
  int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
  if (!styleHint(SH_UnderlineShortcut, option, widget)) flags |= Qt::TextHideMnemonic;
  drawItemText(painter, title.adjusted(kTitlePadding, 0, -kTitlePadding, 0), flags, box->palette,
               box->state & State_Enabled, box->text, QPalette::WindowText);
}

}  // namespace milvane::formkit
