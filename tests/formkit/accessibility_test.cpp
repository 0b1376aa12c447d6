// Assistive technology and the keyboard, through the real Qt windows,
// offscreen: what a screen reader reads for every control of every window,
// where the focus starts and how Tab moves it, the access keys of the menus,
// the message boxes, and a converter used from start to end without a mouse.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "milvane3/project.h"
#include "formkit/qt/qt_toolkit.h"
#include "qt_support.h"

namespace milvane {
namespace {

using formkit::ControlDef;
using formkit::ControlKind;
using formkit::Form;
using formkit::QtToolkit;
using formkit::WindowDef;

QString accessibleText(QObject* object, QAccessible::Text which) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
  return a == nullptr ? QString() : a->text(which);
}

QAccessible::Role accessibleRole(QObject* object) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
  return a == nullptr ? QAccessible::NoRole : a->role();
}

class QtWindows {
 protected:
  QtWindows() {
    tk.answerMessageBox = [this](QMessageBox& box) {
      messages.push_back({box.text(), accessibleText(&box, QAccessible::Name),
                          accessibleText(&box, QAccessible::Description), box.isModal()});
    };
    tk.start(project::projectRecord());
  }
  ~QtWindows() {
    if (!tk.ended()) tk.end();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Shows a window as the open command does, and waits until it has the focus.
  QMainWindow* shown(std::string_view name) {
    tk.show(name);
    QMainWindow* w = tk.widget(name);
    if (w == nullptr || !QTest::qWaitForWindowActive(w)) return nullptr;
    if (!QTest::qWaitFor([w] { return QApplication::activeWindow() == w; })) return nullptr;
    return w;
  }
  struct Message {
    QString text, name, description;
    bool modal;
  };
  QtToolkit tk{*qApp};
  std::vector<Message> messages;
};

class EveryWindowReads : public QtWindows, public testing::TestWithParam<Form> {};

// A text box is named by its label; a button, option or frame by its caption
// as shown; a frame without caption and an image by their role. The role
// goes to the description wherever it says more than the name.
TEST_P(EveryWindowReads, EveryControlHasAName) {
  const WindowDef& def = *GetParam().definition;
  QMainWindow* window = shown(def.name);
  ASSERT_NE(window, nullptr);
  std::map<std::string_view, std::string_view> labelOf;
  for (const ControlDef& c : def.controls)
    if (!c.names.empty()) labelOf[c.names] = c.caption;

  for (const ControlDef& c : def.controls) {
    auto* w = window->findChild<QWidget*>(qs(c.name));
    ASSERT_NE(w, nullptr) << c.name;
    const QString name = accessibleText(w, QAccessible::Name);
    const QString description = accessibleText(w, QAccessible::Description);
    QString expected;
    QAccessible::Role role = QAccessible::NoRole;
    switch (c.kind) {
      case ControlKind::TextBox:
        expected = qs(labelOf[c.name]).simplified();
        role = QAccessible::EditableText;
        break;
      case ControlKind::PushButton:
        expected = qs(c.caption).remove('&').simplified();
        role = QAccessible::Button;
        break;
      case ControlKind::OptionButton:
        expected = qs(c.caption).remove('&').simplified();
        role = QAccessible::RadioButton;
        break;
      case ControlKind::Frame:
        expected = c.caption.empty() ? qs(c.role) : qs(c.caption).remove('&').simplified();
        role = QAccessible::Grouping;
        break;
      case ControlKind::Image:
        expected = qs(c.role);
        role = QAccessible::Graphic;
        break;
      case ControlKind::Label:
        expected = qs(c.caption).simplified();
        role = QAccessible::StaticText;
        break;
    }
    EXPECT_FALSE(name.isEmpty()) << c.name;
    EXPECT_EQ(name, expected) << c.name;
    EXPECT_EQ(accessibleRole(w), role) << c.name;
    if (!c.role.empty() && qs(c.role) != expected) {
      EXPECT_EQ(description, qs(c.role)) << c.name;
    }
    if (!c.names.empty()) {
      EXPECT_EQ(qobject_cast<QLabel*>(w)->buddy(), window->findChild<QLineEdit*>(qs(c.names))) << c.name;
    }
    // A text box shows its unit and meaning as its tooltip.
    if (c.kind == ControlKind::TextBox) {
      EXPECT_EQ(w->toolTip(), qs(c.role)) << c.name;
    }
  }
}

// Enter, on the main keyboard or the keypad, presses the push button that
// has the focus, as Space does, in every window.
TEST_P(EveryWindowReads, EnterPressesTheFocusedButton) {
  const WindowDef& def = *GetParam().definition;
  int buttons = 0;
  for (const ControlDef& c : def.controls) {
    if (c.kind != ControlKind::PushButton) continue;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      // Shown again each time: the menu window's buttons open other windows.
      QMainWindow* window = shown(def.name);
      ASSERT_NE(window, nullptr);
      auto* button = window->findChild<QPushButton*>(qs(c.name));
      ASSERT_NE(button, nullptr) << c.name;
      button->setFocus();
      ASSERT_EQ(QApplication::focusWidget(), button) << c.name;
      const QSignalSpy clicks(button, &QPushButton::clicked);
      QTest::keyClick(button, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
      EXPECT_EQ(clicks.count(), 1) << c.name << (key == Qt::Key_Enter ? " keypad Enter" : " Enter");
    }
    ++buttons;
  }
  EXPECT_GT(buttons, 0);
}

// The first control of the focus order has the focus when the window opens;
// Tab visits the controls in that order and comes back round, Shift+Tab
// goes the other way. Of a group of options Tab visits only the selected
// one, as the arrow keys move within the group.
TEST_P(EveryWindowReads, TabFollowsTheFocusOrder) {
  const WindowDef& def = *GetParam().definition;
  QMainWindow* window = shown(def.name);
  ASSERT_NE(window, nullptr);
  QStringList expected;
  for (std::string_view name : def.focusOrder) {
    const ControlDef* c = formkit::findControl(def, name);
    if (c->kind == ControlKind::OptionButton && !c->selected) continue;
    expected << qs(name);
  }
  ASSERT_FALSE(expected.isEmpty());
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), expected.front());

  // Round once forwards, then once backwards.
  auto tabRound = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (qsizetype i = 0; i < expected.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), key, modifiers);
      visited << QApplication::focusWidget()->objectName();
    }
    return visited.join(' ').toStdString();
  };
  QStringList round = expected;
  round << expected.front();
  EXPECT_EQ(tabRound(Qt::Key_Tab, Qt::NoModifier), round.join(' ').toStdString());
  std::reverse(round.begin(), round.end());
  EXPECT_EQ(tabRound(Qt::Key_Backtab, Qt::ShiftModifier), round.join(' ').toStdString());
}

// Every menu and menu item has an access key, unique among its neighbours.
TEST_P(EveryWindowReads, EveryMenuHasAnAccessKey) {
  const WindowDef& def = *GetParam().definition;
  QMainWindow* window = shown(def.name);
  ASSERT_NE(window, nullptr);
  auto check = [](const QList<QAction*>& actions, const QString& where) {
    std::set<QString> keys;
    for (QAction* a : actions) {
      const QKeySequence key = QKeySequence::mnemonic(a->text());
      EXPECT_FALSE(key.isEmpty()) << where.toStdString() << ": " << a->text().toStdString();
      EXPECT_TRUE(keys.insert(key.toString()).second) << where.toStdString() << ": " << a->text().toStdString();
    }
  };
  check(window->menuBar()->actions(), QStringLiteral("menu bar"));
  for (QAction* top : window->menuBar()->actions()) {
    ASSERT_NE(top->menu(), nullptr);
    check(top->menu()->actions(), top->text());
  }
}

INSTANTIATE_TEST_SUITE_P(Accessibility, EveryWindowReads, testing::ValuesIn(project::projectForms()),
                         [](const testing::TestParamInfo<Form>& info) {
                           return std::string(info.param.definition->name);
                         });

class KeyboardAlone : public QtWindows, public testing::Test {
 protected:
  static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::activePopupWidget();
    if (target == nullptr) target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, k, modifiers);
  }
  static void type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text)); }
  static QString focused() {
    return QApplication::focusWidget() == nullptr ? QString() : QApplication::focusWidget()->objectName();
  }
};

// From the menu window to a result and back, by the keyboard alone: Tab to
// the button and Space opens RPM to MPH, the four inputs are typed with Tab
// between them, Space on Calculate, and the result is read as a screen
// reader reads it; a required-field message in between is read out too.
// Alt+F, C closes the window and the menu window has the focus again.
TEST_F(KeyboardAlone, RpmToMphFromTheMenuWindow) {
  QMainWindow* menu = tk.widget("frmchoice");
  ASSERT_TRUE(QTest::qWaitForWindowActive(menu));
  EXPECT_EQ(focused(), "btndyno");
  key(Qt::Key_Tab);
  EXPECT_EQ(focused(), "btntrans");
  key(Qt::Key_Space);
  QMainWindow* trans = tk.widget("frmtrans");
  ASSERT_NE(trans, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(trans));
  EXPECT_EQ(focused(), "txtrpm1");

  // Calculate with a box left empty: the message, readable, and no result.
  type("5465");
  key(Qt::Key_Tab);
  type("26.6");
  key(Qt::Key_Tab);
  key(Qt::Key_Tab);
  key(Qt::Key_Tab);
  ASSERT_EQ(focused(), "cmdCalc");
  key(Qt::Key_Space);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Enter all data, except MPH");
  EXPECT_EQ(messages[0].name, "Milvane v1.04");
  EXPECT_EQ(messages[0].description, "Enter all data, except MPH");
  EXPECT_TRUE(messages[0].modal);
  // The focus comes back to the button once the message is dismissed.
  ASSERT_TRUE(QTest::qWaitForWindowActive(trans));
  EXPECT_EQ(focused(), "cmdCalc");

  key(Qt::Key_Backtab, Qt::ShiftModifier);
  key(Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(focused(), "txtgear1");
  type("0.67");
  key(Qt::Key_Tab);
  type("3.32");
  key(Qt::Key_Tab);
  ASSERT_EQ(focused(), "cmdCalc");
  key(Qt::Key_Space);
  EXPECT_EQ(messages.size(), 1u);
  QLineEdit* result = trans->findChild<QLineEdit*>("txtmph1");
  EXPECT_EQ(accessibleText(result, QAccessible::Name), "MPH");
  EXPECT_EQ(accessibleText(result, QAccessible::Value), "195");
  key(Qt::Key_Tab);
  EXPECT_EQ(focused(), "txtmph1");

  key(Qt::Key_F, Qt::AltModifier);
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(QApplication::activePopupWidget()->objectName(), "mnuFile");
  key(Qt::Key_C);
  EXPECT_EQ(tk.widget("frmtrans"), nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(menu));
}

// Enter on the focused Calculate button runs the calculation; Enter in a
// text box does nothing, since no button is a default button.
TEST_F(KeyboardAlone, EnterOnCalculate) {
  QMainWindow* w = shown("frmtrn2");
  ASSERT_NE(w, nullptr);
  for (const char* text : {"60", "26", "1", "3.73"}) {
    type(text);
    key(Qt::Key_Return);
    key(Qt::Key_Tab);
  }
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(w->findChild<QLineEdit*>("txtrpm")->text(), "");
  ASSERT_EQ(focused(), "cmdcalc");
  key(Qt::Key_Return);
  EXPECT_EQ(w->findChild<QLineEdit*>("txtrpm")->text(), "2892");
  EXPECT_TRUE(messages.empty());
}

// The option groups: the arrow keys choose the other option, which the
// calculation then reads.
TEST_F(KeyboardAlone, ArrowKeysChooseTheUnits) {
  QMainWindow* w = shown("frmdisplace");
  ASSERT_NE(w, nullptr);
  type("4");
  key(Qt::Key_Tab);
  type("3");
  key(Qt::Key_Tab);
  key(Qt::Key_Backspace);
  type("8");
  key(Qt::Key_Tab);
  key(Qt::Key_Tab);
  ASSERT_EQ(focused(), "optmm");
  key(Qt::Key_Down);
  EXPECT_EQ(focused(), "optin");
  EXPECT_TRUE(w->findChild<QRadioButton*>("optin")->isChecked());
  key(Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(focused(), "cmdcalc");
  key(Qt::Key_Space);
  EXPECT_EQ(w->findChild<QLineEdit*>("txtin")->text(), "301.5927");
  EXPECT_EQ(w->findChild<QLineEdit*>("txtcc")->text(), "4942.218");
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace milvane
