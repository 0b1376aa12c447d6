#pragma once
// The pictures of image controls: a definition names a drawing of the
// program, ":/pictures/<name>.svg" among its resources, or "white" for a
// white rectangle.

#include <QLabel>
#include <QSize>

#include <string_view>

class QPaintEvent;

namespace milvane::formkit {

// An image control, its picture filling it. The picture is drawn for the
// device pixel ratio of the screen the window is on, and drawn again when
// the window moves to a screen of another ratio, so it stays crisp at every
// scale. The name must outlive the control (a definition's does).
class PictureLabel : public QLabel {
 public:
  PictureLabel(std::string_view picture, QSize size, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string_view picture_;
  QSize size_;
};

}  // namespace milvane::formkit
