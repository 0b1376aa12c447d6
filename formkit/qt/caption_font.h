#pragma once
// The fonts captions are drawn in. MS Sans Serif becomes a sans-serif of
// the same widths where one is installed (Liberation Sans or Arimo), else
// the desktop's sans-serif, at the same point size, made a little smaller
// only where a caption would otherwise be clipped.

#include <QFont>
#include <QString>
#include <QStringList>

#include "formkit/definition.h"

class QWidget;

namespace milvane::formkit {

// The face that stands in for MS Sans Serif, given the installed families:
// Liberation Sans or else Arimo (both have the widths of the classic Windows
// sans-serif, so captions fit where they were designed to), else the
// desktop's sans-serif ("Sans Serif").
QString captionFamily(const QStringList& installed);

// A control's font in that face: its own, else its window's, else the
// toolkit's default for windows that name none, MS Sans Serif 8.25.
QFont captionFont(Font font, Font windowFont, const QString& family);

// Gives the widget the font, made smaller a quarter point at a time (down to
// 5 points) until the caption fits the part of the widget its style leaves
// for a caption: laid out with word wrap in a label, on one line elsewhere.
void fitCaption(QWidget& widget, const QString& caption, QFont font);

}  // namespace milvane::formkit
