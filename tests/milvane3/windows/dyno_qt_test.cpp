// The dyno through real Qt widgets, offscreen: the window as designed, the
// worked runs read back from the four result boxes after their count-up,
// and the window closed from inside the count-up's event processing.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <ostream>
#include <string>

#include "milvane3/project.h"
#include "milvane3/windows/dyno_window.h"
#include "tests/milvane3/windows/worked_examples.h"
#include "tests/qt_support.h"
#include "formkit/qt/qt_toolkit.h"

namespace milvane::formkit {
namespace {

// Fixture: each test starts with the dyno window opened from the menu window's btndyno. dyno() and
// box() look the window up again on every call, so after a close and reopen they reach whichever
// frmdyno is loaded at that moment.
class DynoQt : public QtProgram {
 protected:
  void SetUp() override {
    QtProgram::SetUp();
    open("btndyno", "frmdyno");
  }
  QMainWindow* dyno() const { return tk.widget("frmdyno"); }
  QLineEdit* box(const char* name) const { return find<QLineEdit>("frmdyno", name); }
  void set(const char* name, const char* text) const { box(name)->setText(text); }
  void run() { click("frmdyno", "cmdrun"); }
  // Reads the result boxes in the order txtethp, txtmphhp, txtavghp, txtwtpwr, which is the order
  // of each worked run's expected results.
  QStringList results() const {
    return {box("txtethp")->text(), box("txtmphhp")->text(), box("txtavghp")->text(),
            box("txtwtpwr")->text()};
  }
};

TEST_F(DynoQt, WindowIsBuiltAsDesigned) {
  ASSERT_NE(dyno(), nullptr);
  EXPECT_EQ(dyno()->windowTitle(), "KV Dyno");
  // Opening the dyno hides the menu window, so frmchoice must not be visible here.
  EXPECT_FALSE(tk.widget("frmchoice")->isVisible());
  EXPECT_EQ(dyno()->centralWidget()->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(dyno()->focusWidget(), box("txtcarwt"));
  EXPECT_EQ(box("txt60ft")->text(), "2.2");
  EXPECT_EQ(box("txttemp")->text(), "75");
  EXPECT_EQ(box("txtbar")->text(), "29.92");

  // Every control in the window definition must exist under its own name. Its geometry must equal
  // the design rectangle converted by toPixels, so a control left out of the loop would go
  // unchecked.
  for (const ControlDef& c : windows::kDynoWindow.controls) {
    auto* w = dyno()->findChild<QWidget*>(QString::fromUtf8(c.name.data(), c.name.size()));
    ASSERT_NE(w, nullptr) << c.name;
    EXPECT_EQ(w->geometry(), QRect(toPixels(c.rect.left), toPixels(c.rect.top), toPixels(c.rect.width),
                                   toPixels(c.rect.height)))
        << c.name;
  }
  // The exact blanks of the captions survive.
  EXPECT_EQ(dyno()->findChild<QLabel*>("Label6")->text(), "Wendral   Tuning      1/4-mile       Dyno");
  EXPECT_EQ(dyno()->findChild<QLabel*>("Label10")->text(), "       Dyno Results");
  EXPECT_EQ(dyno()->findChild<QLabel*>("Label9")->text(), "Average        HP");
  EXPECT_EQ(dyno()->findChild<QLabel*>("Label14")->text(), " : 1");
  EXPECT_EQ(dyno()->findChild<QGroupBox*>("Frame1")->title(), "Drive Selection");
  EXPECT_EQ(dyno()->findChild<QPushButton*>("cmdrun")->text(), "Run Dyno");

  auto* fwd = dyno()->findChild<QRadioButton*>("optfwd");
  auto* rwd = dyno()->findChild<QRadioButton*>("optrwd");
  EXPECT_TRUE(fwd->isChecked());
  EXPECT_EQ(fwd->parentWidget()->objectName(), "Frame1");
  rwd->click();  // one group: choosing Rear Wheel clears Front Wheel
  EXPECT_FALSE(fwd->isChecked());

  // All four result boxes share one gray base. The three horsepower boxes are centred and the
  // ratio box is left-aligned; only the average box gets the red 18-point text.
  for (auto name : {"txtethp", "txtmphhp", "txtavghp", "txtwtpwr"})
    EXPECT_EQ(box(name)->palette().color(QPalette::Base), QColor(0xE0, 0xE0, 0xE0)) << name;
  for (auto name : {"txtethp", "txtmphhp", "txtavghp"})
    EXPECT_EQ(box(name)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << name;
  EXPECT_EQ(box("txtwtpwr")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_EQ(box("txtavghp")->palette().color(QPalette::Text), QColor(0xC0, 0x00, 0x00));
  EXPECT_EQ(box("txtavghp")->font().pointSizeF(), 18.0);
}

class DynoQtWorkedRun : public DynoQt, public testing::WithParamInterface<examples::DynoRun> {};

TEST_P(DynoQtWorkedRun, ShowsItsFiguresAfterTheCountUp) {
  const examples::DynoEntry& e = GetParam().entry;
  set("txtcarwt", e.car);
  set("txtpasswt", e.passenger);
  set("txtet", e.et);
  set("txtmph", e.mph);
  if (e.sixtyFoot != nullptr) set("txt60ft", e.sixtyFoot);
  if (e.temperature != nullptr) set("txttemp", e.temperature);
  if (e.pressure != nullptr) set("txtbar", e.pressure);
  // Clicking the option, instead of setting it, lets the radio group clear the other button.
  dyno()->findChild<QRadioButton*>(e.front ? "optfwd" : "optrwd")->click();
  QStringList counted;
  // Connected before the run so that every write to the average box during the count-up is
  // recorded, the final one included.
  QObject::connect(box("txtavghp"), &QLineEdit::textChanged, [&](const QString& t) { counted << t; });
  run();
  QStringList expected;
  for (const std::string& r : GetParam().results) expected << QString::fromStdString(r);
  EXPECT_EQ(results(), expected);
  EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
  ASSERT_FALSE(counted.isEmpty());
  // The last recorded text is the final average. For an average of 298, for example, the list runs
  // from "1" up to "298".
  EXPECT_EQ(counted.back(), expected[2]);
  // A positive average passes through 1 on its way up; a negative one is
  // written at once, with no count-up.
  if (expected[2].toInt() > 0) {
    ASSERT_GE(counted.size(), 2);
    EXPECT_EQ(counted.front(), "1");
  } else {
    // A zero or negative average is written once, with no count-up steps before it.
    EXPECT_EQ(counted.size(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DynoQtWorkedRun, testing::ValuesIn(examples::kDynoRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// Ways the window can go while the count-up processes events.
struct Closing {
  const char* name;
  std::function<void(QtToolkit&)> action;
  // Whether the action ends the application; compared with tk.ended() after the run.
  bool ends;
};
// Lets gtest print the row's name in failure output.
void PrintTo(const Closing& row, std::ostream* os) { *os << row.name; }

const Closing kClosings[] = {
    {"CloseBox", [](QtToolkit& tk) { tk.widget("frmdyno")->close(); }, false},
    {"FileClose", [](QtToolkit& tk) { tk.widget("frmdyno")->findChild<QAction*>("mnuClose")->trigger(); },
     false},
    {"Exit", [](QtToolkit& tk) { tk.widget("frmchoice")->findChild<QAction*>("mnuExit")->trigger(); }, true},
    // Closed, and a new dyno window opened, within the same processing.
    {"CloseAndReopen",
     [](QtToolkit& tk) {
       tk.widget("frmdyno")->close();
       // Pressing btndyno on the menu window loads a new frmdyno while the first run is still
       // inside its count-up.
       tk.widget("frmchoice")->findChild<QPushButton*>("btndyno")->click();
     },
     false},
};

class DynoQtClosedDuringCountUp : public DynoQt, public testing::WithParamInterface<Closing> {};

TEST_P(DynoQtClosedDuringCountUp, StopsSafely) {
  set("txtcarwt", "3000");
  set("txtpasswt", "200");
  set("txtet", "13");
  set("txtmph", "105");
  bool closed = false;
  // A zero-delay timer only fires once the run processes events, so the action happens in the
  // middle of the count-up. If the run never yields, closed stays false and the assertion below
  // fails.
  QTimer::singleShot(0, qApp, [&] {
    GetParam().action(tk);
    closed = true;
  });
  run();
  ASSERT_TRUE(closed);
  EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
  // Only the Exit row is expected to end the application; the other rows go on to check the
  // window.
  EXPECT_EQ(tk.ended(), GetParam().ends);
  if (GetParam().ends) return;

  // The widgets of the closed window go; whatever dyno window is loaded now
  // is a fresh one that the stopped run never wrote into.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // A null dyno means the window was closed and not reopened. The menu window must be showing
  // again, and the test reopens the dyno from it to go on.
  if (dyno() == nullptr) {
    EXPECT_TRUE(tk.widget("frmchoice")->isVisible());
    tk.widget("frmchoice")->findChild<QPushButton*>("btndyno")->click();
  }
  // The dyno now loaded has empty results, so the stopped run wrote nothing into it.
  EXPECT_EQ(results(), QStringList({"", "", "", ""}));
  set("txtcarwt", "3000");
  set("txtpasswt", "200");
  set("txtet", "13.0");
  set("txt60ft", "2.0");
  set("txtmph", "105");
  run();
  // A worked check that the new window computes normally: estimates 296 and 300 give an average of
  // 298. The ratio 10.06711 is the car weight 3000 divided by 298.
  EXPECT_EQ(results(), QStringList({"296", "300", "298", "10.06711"}));
}

INSTANTIATE_TEST_SUITE_P(Table, DynoQtClosedDuringCountUp, testing::ValuesIn(kClosings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace milvane::formkit
