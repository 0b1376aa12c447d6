// The Qt binding, offscreen: windows built from their definitions, message
// box styles, and the close box running the Unload handler.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "milvane3/project.h"
#include "milvane3/shell/menu_window.h"
#include "formkit/qt/qt_toolkit.h"
#include "qt_support.h"

namespace milvane::formkit {
namespace {

// Each test starts the toolkit on the project record and records every message box as its text,
// icon, title and button count, so a test can check the boxes after the calls that raised them.
class QtBinding : public testing::Test {
 protected:
  void SetUp() override {
    // A message box that nobody expects fails the test instead of hanging.
    tk.answerMessageBox = [this](QMessageBox& box) {
      boxes.push_back({box.text(), box.icon(), box.windowTitle(), box.buttons().size()});
    };
    tk.start(project::projectRecord());
  }
  void TearDown() override {
    // A test may already have ended the toolkit, as the close-box test does, so it is ended here
    // only if it is still running.
    if (!tk.ended()) tk.end();
    QCoreApplication::processEvents();
    // Processing events and then flushing DeferredDelete destroys widgets queued with deleteLater
    // before the next test starts its own toolkit.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  struct Box {
    QString text;
    QMessageBox::Icon icon;
    QString title;
    qsizetype buttons;
  };
  QtToolkit tk{*qApp};
  std::vector<Box> boxes;
};

TEST_F(QtBinding, MenuWindowIsBuiltFromItsDefinition) {
  // The menu window must exist right after start, without a show call.
  QMainWindow* menu = tk.widget("frmchoice");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->objectName(), "frmchoice");
  EXPECT_EQ(menu->windowTitle(), "KV Menu");
  // The expected size implies 15 twips per pixel: 8700 / 15 = 580, and 5472 / 15 = 364.8 rounds to
  // 365.
  EXPECT_EQ(menu->centralWidget()->size(), QSize(580, 365));  // 8700 x 5472 twips
  for (const ControlDef& c : shell::kChoiceWindow.controls) {
    auto* w = menu->findChild<QWidget*>(qs(c.name));
    ASSERT_NE(w, nullptr) << c.name;
    EXPECT_EQ(w->geometry(), QRect(toPixels(c.rect.left), toPixels(c.rect.top), toPixels(c.rect.width),
                                   toPixels(c.rect.height)))
        << c.name;
    // Only buttons and labels have their captions compared; every other kind is checked for
    // geometry alone.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      EXPECT_EQ(b->text(), qs(c.caption)) << c.name;
    }
    if (c.kind == ControlKind::Label) {
      EXPECT_EQ(qobject_cast<QLabel*>(w)->text(), qs(c.caption)) << c.name;
    }
  }
  // The exact blanks of the two transmission captions survive.
  EXPECT_EQ(menu->findChild<QLabel*>("Label2")->text(), "Transmission          RPM  to MPH");
  // The blank inside this caption is kept exactly as defined.
  EXPECT_EQ(menu->findChild<QPushButton*>("btncratio")->text(), "C .R.");
  EXPECT_FALSE(menu->findChild<QLabel*>("Image2")->pixmap().isNull());

  QStringList menus;
  for (QAction* a : menu->menuBar()->actions()) menus << a->objectName() + "=" + a->text();
  EXPECT_EQ(menus, QStringList({"mnuFile=&File", "mnutools=&Tools", "mnuHelp=&Help"}));
  QStringList tools;
  for (QAction* a : menu->findChild<QMenu*>("mnutools")->actions()) tools << a->objectName() + "=" + a->text();
  EXPECT_EQ(tools, QStringList({"mnuDyno=&Dyno", "mnuRPM=&RPM to MPH", "mnuMPH=&MPH to RPM",
                                "mnuDisplace=D&isplacement", "mnuCompression=&Compression"}));
}

TEST_F(QtBinding, TabOrderFollowsTheDefinition) {
  QMainWindow* menu = tk.widget("frmchoice");
  QWidget* w = menu->findChild<QWidget*>("btndyno");
  QStringList order;
  // This walks the focus chain from btndyno and records five focusable widgets, skipping any with
  // NoFocus, such as labels.
  for (int i = 0; i < 5; ++i, w = w->nextInFocusChain()) {
    while (w->focusPolicy() == Qt::NoFocus) w = w->nextInFocusChain();
    order << w->objectName();
  }
  EXPECT_EQ(order, QStringList({"btndyno", "btntrans", "Command1", "btndisplace", "btncratio"}));
}

TEST_F(QtBinding, EveryWindowBuildsWithNamesAndBuddies) {
  for (const Form& f : project::projectForms()) {
    const WindowDef& def = *f.definition;
    tk.show(def.name);
    QMainWindow* window = tk.widget(def.name);
    ASSERT_NE(window, nullptr) << def.name;
    EXPECT_EQ(window->windowTitle(), qs(def.caption));
    for (const ControlDef& c : def.controls) {
      auto* w = window->findChild<QWidget*>(qs(c.name));
      ASSERT_NE(w, nullptr) << def.name << "." << c.name;
      // A label's names field gives the text box it names. The label must be that box's buddy, and
      // the box takes the label's caption, with its whitespace simplified, as its accessible name.
      if (!c.names.empty()) {
        auto* box = window->findChild<QLineEdit*>(qs(c.names));
        EXPECT_EQ(qobject_cast<QLabel*>(w)->buddy(), box) << c.name;
        EXPECT_EQ(box->accessibleName(), qs(c.caption).simplified()) << c.names;
      }
    }
    for (const MenuDef& m : def.menus)
      EXPECT_NE(window->findChild<QObject*>(qs(m.name)), nullptr) << def.name << "." << m.name;
  }
}

TEST_F(QtBinding, MessageBoxStyles) {
  // The About item raises the first box. The second is raised directly, and its Exclamation style
  // must map to the Warning icon.
  tk.click(*tk.loadedWindow("frmchoice"), "mnuAbout");
  tk.messageBox("Bad entry, recheck entries", MessageStyle::Exclamation);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(boxes[0].title, "Milvane v1.04");
  EXPECT_EQ(boxes[0].buttons, 1);
  EXPECT_TRUE(boxes[0].text.startsWith("Milvane3 ver. 1.04 32 bit.  "));
  EXPECT_EQ(boxes[1].icon, QMessageBox::Warning);
  EXPECT_EQ(boxes[1].title, "Milvane v1.04");
  EXPECT_EQ(boxes[1].buttons, 1);
}

TEST_F(QtBinding, CloseBoxUnloadsAndBringsTheMenuBack) {
  // Clicking btndyno loads the dyno window and hides the menu.
  tk.click(*tk.loadedWindow("frmchoice"), "btndyno");
  ASSERT_NE(tk.widget("frmdyno"), nullptr);
  EXPECT_FALSE(tk.widget("frmchoice")->isVisible());
  // Calling close() takes the same path as the close box: the Unload handler unloads the window
  // and shows the menu again.
  tk.widget("frmdyno")->close();
  EXPECT_EQ(tk.loadedWindow("frmdyno"), nullptr);
  EXPECT_TRUE(tk.widget("frmchoice")->isVisible());
  EXPECT_FALSE(tk.ended());
  // The close box of the menu window, with no tool window loaded, ends it.
  tk.widget("frmchoice")->close();
  EXPECT_TRUE(tk.ended());
}

TEST_F(QtBinding, TextsAndOptionsGoThroughTheWidgets) {
  Window* dyno = tk.show("frmdyno");
  ASSERT_NE(dyno, nullptr);
  // The box already holds "2.2" before any call to setText.
  EXPECT_EQ(tk.widget("frmdyno")->findChild<QLineEdit*>("txt60ft")->text(), "2.2");
  dyno->setText("txtbar", "28.5");
  EXPECT_EQ(tk.widget("frmdyno")->findChild<QLineEdit*>("txtbar")->text(), "28.5");
  // Setting text on a name the window lacks throws rather than being ignored.
  EXPECT_THROW(dyno->setText("nosuchbox", "1"), std::logic_error);
}

// A result longer than its box shows its first characters: 9.535518E+07 in
// the displacement window's cc box reads from the 9, not ".535518E+07".
// Text the user types is left as typed, its end in view.
TEST_F(QtBinding, ALongResultShowsItsStart) {
  Window* displace = tk.show("frmdisplace");
  ASSERT_NE(displace, nullptr);
  // This gives the index of the character at a point 4 pixels into the contents and halfway down
  // the box. A value of 0 means the text is shown from its first character.
  const auto firstShown = [](QLineEdit* box) {
    box->grab();  // lays the text out as it is drawn
    return box->cursorPositionAt(box->contentsRect().topLeft() + QPoint(4, box->height() / 2));
  };
  auto* cc = tk.widget("frmdisplace")->findChild<QLineEdit*>("txtcc");
  displace->setText("txtcc", "9.535518E+07");
  // The text must be wider than the box, or the start-of-text check would pass whatever the
  // scrolling.
  ASSERT_GT(cc->fontMetrics().horizontalAdvance(cc->text()), cc->contentsRect().width()) << "fits its box";
  EXPECT_EQ(firstShown(cc), 0);
  displace->setText("txtcc", "1.234568E+07");
  EXPECT_EQ(firstShown(cc), 0);

  auto* bore = tk.widget("frmdisplace")->findChild<QLineEdit*>("txtbore");
  bore->setFocus();
  QTest::keyClicks(bore, "123456789012345678901234567890");
  // After 30 typed characters the cursor sits at the end, so the box has scrolled and the first
  // character shown lies past index 0.
  EXPECT_GT(firstShown(bore), 0);
  EXPECT_EQ(bore->cursorPosition(), 30);
}

}  // namespace
}  // namespace milvane::formkit
