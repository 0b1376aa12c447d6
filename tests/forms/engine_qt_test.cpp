// The displacement and compression ratio windows through the real Qt
// widgets, offscreen: opened from the menu window, typed into key by key,
// calculated with the button, read back from the result boxes.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "app/project.h"
#include "tests/qt_support.h"
#include "toolkit/qt/qt_toolkit.h"

namespace milvane::toolkit {
namespace {

using EngineQt = QtProgram;

// Reached through the menu window's button; the checks after it pin the fresh window: focus on the
// bore, four cylinders, millimetres chosen, and the displacement box grey with red 18-point text.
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

  struct Example {
    bool inches;
    const char *bore, *stroke, *cylinders, *cc, *in;
  };
  // The rows follow π·(bore/2)²·stroke·cylinders: 100 mm by 80 mm with 4 cylinders is π·2500·80·4
  // = 2,513,274 mm³, about 2513.27 cc, and 4 in by 3 in with 8 cylinders is about 301.59 cubic
  // inches.
  const Example examples[] = {
      {false, "100", "80", "4", "2513.272", "153.3693"},
      {true, "4", "3", "8", "4942.218", "301.5927"},
      {true, "4.25", "4", "8", "7439.067", "453.9597"},
      {false, "86", "86", "4", "1998.227", "121.9393"},
  };
  // All rows share one window, so the unit is clicked on every row; otherwise the choice would
  // stay from the row before.
  for (const Example& e : examples) {
    find<QRadioButton>("frmdisplace", e.inches ? "optin" : "optmm")->click();
    type("frmdisplace", "txtbore", e.bore);
    type("frmdisplace", "txtstroke", e.stroke);
    type("frmdisplace", "txtcyls", e.cylinders);
    find<QPushButton>("frmdisplace", "cmdcalc")->click();
    EXPECT_EQ(text("frmdisplace", "txtcc"), e.cc) << e.bore;
    EXPECT_EQ(text("frmdisplace", "txtin"), e.in) << e.bore;
  }
  // The boxes still hold the 86 mm row, so emptying the cylinder count alone brings the
  // required-field message, and that row's 1998.227 must stay.
  type("frmdisplace", "txtcyls", "");
  find<QPushButton>("frmdisplace", "cmdcalc")->click();
  EXPECT_EQ(messages, QStringList{"Enter all data, except Displacement"});
  EXPECT_EQ(text("frmdisplace", "txtcc"), "1998.227");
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

  struct Example {
    bool inches;
    const char *bore, *stroke, *chamber, *gasket, *deck, *ratio;
  };
  // Each ratio is (swept + clearance) / clearance in cc, the clearance being chamber + gasket +
  // deck: 100 mm by 90 mm sweeps about 706.858 cc, and 766.858 / 60 is about 12.781.
  const Example examples[] = {
      {false, "100", "90", "50", "8", "2", "12.78096"},
      {true, "4", "3.48", "64", "8", "0", "10.95308"},
      {true, "3.75", "3", "64", "8", "0", "8.541225"},
      {true, "3.7", "3.5", "66", "8", "0", "9.333557"},
  };
  for (const Example& e : examples) {
    find<QRadioButton>("frmcr", e.inches ? "optin" : "optmm")->click();
    type("frmcr", "txtbore1", e.bore);
    type("frmcr", "txtstroke1", e.stroke);
    type("frmcr", "txtccv", e.chamber);
    type("frmcr", "txthgv", e.gasket);
    type("frmcr", "txtdhv", e.deck);
    find<QPushButton>("frmcr", "cmdcalc")->click();
    EXPECT_EQ(text("frmcr", "txtcr"), e.ratio) << e.bore;
  }
  EXPECT_TRUE(messages.isEmpty());
  // A zero clearance volume: the bad-entry box, and the ratio stays.
  type("frmcr", "txtccv", "0");
  // The deck volume is still 0 from the last row, so with these two zeroed the clearance sums to
  // zero.
  type("frmcr", "txthgv", "0");
  find<QPushButton>("frmcr", "cmdcalc")->click();
  EXPECT_EQ(messages, QStringList{"Bad entry, recheck entries"});
  EXPECT_EQ(text("frmcr", "txtcr"), "9.333557");
}

}  // namespace
}  // namespace milvane::toolkit
