#include "formkit/qt/caption_font.h"

#include "formkit/qt/classic_frame.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace milvane::formkit {
namespace {

// The toolkit's default font, for windows that name none: MS Sans Serif 8.25.
constexpr float kDefaultPoints = 8.25f;
// No caption is made smaller than this to fit its control.
constexpr float kSmallestPoints = 5.0f;

// The rectangle the style leaves for a caption inside its control.
QRect captionArea(QWidget& w) {
  QStyle* style = w.style();
  if (auto* b = qobject_cast<QAbstractButton*>(&w)) {
    QStyleOptionButton option;
    option.initFrom(b);
    option.rect = b->rect();
    const bool radio = qobject_cast<QRadioButton*>(&w) != nullptr;
    return style->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents,
                                 &option, &w);
  }
  if (qobject_cast<QGroupBox*>(&w)) {
    constexpr int inset = ClassicFrameStyle::kTitleIndent + ClassicFrameStyle::kTitlePadding;
    return w.rect().adjusted(inset, 0, -inset, 0);
  }
  return w.contentsRect();
}

// Whether the caption, laid out in the widget's font with word wrap for
// labels, fits the widget's rectangle.
bool captionFits(QWidget& w, const QString& caption, const QFont& font) {
  const QFontMetrics metrics(font);
  const QSize avail = captionArea(w).size();
  if (qobject_cast<QLabel*>(&w)) {
    const QRect r = metrics.boundingRect(QRect(0, 0, avail.width(), 100000),
                                         Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, caption);
    return r.width() <= avail.width() && r.height() <= avail.height();
  }
  // The rectangle the glyphs cover, which the last one's overhang can make
  // a pixel or two wider than the advance.
  const QRect r = metrics.boundingRect(QRect(QPoint(0, 0), avail), Qt::AlignCenter | Qt::TextShowMnemonic, caption);
  const bool heightFits = qobject_cast<QGroupBox*>(&w) ? true : metrics.height() <= avail.height();
  return r.width() <= avail.width() && heightFits;
}

}  // namespace

QString captionFamily(const QStringList& installed) {
  for (const QString& family : {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")})
    if (installed.contains(family, Qt::CaseInsensitive)) return family;
  return QStringLiteral("Sans Serif");
}

QFont captionFont(Font font, Font windowFont, const QString& family) {
  if (font.points == 0) font = windowFont;
  QFont f(family);
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(font.points == 0 ? kDefaultPoints : font.points);
  f.setBold(font.style != FontStyle::Regular);
  f.setItalic(font.style == FontStyle::BoldItalic);
  return f;
}

void fitCaption(QWidget& widget, const QString& caption, QFont font) {
  while (!caption.trimmed().isEmpty() && !captionFits(widget, caption, font) &&
         font.pointSizeF() > kSmallestPoints)
    font.setPointSizeF(font.pointSizeF() - 0.25);
  widget.setFont(font);
}

}  // namespace milvane::formkit
