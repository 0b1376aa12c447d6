#pragma once
// What the tests of the Qt binding share: texts from definitions as QString,
// readable names for texts and forms in test output, and the fixture that
// starts the whole program, for the Qt tests and the stress tests alike.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QLocale>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <ostream>
#include <string_view>

#include "milvane3/project.h"
#include "form_print.h"
#include "formkit/qt/qt_toolkit.h"
#include "formkit/toolkit.h"

inline QString qs(std::string_view s) { return QString::fromUtf8(s); }

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace milvane {

// The whole program on the Qt binding, started afresh for each test: every
// message box is answered at once and its text kept in messages, its icon in
// icons, so an unexpected box fails a test instead of hanging it. A test
// that sets Qt's default locale has it set back to the system's.
class QtProgram : public testing::Test {
 protected:
  void SetUp() override {
    tk.answerMessageBox = [this](QMessageBox& box) {
      messages << box.text();
      icons << box.icon();
    };
    tk.start(project::projectRecord());
  }
  void TearDown() override {
    if (!tk.ended()) tk.end();
    settle();
    QLocale::setDefault(QLocale::system());
  }

  // Runs what is pending, then deletes the widgets of unloaded windows.
  static void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The loaded window's widget, or nullptr.
  QMainWindow* window(std::string_view name) const { return tk.widget(name); }

  template <typename T>
  T* find(std::string_view window, std::string_view name) const {
    QMainWindow* w = tk.widget(window);
    return w == nullptr ? nullptr : w->findChild<T*>(qs(name));
  }
  // Opens a tool window with its button on the menu window.
  QMainWindow* open(std::string_view button, std::string_view window) {
    find<QPushButton>("frmchoice", button)->click();
    QMainWindow* w = tk.widget(window);
    if (w != nullptr) {
      EXPECT_TRUE(w->isVisible()) << window;
    }
    return w;
  }
  // Replaces a box's text as a user would: clear it, then type key by key.
  void type(std::string_view window, std::string_view box, const QString& text) {
    QLineEdit* edit = find<QLineEdit>(window, box);
    ASSERT_NE(edit, nullptr) << box;
    edit->clear();
    for (QChar ch : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(edit, &press);
    }
    ASSERT_EQ(edit->text(), text);
  }
  QString text(std::string_view window, std::string_view box) const { return find<QLineEdit>(window, box)->text(); }
  void click(std::string_view window, std::string_view button) { find<QPushButton>(window, button)->click(); }
  // Chooses a menu item.
  void choose(std::string_view window, std::string_view item) { find<QAction>(window, item)->trigger(); }

  formkit::QtToolkit tk{*qApp};
  QStringList messages;
  QList<QMessageBox::Icon> icons;
};

}  // namespace milvane
