#pragma once
// Frames drawn the classic way, whatever the desktop's style: an etched
// border whose top line runs through the middle of the title and is broken
// where the title stands. Many styles (Fusion and Breeze among them) draw
// the title above the border instead, which puts the border line where a
// classic frame has its first row of controls. Only the frame's own
// geometry and drawing change; everything else is the base style's.

#include <QProxyStyle>

namespace milvane::formkit {

class ClassicFrameStyle : public QProxyStyle {
 public:
  // The title starts this far in from the frame's left edge, and keeps this
  // much blank on either side, in device-independent pixels.
  static constexpr int kTitleIndent = 6;
  static constexpr int kTitlePadding = 2;
  // The etched border: a shadow line and a light line inside it.
  static constexpr int kBorder = 2;

  // Takes ownership of the base style.
  explicit ClassicFrameStyle(QStyle* base);

  // For CC_GroupBox: SC_GroupBoxLabel is the title with its padding, at the
  // top left; SC_GroupBoxFrame starts at the height of the title's middle
  // (at the top edge when there is no title); SC_GroupBoxContents lies
  // inside the border and below the title: controls placed there keep
  // clear of both.
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;
};

}  // namespace milvane::formkit
