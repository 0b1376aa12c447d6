// The displacement and compression ratio windows through the real Qt
// widgets, offscreen: opened from the menu window, the worked examples and
// the cases around them typed key by key in their locale, calculated with
// the button, read back from the result boxes.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "milvane3/project.h"
#include "tests/milvane3/windows/worked_examples.h"
#include "tests/qt_support.h"
#include "formkit/qt/qt_toolkit.h"

namespace milvane::formkit {
namespace {

// Fixture that adds a way to switch Qt's default locale between German and the C locale, one case
// at a time.
class EngineQt : public QtProgram {
 protected:
  static void useLocale(bool german) {
    // Each case sets the locale before typing, so the typed texts and the texts read back use that
    // case's decimal separator.
    QLocale::setDefault(german ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
  }
};

TEST_F(EngineQt, DisplacementFromTheMenuButton) {
  find<QPushButton>("frmchoice", "btndisplace")->click();
  QMainWindow* window = tk.widget("frmdisplace");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->focusWidget(), find<QLineEdit>("frmdisplace", "txtbore"));
  EXPECT_EQ(text("frmdisplace", "txtcyls"), "4");
  EXPECT_TRUE(find<QRadioButton>("frmdisplace", "optmm")->isChecked());
  EXPECT_EQ(find<QRadioButton>("frmdisplace", "optmm")->text(), "Milimeters (mm.)");
  QLineEdit* cc = find<QLineEdit>("frmdisplace", "txtcc");
  EXPECT_EQ(cc->palette().color(QPalette::Base), QColor(0xE0, 0xE0, 0xE0));
  EXPECT_EQ(cc->palette().color(QPalette::Text), QColor(0xFF, 0, 0));
  EXPECT_EQ(cc->font().pointSizeF(), 18.0);

  // Keeps the last cc text shown, so the failing press at the end can be checked to leave it in
  // place.
  QString shown;
  for (const examples::DisplaceCase& e : examples::kDisplaceCases) {
    SCOPED_TRACE(e.name);
    useLocale(e.german);
    // The unit is chosen before the entries are typed; every case runs in the same open window.
    find<QRadioButton>("frmdisplace", e.inches ? "optin" : "optmm")->click();
    type("frmdisplace", "txtbore", e.bore);
    type("frmdisplace", "txtstroke", e.stroke);
    type("frmdisplace", "txtcyls", e.cylinders);
    find<QPushButton>("frmdisplace", "cmdcalc")->click();
    EXPECT_EQ(text("frmdisplace", "txtcc"), e.cc);
    EXPECT_EQ(text("frmdisplace", "txtin"), e.in);
    shown = text("frmdisplace", "txtcc");
  }
  EXPECT_TRUE(messages.isEmpty());
  // Emptying the cylinder box makes Calculate show only the required-field message. The cc box
  // keeps the last case's result.
  type("frmdisplace", "txtcyls", "");
  find<QPushButton>("frmdisplace", "cmdcalc")->click();
  EXPECT_EQ(messages, QStringList{"Enter all data, except Displacement"});
  EXPECT_EQ(text("frmdisplace", "txtcc"), shown);
}

TEST_F(EngineQt, CompressionRatioFromTheToolsMenu) {
  find<QAction>("frmchoice", "mnuCompression")->trigger();
  QMainWindow* window = tk.widget("frmcr");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->focusWidget(), find<QLineEdit>("frmcr", "txtbore1"));
  EXPECT_TRUE(find<QRadioButton>("frmcr", "optmm")->isChecked());
  EXPECT_EQ(find<QRadioButton>("frmcr", "optmm")->text(), "  Milimeters (mm.)");
  EXPECT_EQ(find<QLabel>("frmcr", "Label2")->text(), "Compression        Ratio");

  // A case without a ratio brings the bad-entry box, and the ratio shown
  // stays.
  QString shown = text("frmcr", "txtcr");
  // Every case runs in one window. Messages are cleared first, so each check sees only that case's
  // press.
  for (const examples::CrCase& e : examples::kCrCases) {
    SCOPED_TRACE(e.name);
    useLocale(e.german);
    messages.clear();
    find<QRadioButton>("frmcr", e.inches ? "optin" : "optmm")->click();
    type("frmcr", "txtbore1", e.bore);
    type("frmcr", "txtstroke1", e.stroke);
    type("frmcr", "txtccv", e.chamber);
    type("frmcr", "txthgv", e.gasket);
    type("frmcr", "txtdhv", e.deck);
    find<QPushButton>("frmcr", "cmdcalc")->click();
    // A case with a ratio becomes the shown text. A case without one must leave txtcr showing the
    // previous successful ratio, or the window's first text.
    if (e.ratio != nullptr) {
      EXPECT_TRUE(messages.isEmpty());
      shown = e.ratio;
    } else {
      EXPECT_EQ(messages, QStringList{"Bad entry, recheck entries"});
    }
    EXPECT_EQ(text("frmcr", "txtcr"), shown);
  }
}

}  // namespace
}  // namespace milvane::formkit
