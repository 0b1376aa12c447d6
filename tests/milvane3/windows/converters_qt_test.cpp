// The two speed converters through the real Qt windows, offscreen: opened
// from the menu window, the worked examples and the cases around them
// pasted and calculated in their locale, the focus order, the Help menu of
// gear tables and the editor started on a table.

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>
#include <utility>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include "milvane3/project.h"
#include "tests/milvane3/windows/worked_examples.h"
#include "tests/qt_support.h"
#include "formkit/qt/qt_toolkit.h"
#include "tools/converters.h"

namespace milvane {
namespace {

using formkit::QtToolkit;

// Puts one directory in place of PATH for the life of the object, so that
// only the programs in it can be started.
class PathOverride {
 public:
  explicit PathOverride(const QString& directory) : saved_(qgetenv("PATH")) {
    qputenv("PATH", directory.toUtf8());
  }
  ~PathOverride() { qputenv("PATH", saved_); }
  PathOverride(const PathOverride&) = delete;
  PathOverride& operator=(const PathOverride&) = delete;

 private:
  QByteArray saved_;
};

class ConverterQt : public QtProgram {
 protected:
  // Replaces a box's text at once, as pasting does.
  static void paste(QMainWindow* w, std::string_view box, const QString& text) {
    auto* edit = w->findChild<QLineEdit*>(qs(box));
    edit->setFocus();
    edit->clear();
    edit->insert(text);
  }
};

// Every case in both windows, one after another: a result, or the
// bad-entry box with the result box keeping what it showed.
TEST_F(ConverterQt, WorkedExamplesAndBadEntries) {
  struct Converter {
    QMainWindow* window;
    const tools::Tool& tool;
    const char* button;
    QString shown;
  };
  Converter trans{open("btntrans", "frmtrans"), tools::rpm_to_mph::kTool, "cmdCalc", {}};
  Converter trn2{open("Command1", "frmtrn2"), tools::mph_to_rpm::kTool, "cmdcalc", {}};
  ASSERT_NE(trans.window, nullptr);
  ASSERT_NE(trn2.window, nullptr);
  for (const examples::ConverterCase& c : examples::kConverterCases) {
    SCOPED_TRACE(c.name);
    Converter& w = c.direction == examples::Direction::RpmToMph ? trans : trn2;
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    messages.clear();
    for (std::size_t i = 0; i < c.texts.size(); ++i)
      paste(w.window, w.tool.inputs[i].name, QString::fromLatin1(c.texts[i]));
    w.window->findChild<QPushButton*>(w.button)->click();
    if (c.shown != nullptr) {
      EXPECT_TRUE(messages.isEmpty());
      w.shown = c.shown;
    } else {
      EXPECT_EQ(messages, QStringList({"Bad entry, recheck entries"}));
    }
    EXPECT_EQ(w.window->findChild<QLineEdit*>(qs(w.tool.results[0].name))->text(), w.shown);
  }
}

// Tab goes through the four inputs top to bottom, the calculate button, then
// the result box; the first input has the focus when the window opens.
TEST_F(ConverterQt, FocusOrder) {
  const std::pair<const char*, QStringList> windows[] = {
      {"frmtrans", {"txtrpm1", "txttire1", "txtgear1", "txtrp1", "cmdCalc", "txtmph1"}},
      {"frmtrn2", {"txtmph", "txttire", "txtgear", "txtrp", "cmdcalc", "txtrpm"}},
  };
  for (const auto& [name, expected] : windows) {
    tk.show(name);
    QMainWindow* w = tk.widget(name);
    ASSERT_NE(w, nullptr);
    QWidget* first = w->findChild<QWidget*>(expected.front());
    EXPECT_EQ(w->focusWidget(), first) << name;
    QStringList order;
    QWidget* c = first;
    for (qsizetype i = 0; i < expected.size(); ++i, c = c->nextInFocusChain()) {
      while (c->focusPolicy() == Qt::NoFocus) c = c->nextInFocusChain();
      order << c->objectName();
    }
    EXPECT_EQ(order, expected) << name;
  }
}

// Help follows File, with the six tables in order and no separators; the
// quote marks are shown and '&' marks the access key.
TEST_F(ConverterQt, HelpMenuHoldsTheSixTables) {
  for (const char* name : {"frmtrans", "frmtrn2"}) {
    tk.show(name);
    QMainWindow* w = tk.widget(name);
    ASSERT_NE(w, nullptr);
    QStringList bar;
    for (QAction* a : w->menuBar()->actions()) bar << a->objectName() + "=" + a->text();
    EXPECT_EQ(bar, QStringList({"mnuFile=&File", "mnuHelp=&Help"})) << name;
    QStringList items;
    for (QAction* a : w->findChild<QMenu*>("mnuHelp")->actions()) items << a->objectName() + "=" + a->text();
    EXPECT_EQ(items, QStringList({
                         R"(mnuTranny=Tranny Table "02&0")",
                         R"(mnutran02a=Tranny Table "02&A")",
                         R"(mnutran02c=Tranny Table "02&C")",
                         R"(mnutran096=Tranny Table "09&6")",
                         R"(mnutrandf=Tranny Table "&Dasher/Fox")",
                         R"(mnutranb=Tranny Table "&Van")",
                     }))
        << name;
  }
}

// The real program start: an "xdg-open" of our own, first on PATH, records
// the arguments it was started with.
TEST_F(ConverterQt, HelpItemStartsTheEditorWithTheFullPath) {
  QTemporaryDir bin;
  ASSERT_TRUE(bin.isValid());
  const QString record = bin.filePath("arguments.txt");
  {
    QFile script(bin.filePath("xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(
        QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '%1.part'\n/bin/mv '%1.part' '%1'\n")
            .arg(record)
            .toUtf8());
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }
  QMainWindow* w = open("Command1", "frmtrn2");
  ASSERT_NE(w, nullptr);
  {
    const PathOverride only(bin.path());
    w->findChild<QAction*>("mnutrandf")->trigger();
  }

  QDeadlineTimer deadline(10000);
  while (!QFile::exists(record) && !deadline.hasExpired()) QThread::msleep(20);
  QFile file(record);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the editor was not started";
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(lines, QStringList({"1", QString::fromStdString(tk.applicationDirectory()) + "/d&fgear.txt"}));
  EXPECT_TRUE(messages.isEmpty());
}

// No editor opens the table. Without xdg-open on PATH the message comes at
// once; an xdg-open that ends with an error (status 4: no application for
// plain text, as on a bare window manager) brings it when it ends, for the
// handler did not wait. Each names the file and says to set a default text
// editor, and the window stays.
TEST_F(ConverterQt, TableThatNoEditorOpensIsReported) {
  QTemporaryDir empty, failing;
  ASSERT_TRUE(empty.isValid() && failing.isValid());
  {
    QFile script(failing.filePath("xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexit 4\n");
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }
  QMainWindow* w = open("btntrans", "frmtrans");
  ASSERT_NE(w, nullptr);
  {
    const PathOverride only(empty.path());
    w->findChild<QAction*>("mnutranb")->trigger();
  }
  EXPECT_EQ(messages.size(), 1);
  {
    const PathOverride only(failing.path());
    w->findChild<QAction*>("mnutran096")->trigger();
  }
  EXPECT_EQ(messages.size(), 1);
  QDeadlineTimer deadline(10000);
  while (messages.size() < 2 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_EQ(messages.size(), 2);
  const QString directory = QString::fromStdString(tk.applicationDirectory());
  for (const auto& [message, file] : {std::pair{messages[0], "busgear.txt"}, std::pair{messages[1], "gears096.txt"}}) {
    EXPECT_TRUE(message.startsWith("The gear table " + directory + "/" + file + " could not be opened"))
        << message.toStdString();
    EXPECT_TRUE(message.contains("Set a default text editor")) << message.toStdString();
  }
  EXPECT_TRUE(w->isVisible());
}

}  // namespace
}  // namespace milvane
