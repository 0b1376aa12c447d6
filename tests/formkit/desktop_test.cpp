// The windows on today's desktops, offscreen: readable in a light and in a
// dark theme, frames drawn the classic way with their controls clear of
// line and title, and placed on the primary screen wherever it lies on the
// desktop (ctest runs this also with the primary screen away from the
// desktop's origin).

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "milvane3/project.h"
#include "formkit/qt/qt_toolkit.h"
#include "screenshooter/dark_palette.h"
#include "qt_support.h"

namespace milvane {
namespace {

using formkit::ControlDef;
using formkit::ControlKind;
using formkit::Form;
using formkit::kToolkitColour;
using formkit::QtToolkit;
using formkit::WindowDef;

// ---- contrast

// Relative luminance and contrast ratio as WCAG 2 defines them.
double luminance(QRgb c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The caption or text of a widget, and setting it.
QString textOf(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
  return {};
}

void setTextOf(QWidget* w, const QString& text) {
  if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
  if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
  if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(text);
}

// The text as drawn: the widget rendered with its text and without it; the
// pixels that differ are the text's. What lies behind it is the commonest
// colour at those pixels without the text. The text's colour is the one of
// its pixels that stands out most against that: a pixel wholly covered by a
// stroke, not an anti-aliased edge. Large text also has a commonest colour,
// its strokes' (small text may have more edge pixels than whole ones).
struct Drawn {
  QRgb text = 0, behind = 0, commonest = 0;
  int pixels = 0;
};

Drawn drawn(QWidget* w) {
  const QString text = textOf(w);
  const QImage with = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  setTextOf(w, QString());
  const QImage without = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  setTextOf(w, text);
  std::map<QRgb, int> behind, shown;
  std::vector<QPoint> changed;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      if (with.pixel(x, y) != without.pixel(x, y)) {
        changed.emplace_back(x, y);
        ++behind[without.pixel(x, y)];
        ++shown[with.pixel(x, y)];
      }
  Drawn d;
  d.pixels = static_cast<int>(changed.size());
  if (changed.empty()) return d;
  d.behind = std::max_element(behind.begin(), behind.end(), [](auto& a, auto& b) { return a.second < b.second; })
                 ->first;
  d.commonest = std::max_element(shown.begin(), shown.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  double best = 0;
  for (const QPoint& p : changed)
    if (const double c = contrast(with.pixel(p), d.behind); c > best) {
      best = c;
      d.text = with.pixel(p);
    }
  return d;
}

std::string hex(QRgb c) { return QColor(c).name().toStdString(); }

struct ThemeCase {
  Form form;
  bool dark;
};
void PrintTo(const ThemeCase& c, std::ostream* os) { *os << c.form.definition->name << (c.dark ? " dark" : " light"); }

class EveryWindowReadable : public testing::TestWithParam<ThemeCase> {
 protected:
  void SetUp() override {
    saved_ = QApplication::palette();
    QApplication::setPalette(GetParam().dark ? tools::darkPalette() : QApplication::style()->standardPalette());
    tk.answerMessageBox = [](QMessageBox&) {};
    tk.start(project::projectRecord());
  }
  void TearDown() override {
    if (!tk.ended()) tk.end();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::setPalette(saved_);
  }
  QtToolkit tk{*qApp};
  QPalette saved_;
};

// Every caption and every text box's text stands out from what lies behind
// it by at least 4.5:1 (WCAG AA), in either theme. Where the definition
// fixes both colours of a control, the designed pair is drawn, whatever its
// ratio (red on E0E0E0 is 3.0:1).
TEST_P(EveryWindowReadable, TextStandsOutFromItsBackground) {
  const WindowDef& def = *GetParam().form.definition;
  tk.show(def.name);
  QMainWindow* window = tk.widget(def.name);
  ASSERT_NE(window, nullptr);
  if (QWidget* focus = window->focusWidget()) focus->clearFocus();  // no focus frame, no cursor
  int checked = 0;
  for (const ControlDef& c : def.controls) {
    auto* w = window->findChild<QWidget*>(qs(c.name));
    ASSERT_NE(w, nullptr) << c.name;
    if (c.kind == ControlKind::Image) continue;
    if (c.kind == ControlKind::TextBox) qobject_cast<QLineEdit*>(w)->setText(QStringLiteral("2894.5"));
    if (textOf(w).trimmed().isEmpty()) continue;
    const Drawn d = drawn(w);
    ASSERT_GT(d.pixels, 0) << c.name;
    const std::string where = std::string(def.name) + "." + std::string(c.name) + ": " + hex(d.text) + " on " +
                              hex(d.behind);
    if (c.background != kToolkitColour && c.foreground != kToolkitColour) {
      EXPECT_EQ(hex(d.behind), hex(c.background | 0xFF000000u)) << where;
      EXPECT_EQ(hex(d.commonest), hex(c.foreground | 0xFF000000u)) << where;
    } else {
      EXPECT_GE(contrast(d.text, d.behind), 4.5) << where << ", " << contrast(d.text, d.behind) << ":1";
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// An option button's indicator, drawn without its caption, not selected and
// selected; the button is left as it was.
struct Indicator {
  QImage off, on;
};

Indicator indicatorOf(QRadioButton* r) {
  const QString caption = r->text();
  const bool checked = r->isChecked();
  r->setText(QString());
  r->setAutoExclusive(false);  // else the selected one cannot be cleared
  const auto drawnNow = [r](bool selected) {
    r->setChecked(selected);
    return r->grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  Indicator i{drawnNow(false), drawnNow(true)};
  r->setChecked(checked);
  r->setAutoExclusive(true);
  r->setText(caption);
  return i;
}

QRgb commonest(const std::map<QRgb, int>& counts) {
  return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

// Every option button shows at a glance which option is selected, in either
// theme: the mark that selecting draws stands out by 4.5:1 from the circle
// it lies in and from the window around the indicator. On a grey window a
// dark theme's indicator, a dark circle with a light grey mark, would show
// the mark well inside the circle but faint against the grey. Where the
// indicator stands on a fixed background it is drawn alike in both themes,
// as the designed colours are.
TEST_P(EveryWindowReadable, OptionIndicatorsStandOut) {
  const WindowDef& def = *GetParam().form.definition;
  tk.show(def.name);
  QMainWindow* window = tk.widget(def.name);
  ASSERT_NE(window, nullptr);
  if (QWidget* focus = window->focusWidget()) focus->clearFocus();
  for (const ControlDef& c : def.controls) {
    if (c.kind != ControlKind::OptionButton) continue;
    auto* r = window->findChild<QRadioButton*>(qs(c.name));
    ASSERT_NE(r, nullptr) << c.name;
    const Indicator now = indicatorOf(r);
    std::map<QRgb, int> around, circle;
    std::vector<QPoint> mark;
    for (int y = 0; y < now.off.height(); ++y)
      for (int x = 0; x < now.off.width(); ++x) {
        ++around[now.off.pixel(x, y)];
        if (now.on.pixel(x, y) != now.off.pixel(x, y)) mark.emplace_back(x, y);
      }
    ASSERT_FALSE(mark.empty()) << c.name << ": selecting draws nothing";
    for (const QPoint& p : mark) ++circle[now.off.pixel(p)];
    const QRgb inside = commonest(circle), outside = commonest(around);
    QRgb drawn = 0;
    for (const QPoint& p : mark)
      if (contrast(now.on.pixel(p), inside) > contrast(drawn, inside)) drawn = now.on.pixel(p);
    const std::string where = std::string(def.name) + "." + std::string(c.name) + ": mark " + hex(drawn) +
                              " in " + hex(inside) + " on " + hex(outside);
    EXPECT_GE(contrast(drawn, inside), 4.5) << where;
    EXPECT_GE(contrast(drawn, outside), 4.5) << where;

    if (def.background == kToolkitColour) continue;
    EXPECT_EQ(hex(outside), hex(def.background | 0xFF000000u)) << where;
    QApplication::setPalette(GetParam().dark ? QApplication::style()->standardPalette() : tools::darkPalette());
    const Indicator other = indicatorOf(r);
    QApplication::setPalette(GetParam().dark ? tools::darkPalette() : QApplication::style()->standardPalette());
    EXPECT_TRUE(other.off == now.off && other.on == now.on) << where << ": drawn otherwise in the other theme";
  }
}

std::vector<ThemeCase> themeCases() {
  std::vector<ThemeCase> cases;
  for (const Form& f : project::projectForms())
    for (bool dark : {false, true}) cases.push_back({f, dark});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Themes, EveryWindowReadable, testing::ValuesIn(themeCases()),
                         [](const testing::TestParamInfo<ThemeCase>& info) {
                           return std::string(info.param.form.definition->name) + (info.param.dark ? "Dark" : "Light");
                         });

// ---- frames

class EveryFrame : public testing::TestWithParam<Form> {
 protected:
  void SetUp() override {
    tk.answerMessageBox = [](QMessageBox&) {};
    tk.start(project::projectRecord());
  }
  void TearDown() override {
    if (!tk.ended()) tk.end();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QtToolkit tk{*qApp};
};

QRect frameRect(QGroupBox* g, QStyle::SubControl sub) {
  QStyleOptionGroupBox option;
  option.initFrom(g);
  option.text = g->title();
  option.textAlignment = g->alignment();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  return g->style()->subControlRect(QStyle::CC_GroupBox, &option, sub, g);
}

// A frame's title stands on its top border line, as on classic desktops,
// and every control in the frame, at its designed offset, lies inside the
// border and below the title, clear of both.
TEST_P(EveryFrame, TitleOnTheLineAndControlsClearOfIt) {
  const WindowDef& def = *GetParam().definition;
  tk.show(def.name);
  QMainWindow* window = tk.widget(def.name);
  ASSERT_NE(window, nullptr);
  for (const ControlDef& f : def.controls) {
    if (f.kind != ControlKind::Frame) continue;
    auto* g = window->findChild<QGroupBox*>(qs(f.name));
    ASSERT_NE(g, nullptr) << f.name;
    const QRect border = frameRect(g, QStyle::SC_GroupBoxFrame);
    const QRect title = frameRect(g, QStyle::SC_GroupBoxLabel);
    const QRect contents = frameRect(g, QStyle::SC_GroupBoxContents);
    if (f.caption.empty()) {
      EXPECT_EQ(border.top(), 0) << f.name;
    } else {
      EXPECT_LT(title.top(), border.top()) << f.name;
      EXPECT_GT(title.bottom(), border.top()) << f.name;
      EXPECT_LE(contents.top(), g->height()) << f.name;
      EXPECT_GT(contents.top(), title.bottom()) << f.name;
    }
    EXPECT_GT(contents.top(), border.top()) << f.name;
    EXPECT_GT(contents.left(), border.left()) << f.name;
    EXPECT_LT(contents.right(), border.right()) << f.name;
    EXPECT_LT(contents.bottom(), border.bottom()) << f.name;
    int children = 0;
    for (const ControlDef& c : def.controls) {
      if (c.parent != f.name) continue;
      const QWidget* w = g->findChild<QWidget*>(qs(c.name));
      ASSERT_NE(w, nullptr) << c.name;
      EXPECT_TRUE(contents.contains(w->geometry()))
          << def.name << "." << c.name << " at (" << w->x() << "," << w->y() << " " << w->width() << "x"
          << w->height() << ") outside the contents of " << f.name << " (" << contents.x() << ","
          << contents.y() << " " << contents.width() << "x" << contents.height() << ")";
      ++children;
    }
    EXPECT_GT(children, 0) << f.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, EveryFrame, testing::ValuesIn(project::projectForms()),
                         [](const testing::TestParamInfo<Form>& info) {
                           return std::string(info.param.definition->name);
                         });

// ---- placement on the primary screen

// Positions count from the primary screen's top-left corner, wherever that
// screen lies on the desktop, so the rule centres each window on it: the
// menu window at start, a tool window as it opens. The first window is
// placed by an estimated frame (a title bar of the style's height); once it
// is on the screen it is centred again on its real frame (offscreen, a
// border of 2 pixels and no title bar), and later windows are placed by the
// frame learnt: each lands centred to the pixel.
TEST(PrimaryScreen, WindowsAreCentredOnIt) {
  QtToolkit tk{*qApp};
  tk.answerMessageBox = [](QMessageBox&) {};
  tk.start(project::projectRecord());
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  if (QGuiApplication::screens().size() > 1) {
    EXPECT_NE(screen.topLeft(), QPoint(0, 0)) << "with two screens, the primary one should lie away from the origin";
  }
  for (const char* name : {"frmchoice", "frmcr"}) {
    formkit::Window* w = tk.show(name);
    ASSERT_NE(w, nullptr) << name;
    // The exposure, and what the toolkit does on it once the frame is known:
    // waited for, as a busy machine may take longer than a fixed pause.
    QMainWindow* window = tk.widget(name);
    const auto centred = [&] {
      const QPoint off = window->frameGeometry().center() - screen.center();
      return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
    };
    if (!QTest::qWaitFor(centred, 2000)) ADD_FAILURE() << name << " not centred within 2 s";
    const QPoint offCentre = window->frameGeometry().center() - screen.center();
    EXPECT_LE(std::abs(offCentre.x()), 1) << name << " off centre by " << offCentre.x() << ", " << offCentre.y();
    EXPECT_LE(std::abs(offCentre.y()), 1) << name << " off centre by " << offCentre.x() << ", " << offCentre.y();
    EXPECT_EQ(window->screen(), QGuiApplication::primaryScreen()) << name;
    w->setTop(150);
    w->setLeft(300);
    EXPECT_EQ(window->pos(), screen.topLeft() + QPoint(20, 10)) << name;
  }
  tk.end();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A window hidden and shown again comes back where its frame stood while it
// was shown, the user's own move included, wherever the window manager kept
// it meanwhile: mutter keeps a hidden window where its frame began, and
// frames it again above that point. Each round trip lands on the same spot.
TEST_F(QtProgram, AHiddenWindowComesBackWhereItStood) {
  QMainWindow* menu = tk.widget("frmchoice");
  QTest::qWait(50);  // framed, and centred on the frame
  for (const QPoint moved : {QPoint(0, 0), QPoint(-60, 40)}) {
    if (!moved.isNull()) menu->move(menu->pos() + moved);  // the user drags it
    const QPoint stood = menu->pos();
    for (int round = 0; round < 3; ++round) {
      click("frmchoice", "btndyno");
      ASSERT_FALSE(menu->isVisible());
      menu->move(stood - QPoint(0, 37));  // where the window manager keeps it
      tk.unload(*tk.loadedWindow("frmdyno"));
      ASSERT_TRUE(menu->isVisible());
      QTest::qWait(50);
      EXPECT_EQ(menu->pos(), stood) << "round " << round << ", moved by " << moved.x() << ", " << moved.y();
    }
  }
}

}  // namespace
}  // namespace milvane
