// The layout of every window through the real Qt widgets, offscreen, at the
// scale the test runs with (ctest runs it at 1 and, with QT_SCALE_FACTOR=2,
// at 2): every control where its definition puts it, every caption laid out
// in its font within its control and clear of the neighbours it overlaps,
// and the pictures drawn for the device pixel ratio.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include "milvane3/project.h"
#include "formkit/qt/caption_font.h"
#include "formkit/qt/qt_toolkit.h"
#include "qt_support.h"

namespace milvane {
namespace {

using formkit::ControlDef;
using formkit::ControlKind;
using formkit::Form;
using formkit::QtToolkit;
using formkit::WindowDef;

std::string str(const QRect& r) {
  return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Where the caption of a control is drawn, and the area its control leaves
// for it, both in the control's coordinates. The caption is laid out by a
// painter on an image of the window's device pixel ratio, with the flags
// the control draws it with.
struct Caption {
  QRect drawn;
  QRect area;
};

QRect drawnText(QWidget* w, const QRect& area, int flags, const QString& text) {
  QImage image(1, 1, QImage::Format_ARGB32);
  image.setDevicePixelRatio(w->devicePixelRatioF());
  QPainter painter(&image);
  painter.setFont(w->font());
  return painter.boundingRect(area, flags, text);
}

Caption caption(QWidget* w) {
  QStyle* style = w->style();
  if (auto* l = qobject_cast<QLabel*>(w)) {
    const QRect area = l->contentsRect();
    const int flags = static_cast<int>(l->alignment()) | Qt::TextWordWrap |
                      (l->buddy() != nullptr ? Qt::TextShowMnemonic : 0);
    return {drawnText(w, area, flags, l->text()), area};
  }
  if (auto* b = qobject_cast<QPushButton*>(w)) {
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    const QRect area = style->subElementRect(QStyle::SE_PushButtonContents, &option, w);
    return {drawnText(w, area, Qt::AlignCenter | Qt::TextShowMnemonic, b->text()), area};
  }
  if (auto* r = qobject_cast<QRadioButton*>(w)) {
    QStyleOptionButton option;
    option.initFrom(r);
    option.text = r->text();
    const QRect area = style->subElementRect(QStyle::SE_RadioButtonContents, &option, w);
    return {drawnText(w, area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, r->text()), area};
  }
  auto* g = qobject_cast<QGroupBox*>(w);
  QStyleOptionGroupBox option;
  option.initFrom(g);
  option.text = g->title();
  option.lineWidth = 1;
  option.midLineWidth = 0;
  option.textAlignment = g->alignment();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  const QRect label = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
  return {drawnText(w, label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, g->title()), g->rect()};
}

bool windowed(ControlKind kind) { return kind != ControlKind::Label && kind != ControlKind::Image; }

class EveryWindowLaysOut : public testing::TestWithParam<Form> {
 protected:
  void SetUp() override {
    tk.answerMessageBox = [](QMessageBox&) { ADD_FAILURE() << "unexpected message box"; };
    tk.start(project::projectRecord());
  }
  void TearDown() override {
    if (!tk.ended()) tk.end();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QMainWindow* shown(std::string_view name) {
    tk.show(name);
    QMainWindow* w = tk.widget(name);
    if (w != nullptr) QApplication::processEvents();
    return w;
  }
  QtToolkit tk{*qApp};
};

// Every control has the rectangle its definition gives, at every scale, and
// the client area is the designed size.
TEST_P(EveryWindowLaysOut, ControlsWhereTheDefinitionPutsThem) {
  const WindowDef& def = *GetParam().definition;
  QMainWindow* window = shown(def.name);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->centralWidget()->size(),
            QSize(formkit::toPixels(static_cast<float>(def.design.width)),
                  formkit::toPixels(static_cast<float>(def.design.height))));
  for (const ControlDef& c : def.controls) {
    auto* w = window->findChild<QWidget*>(qs(c.name));
    ASSERT_NE(w, nullptr) << c.name;
    const QRect expected(formkit::toPixels(static_cast<float>(c.rect.left)),
                         formkit::toPixels(static_cast<float>(c.rect.top)),
                         formkit::toPixels(static_cast<float>(c.rect.width)),
                         formkit::toPixels(static_cast<float>(c.rect.height)));
    EXPECT_EQ(w->geometry(), expected) << c.name;
  }
}

// Each caption, in the font the binding chose for it (never larger than the
// one the definition names), lies within its control's caption area and
// clear of every neighbour in the same container: no caption is clipped
// and none runs under another control.
TEST_P(EveryWindowLaysOut, EveryCaptionFitsItsControl) {
  const WindowDef& def = *GetParam().definition;
  QMainWindow* window = shown(def.name);
  ASSERT_NE(window, nullptr);
  for (const ControlDef& c : def.controls) {
    if (c.kind == ControlKind::TextBox || c.kind == ControlKind::Image || c.caption.empty()) continue;
    auto* w = window->findChild<QWidget*>(qs(c.name));
    ASSERT_NE(w, nullptr) << c.name;
    const float defined = c.font.points != 0 ? c.font.points : def.font.points != 0 ? def.font.points : 8.25f;
    EXPECT_LE(w->font().pointSizeF(), defined) << c.name;
    EXPECT_GE(w->font().pointSizeF(), 5.0) << c.name;

    const Caption cap = caption(w);
    EXPECT_TRUE(cap.area.contains(cap.drawn))
        << def.name << "." << c.name << " \"" << c.caption << "\" at " << w->font().pointSizeF() << " pt: drawn "
        << str(cap.drawn) << " outside " << str(cap.area);

    // Clear of every neighbour: the windowed controls it overlaps, and the
    // rectangles of the other captioned controls.
    const QRect drawn = cap.drawn.translated(w->pos());
    for (const ControlDef& n : def.controls) {
      if (n.name == c.name || n.parent != c.parent) continue;
      if (!windowed(n.kind) && n.caption.empty()) continue;
      const QWidget* other = window->findChild<QWidget*>(qs(n.name));
      EXPECT_FALSE(drawn.intersects(other->geometry()))
          << def.name << "." << c.name << " \"" << c.caption << "\" drawn " << str(drawn) << " runs under "
          << n.name << " " << str(other->geometry());
    }
  }
}

// With a face of the designed widths installed (Liberation Sans or Arimo),
// every caption is drawn at its designed size: none had to be made smaller
// to fit. With another face some may be, and the test above still holds.
TEST_P(EveryWindowLaysOut, EveryCaptionAtItsDesignedSize) {
  const QString family = formkit::captionFamily(QFontDatabase::families());
  if (family == "Sans Serif") GTEST_SKIP() << "neither Liberation Sans nor Arimo is installed";
  const WindowDef& def = *GetParam().definition;
  QMainWindow* window = shown(def.name);
  ASSERT_NE(window, nullptr);
  for (const ControlDef& c : def.controls) {
    if (c.kind == ControlKind::TextBox || c.kind == ControlKind::Image) continue;
    auto* w = window->findChild<QWidget*>(qs(c.name));
    ASSERT_NE(w, nullptr) << c.name;
    EXPECT_EQ(QFontInfo(w->font()).family(), family) << c.name;
    if (c.caption.empty()) continue;
    const float defined = c.font.points != 0 ? c.font.points : def.font.points != 0 ? def.font.points : 8.25f;
    EXPECT_EQ(w->font().pointSizeF(), defined) << def.name << "." << c.name << " \"" << c.caption << "\"";
  }
}

// The stand-in for MS Sans Serif: a face of the same widths where one is
// installed, else the desktop's sans-serif.
TEST(CaptionFamily, PrefersTheDesignedWidths) {
  const struct {
    QStringList installed;
    QString chosen;
  } rows[] = {
      {{"DejaVu Sans", "Noto Sans"}, "Sans Serif"},
      {{"DejaVu Sans", "Arimo"}, "Arimo"},
      {{"Arimo", "Liberation Sans", "DejaVu Sans"}, "Liberation Sans"},
      {{"liberation sans"}, "Liberation Sans"},
      {{}, "Sans Serif"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(formkit::captionFamily(row.installed), row.chosen) << row.installed.join(", ").toStdString();
}

// Pictures are drawn for the screen's device pixel ratio, so they stay
// crisp when the desktop scales the windows.
TEST_P(EveryWindowLaysOut, PicturesAtTheDevicePixelRatio) {
  const WindowDef& def = *GetParam().definition;
  QMainWindow* window = shown(def.name);
  ASSERT_NE(window, nullptr);
  window->grab();  // paints every control once
  const qreal ratio = window->devicePixelRatioF();
  const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
  EXPECT_EQ(ratio, scale.isEmpty() ? 1.0 : scale.toDouble());
  for (const ControlDef& c : def.controls) {
    if (c.kind != ControlKind::Image) continue;
    auto* l = window->findChild<QLabel*>(qs(c.name));
    ASSERT_NE(l, nullptr) << c.name;
    EXPECT_EQ(l->pixmap().devicePixelRatio(), ratio) << c.name;
    EXPECT_EQ(l->pixmap().size(), l->size() * ratio) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Layout, EveryWindowLaysOut, testing::ValuesIn(project::projectForms()),
                         [](const testing::TestParamInfo<Form>& info) {
                           return std::string(info.param.definition->name);
                         });

// A label that a text box overlaps lays its caption out in the part of it
// that the box leaves clear: beside a box that reaches in from the right
// (the caption wraps before the box), above one that reaches in from below.
// The label keeps its own rectangle, and lies beneath the box whichever
// comes first in the table.
constexpr formkit::ControlDef kOverlapped[] = {
    formkit::label("Beside", "Barometric Pressure (in. Hg)", {120, 120, 2400, 900}),
    formkit::textBox("BoxRight", {1320, 240, 1200, 375}),
    formkit::textBox("BoxBelow", {3000, 900, 1200, 375}),
    formkit::label("Above", "Barometric pressure in inches of mercury (in. Hg)", {3000, 120, 1200, 1500}),
};
constexpr formkit::WindowDef kOverlappedWindow{
    .name = "frmoverlap", .caption = "Overlap", .design = {0, 0, 6000, 2400}, .font = {9.6f},
    .controls = kOverlapped};

TEST(OverlappedLabel, CaptionKeepsClearOfTheBox) {
  const formkit::Form forms[] = {{&kOverlappedWindow, {}, {}, {}}};
  QtToolkit tk{*qApp};
  tk.start({"Test", "frmoverlap", forms});
  QMainWindow* window = tk.widget("frmoverlap");
  ASSERT_NE(window, nullptr);
  for (const auto& [labelName, boxName] : {std::pair{"Beside", "BoxRight"}, std::pair{"Above", "BoxBelow"}}) {
    auto* label = window->findChild<QLabel*>(labelName);
    const QWidget* box = window->findChild<QWidget*>(boxName);
    const formkit::ControlDef& def = *formkit::findControl(kOverlappedWindow, labelName);
    EXPECT_EQ(label->geometry(), QRect(formkit::toPixels(static_cast<float>(def.rect.left)),
                                       formkit::toPixels(static_cast<float>(def.rect.top)),
                                       formkit::toPixels(static_cast<float>(def.rect.width)),
                                       formkit::toPixels(static_cast<float>(def.rect.height))));
    const Caption cap = caption(label);
    EXPECT_TRUE(cap.area.contains(cap.drawn)) << labelName << " drawn " << str(cap.drawn);
    EXPECT_FALSE(cap.drawn.translated(label->pos()).intersects(box->geometry()))
        << labelName << " drawn " << str(cap.drawn.translated(label->pos())) << " runs under " << boxName;
    // The box lies above the label, so it, not the label, takes the clicks.
    EXPECT_EQ(window->centralWidget()->childAt(box->geometry().center()), box) << boxName;
  }
  tk.end();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A caption that does not fit its control in the designed size, as with a
// face wider than the designed one, is drawn a little smaller, whatever the
// face: small enough to lie within the control, and not below 5 points.
constexpr formkit::ControlDef kNarrow[] = {
    formkit::pushButton("Narrow", "Displacement", {120, 120, 750, 615}),
    formkit::label("Low", "Engine Displacement Calculator", {1200, 120, 1335, 300}),
};
constexpr formkit::WindowDef kNarrowWindow{
    .name = "frmnarrow", .caption = "Narrow", .design = {0, 0, 3000, 1000}, .controls = kNarrow};

TEST(CaptionTooLarge, IsDrawnSmallerToFit) {
  const formkit::Form forms[] = {{&kNarrowWindow, {}, {}, {}}};
  QtToolkit tk{*qApp};
  tk.start({"Test", "frmnarrow", forms});
  QMainWindow* window = tk.widget("frmnarrow");
  ASSERT_NE(window, nullptr);
  for (const char* name : {"Narrow", "Low"}) {
    auto* w = window->findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr) << name;
    EXPECT_LT(w->font().pointSizeF(), 8.25) << name;
    EXPECT_GE(w->font().pointSizeF(), 5.0) << name;
    const Caption cap = caption(w);
    EXPECT_TRUE(cap.area.contains(cap.drawn))
        << name << " at " << w->font().pointSizeF() << " pt: drawn " << str(cap.drawn) << " outside " << str(cap.area);
  }
  tk.end();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace milvane
