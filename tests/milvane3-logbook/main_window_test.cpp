// The logbook's window, offscreen: opening, saving and closing, and what
// it tells when a file cannot be read or written.

#include "milvane3-logbook/main_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include <QMessageBox>
#include <QProgressBar>
#include <QPointer>
#include <QProgressDialog>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "plot/chart.h"
#include "milvane3-logbook/document/log_document.h"
#include "milvane3-logbook/document/log_table.h"
#include "milvane3-logbook/mapping_dialog.h"
#include "milvane3-logbook/work_progress.h"
#include "milvane3-logbook/views/season_view.h"
#include "milvane3-logbook/views/gear_page.h"
#include "tools/dyno.h"

#include "tests/run_program.h"

namespace milvane::logbook {
namespace {

using testing_support::runProgram;

// Runs `act`, answering the one message box it opens with `answer`;
// gives the box's text, or nothing when none opened.
QString answered(const std::function<void()>& act, QMessageBox::StandardButton answer = QMessageBox::Ok,
                 bool* barShown = nullptr) {
  QString text;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    text = box->text();
    if (barShown != nullptr)  // a progress bar still up, over the message
      for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QProgressDialog*>(w) != nullptr && w->isVisible()) *barShown = true;
    box->button(answer)->click();
  });
  poll.start(10);
  act();
  return text;
}

// Runs `act`, answering each message box it opens with the next of
// `answers` (Cancel once they run out); gives the boxes' texts in order.
QStringList boxes(const std::function<void()>& act, std::vector<QMessageBox::StandardButton> answers) {
  QStringList texts;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || box->property("answered").toBool()) return;
    box->setProperty("answered", true);
    texts << box->text();
    const QMessageBox::StandardButton answer = answers.empty() ? QMessageBox::Cancel : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    QAbstractButton* button = box->button(answer);
    // A button of the box's own (Reload) is answered by its role's standard button.
    for (QAbstractButton* own : box->buttons())
      if (button == nullptr && answer == QMessageBox::Reset && box->buttonRole(own) == QMessageBox::ResetRole) button = own;
    if (button == nullptr) button = box->escapeButton();
    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
  });
  poll.start(10);
  act();
  return texts;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return path;
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

class Window : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    season = writeFile(dir, "season.csv", readFile(MILVANE_SEASON));
    // The mapping dialog taken as the automatic matching fills it in,
    // unless a test answers it otherwise.
    window.answerMappingWith([this](MappingDialog& dialog) -> std::optional<runlog::MappingSettings> {
      ++asked;
      if (answer) return answer(dialog);
      return dialog.settings();
    });
  }
  QString statusLine() { return window.statusBar()->findChild<QLabel*>("counts")->text(); }

  QTemporaryDir dir;
  QString season;
  MainWindow window{calc::NumberLocale{}};
  int asked = 0;
  MainWindow::MappingAnswer answer;
};

// A long log: the guide's runs with their drive, over and over. While it
// opens, or while its runs are computed anew, each pass of the events notes
// the values the bar shows and presses Cancel once it reaches `cancelAt`.
class LongLog : public Window {
 protected:
  void SetUp() override {
    Window::SetUp();
    if (HasFatalFailure()) return;
    const char* const runs[] = {
        "2026-04-11,Eddyville,3150,185,13.42,1.98,104.2,58,29.71,first pass of the year,rear\n",
        "2026-05-02,Cordova,3150,185,,1.91,106.8,75,29.33,timing slip unreadable,rear\n",
        "2026-06-20,Cordova,3150,185,12.97,1.89,107.9,88,29.21,\"hot, humid\",rear\n",
    };
    for (int r = 0; r < 30'000; ++r) bytes += runs[r % 3];
    long_ = writeFile(dir, "long.csv", bytes);
    QObject::connect(&watch, &QTimer::timeout, [this] {
      auto* progress = window.findChild<QProgressDialog*>(bar);
      if (progress == nullptr) return;
      if (progress != seen) {
        seen = progress;
        // Cancel pressed as soon as the bar shows the step.
        QObject::connect(progress->findChild<QProgressBar*>(), &QProgressBar::valueChanged, &watch,
                         [this, progress](int value) {
                           values.push_back(value);
                           if (value >= cancelAt) progress->cancel();
                         });
        progress->show();  // at once, as on a machine slow enough for the bar to show
      }
    });
    watch.start(0);
  }

  // The long log open, and Columns and Notation about to be answered with a
  // decimal comma (no ET reads), its runs computed under a bar of their own.
  void openForADecimalComma() {
    ASSERT_TRUE(window.open(long_));
    answer = [](MappingDialog& dialog) -> std::optional<runlog::MappingSettings> {
      dialog.notation().setCurrentIndex(1);
      return dialog.settings();
    };
    bar = "dlgComputing";
  }

  QByteArray bytes = "Date,Track,Car Weight,Passenger Weight,ET,60 ft,MPH,Temp,Baro,Notes,Drive\n";
  QString long_;
  int cancelAt = std::numeric_limits<int>::max();
  std::vector<int> values;
  QString bar = "dlgOpening";
  QPointer<QProgressDialog> seen;  // null again once that bar is gone
  QTimer watch;
};

// The guide's season has no column for the drive: the dialog asks, filled in
// by the automatic matching, and what it is told reads the log as
// milvane3-calc's options do.
TEST_F(Window, TheMappingDialogIsTheCommandLinesOptions) {
  answer = [](MappingDialog& dialog) -> std::optional<runlog::MappingSettings> {
    EXPECT_EQ(dialog.columnOf("et").currentText(), "ET");
    EXPECT_EQ(dialog.columnOf("sixty-foot").currentText(), "60 ft");
    EXPECT_EQ(dialog.columnOf("pressure").currentText(), "Baro");
    EXPECT_FALSE(dialog.valueOf("et").isEnabled());
    EXPECT_EQ(dialog.columnOf("drive").currentText(), "the same for every run");
    EXPECT_TRUE(dialog.valueOf("drive").isEnabled());
    EXPECT_EQ(dialog.valueOf("drive").text(), "front");
    EXPECT_EQ(dialog.notation().currentIndex(), 0);
    dialog.valueOf("drive").setText("rear");
    return dialog.settings();
  };
  ASSERT_TRUE(window.open(season));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(window.document().written(runlog::Added::All), runProgram(MILVANE_CALC, {"dyno", "--csv", MILVANE_SEASON, "--drive", "rear"}).out);

  // Another column for an input, as --column names it; the ET column
  // becomes the user's own.
  const QString times = writeFile(dir, "times.csv",
                                  "Date,Car Weight,Passenger Weight,Time,MPH,ET\n"
                                  "2026-04-11,3150,185,13.42,104.2,slip lost\n");
  answer = [](MappingDialog& dialog) -> std::optional<runlog::MappingSettings> {
    dialog.columnOf("et").setCurrentIndex(3);
    return dialog.settings();
  };
  ASSERT_TRUE(window.open(times));
  EXPECT_EQ(window.document().written(runlog::Added::All),
            runProgram(MILVANE_CALC, {"dyno", "--csv", times.toStdString(), "--column", "et=Time"}).out);

  // Cancelled: nothing changes.
  answer = [](MappingDialog&) { return std::optional<runlog::MappingSettings>(); };
  const std::string before = window.document().written();
  bool opened = true;
  EXPECT_EQ(answered([&] { opened = window.open(season); }), "");
  EXPECT_FALSE(opened);
  EXPECT_EQ(window.document().written(), before);
  EXPECT_EQ(window.path(), times);
}

// The notation chosen anew for the log in the window, as a step to undo.
TEST_F(Window, TheNotationIsChosenForTheLogInTheWindow) {
  const QString german = writeFile(dir, "saison.csv",
                                   "Car Weight;Passenger Weight;ET;MPH;drive\n3150;185;13,42;104,2;rear\n");
  ASSERT_TRUE(window.open(german));
  EXPECT_EQ(window.document().runsWithMessage(), 1u);  // read with a decimal point
  answer = [](MappingDialog& dialog) -> std::optional<runlog::MappingSettings> {
    EXPECT_EQ(dialog.notation().count(), 2);
    dialog.notation().setCurrentIndex(1);
    return dialog.settings();
  };
  window.chooseColumns();
  EXPECT_EQ(window.document().runsWithMessage(), 0u);
  EXPECT_TRUE(window.isWindowModified());
  EXPECT_EQ(window.document().written(runlog::Added::All), runProgram(MILVANE_CALC, {"dyno", "--csv", german.toStdString(), "--locale", "de_DE"}).out);
  window.document().undoStack().undo();
  EXPECT_EQ(window.document().runsWithMessage(), 1u);
  EXPECT_FALSE(window.isWindowModified());
}

TEST_F(Window, OpensEditsAndSavesALog) {
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Untitled[*] \u2014 Milvane Logbook"));
  EXPECT_EQ(statusLine(), "0 runs");
  ASSERT_TRUE(window.open(season));
  EXPECT_EQ(statusLine(), "6 runs, 1 with a message");
  EXPECT_FALSE(window.isWindowModified());

  window.model().setData(window.model().index(3, 4), QStringLiteral("13.05"), Qt::EditRole);
  EXPECT_EQ(statusLine(), "6 runs");
  EXPECT_TRUE(window.isWindowModified());
  EXPECT_TRUE(window.windowTitle().startsWith("season.csv[*]"));

  // The log has no drive column and no results: asked once whether they go in.
  bool done = false;
  EXPECT_EQ(boxes([&] { done = window.save(); }, {QMessageBox::Yes}),
            QStringList{"Write the results into season.csv too?"});
  ASSERT_TRUE(done);
  EXPECT_FALSE(window.isWindowModified());
  const QByteArray saved = readFile(season);
  EXPECT_TRUE(saved.startsWith("Date,Track,Car Weight,Passenger Weight,ET,60 ft,MPH,Temp,Baro,Notes,drive,et-hp,"));
  EXPECT_TRUE(saved.contains("2026-05-02,Cordova,3150,185,13.05,1.91,106.8,75,29.33,timing slip unreadable,front,"));
  // No temporary file is left beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"season.csv"});
}

TEST_F(Window, AFileThatCannotBeReadChangesNothing) {
  ASSERT_TRUE(window.open(season));
  window.model().setData(window.model().index(0, 9), QStringLiteral("kept"), Qt::EditRole);
  const std::string before = window.document().written();

  struct Case {
    QString path;
    QString says;
  };
  const QString missing = dir.filePath("missing.csv");
  const Case cases[] = {
      {missing, "Cannot open " + missing + ": No such file or directory"},
      {dir.path(), "Cannot open " + dir.path() + ": it is a folder"},
      {writeFile(dir, "season.xlsx", QByteArray("PK\x03\x04\x14\x00\x06\x00", 8)),
       "Cannot open " + dir.filePath("season.xlsx") +
           ": it is a spreadsheet's own file, not a CSV log: save it from the spreadsheet as CSV"},
      {writeFile(dir, "a.out", QByteArray("\x7f" "ELF\x02\x01\x01\x00", 8)),
       "Cannot open " + dir.filePath("a.out") + ": it is not a CSV log: it holds binary data"},
  };
  for (const Case& c : cases) {
    bool opened = true;
    EXPECT_EQ(answered([&] { opened = window.open(c.path); }), c.says);
    EXPECT_FALSE(opened);
    EXPECT_EQ(window.document().written(), before) << c.path.toStdString();
    EXPECT_EQ(window.path(), season);
    EXPECT_TRUE(window.isWindowModified());
  }
}

TEST_F(Window, AFileThatCannotBeWrittenKeepsTheChangesUnsaved) {
  ASSERT_TRUE(window.open(season));
  window.document().addRun(5);
  const QString nowhere = dir.filePath("no such folder/season.csv");
  bool saved = true;
  const QStringList told = boxes([&] { saved = window.saveTo(nowhere); }, {QMessageBox::No, QMessageBox::Ok});
  ASSERT_EQ(told.size(), 2);
  EXPECT_TRUE(told[1].startsWith("Cannot save " + nowhere + ": "));
  EXPECT_FALSE(saved);
  EXPECT_EQ(boxes([&] { saved = window.saveTo(dir.path()); }, {QMessageBox::No, QMessageBox::Ok}).value(1),
            "Cannot save " + dir.path() + ": it is a folder");
  EXPECT_FALSE(saved);
  EXPECT_TRUE(window.isWindowModified());
  EXPECT_EQ(window.path(), season);
  EXPECT_EQ(readFile(season), readFile(MILVANE_SEASON));
}

TEST_F(Window, ClosingWithUnsavedChangesAsks) {
  ASSERT_TRUE(window.open(season));
  QCloseEvent unchanged;
  EXPECT_EQ(answered([&] { QApplication::sendEvent(&window, &unchanged); }), "");
  EXPECT_TRUE(unchanged.isAccepted());

  window.document().deleteRuns({0});
  QCloseEvent cancelled;
  EXPECT_EQ(answered([&] { QApplication::sendEvent(&window, &cancelled); }, QMessageBox::Cancel),
            "Save the changes to season.csv before closing?");
  EXPECT_FALSE(cancelled.isAccepted());

  // Saved with its own columns: the file as it was but for the run deleted.
  QCloseEvent saving;
  boxes([&] { QApplication::sendEvent(&window, &saving); }, {QMessageBox::Save, QMessageBox::No});
  EXPECT_TRUE(saving.isAccepted());
  QByteArray expected = readFile(MILVANE_SEASON);
  const qsizetype firstRun = expected.indexOf('\n') + 1;
  expected.remove(firstRun, expected.indexOf('\n', firstRun) + 1 - firstRun);
  EXPECT_EQ(readFile(season), expected);

  window.document().deleteRuns({0});
  QCloseEvent discarded;
  answered([&] { QApplication::sendEvent(&window, &discarded); }, QMessageBox::Discard);
  EXPECT_TRUE(discarded.isAccepted());
}

// The chart beside the table is milvane3-calc's --chart of the same log,
// and follows the runs as they change.
TEST_F(Window, TheSeasonChartIsTheCommandLinesAndFollowsTheRuns) {
  ASSERT_TRUE(window.open(season));
  const auto& view = *window.findChild<SeasonView*>("season");
  const std::string command = "cd '" + dir.path().toStdString() + "' && " + MILVANE_CALC +
                              " dyno --csv season.csv --x Date --chart season.svg >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 256);  // a row with a message: status 1
  const std::string fromCommandLine = readFile(dir.filePath("season.svg")).toStdString();
  EXPECT_EQ(plot::render(view.chartAt(960, 600), plot::Format::Svg), fromCommandLine);

  // Runs along the chart by another column, as --x names it.
  auto& by = *window.findChild<QComboBox*>("xcolumn");
  EXPECT_EQ(by.currentText(), "Date");
  const int track = by.findText("Track");
  by.setCurrentIndex(track);
  emit by.activated(track);
  const std::string byTrack = "cd '" + dir.path().toStdString() + "' && " + MILVANE_CALC +
                              " dyno --csv season.csv --x Track --chart by-track.svg >/dev/null 2>&1";
  ASSERT_EQ(std::system(byTrack.c_str()), 256);
  EXPECT_EQ(plot::render(view.chartAt(960, 600), plot::Format::Svg),
            readFile(dir.filePath("by-track.svg")).toStdString());

  window.model().setData(window.model().index(3, 4), QStringLiteral("13.05"), Qt::EditRole);
  const plot::Chart edited = view.chartAt(960, 600);
  EXPECT_TRUE(edited.notes.empty());  // the run without an ET was listed under the chart
  ASSERT_FALSE(edited.lines.empty());
  EXPECT_TRUE(edited.lines[0].points[3].has_value());
}

// A new window holds an empty log: every heading reads in full, and the
// chart, titled, says where the runs come from.
TEST_F(Window, AnEmptyLogIsReadyForTheFirstRun) {
  QTableView& table = window.table();
  for (int c = 0; c < window.model().columnCount(); ++c)
    EXPECT_GE(table.columnWidth(c), table.horizontalHeader()->sectionSizeHint(c))
        << window.model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
  QCoreApplication::processEvents();  // the chart is drawn once the window's events run
  const plot::Chart& shown = window.findChild<SeasonView*>("season")->chart();
  EXPECT_EQ(shown.title, "Horsepower run by run");
  ASSERT_EQ(shown.notes.size(), 1u);
  EXPECT_EQ(shown.notes[0].rfind("No runs yet", 0), 0u) << shown.notes[0];
  EXPECT_NE(shown.notes[0].find("Edit > Add Run (Ctrl+Return)"), std::string::npos) << shown.notes[0];
}

TEST_F(Window, ClickingARunsMarkSelectsItsRow) {
  ASSERT_TRUE(window.open(season));
  window.resize(1000, 800);
  window.show();
  auto& view = *window.findChild<SeasonView*>("season");
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  const plot::Chart shown = view.chartAt(view.width(), view.height());
  ASSERT_EQ(shown.width, view.width());  // drawn at its own size
  const plot::Plot plot = plot::plotOf(shown);
  // The fifth run's average mark (Average HP is the third line).
  ASSERT_TRUE(shown.lines.at(2).points.at(4).has_value());
  const plot::Point mark = *shown.lines[2].points[4];
  const QPointF at(plot.px(mark.x) + 3, plot.py(mark.y) - 2);
  EXPECT_EQ(view.rowAt(at), 4);
  EXPECT_EQ(view.rowAt(at + QPointF(0, 40)), -1);  // between the marks: nothing
  QMouseEvent press(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &press);
  const QModelIndexList selected = window.table().selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected.front().row(), 4);
}

// Tools > Gear Chart opens the gear chart page in a window of its own, in
// the user's notation, and the same window again the next time.
TEST_F(Window, GearChartInAWindowOfItsOwn) {
  window.show();
  QAction* open = window.findChild<QAction*>("mnuGearChart");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
  open->trigger();
  auto* page = window.findChild<GearPage*>();
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page->window(), &window);
  EXPECT_TRUE(page->isVisible());
  EXPECT_EQ(page->window()->windowTitle(), QString::fromUtf8("Gear Chart \u2014 Milvane Logbook"));
  page->window()->close();
  EXPECT_FALSE(page->isVisible());
  open->trigger();
  EXPECT_EQ(window.findChildren<GearPage*>().size(), 1);
  EXPECT_TRUE(page->isVisible());
}

// The shortcuts as the keyboard gives them to the table.
TEST_F(Window, TheTableTakesTheUsualKeys) {
  ASSERT_TRUE(window.open(season));
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTableView& table = window.table();
  table.setFocus();
  table.setCurrentIndex(window.model().index(0, 0));
  table.selectRow(0);

  QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("2026-04-11\tEddyville\t3150"));
  QTest::keyClick(&table, Qt::Key_Delete);
  EXPECT_EQ(window.model().rowCount(), 5);
  QTest::keyClick(&table, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window.model().rowCount(), 6);
  QTest::keyClick(&table, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(window.model().rowCount(), 5);
  table.setCurrentIndex(window.model().index(4, 0));
  QTest::keyClick(&table, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(window.model().rowCount(), 6);
  EXPECT_EQ(window.model().data(window.model().index(5, 9), Qt::DisplayRole).toString(), "first pass of the year");
  QTest::keyClick(&table, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(window.model().rowCount(), 7);
}

TEST_F(Window, ExportsTheChartAndTheResults) {
  ASSERT_TRUE(window.open(season));
  const std::string command = "cd '" + dir.path().toStdString() + "' && " + MILVANE_CALC +
                              " dyno --csv season.csv --x Date --chart from-calc.png >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 256);
  ASSERT_TRUE(window.exportChartTo(dir.filePath("season.png")));
  EXPECT_EQ(readFile(dir.filePath("season.png")), readFile(dir.filePath("from-calc.png")));
  EXPECT_EQ(answered([&] { window.exportChartTo(dir.filePath("season.jpg")); }),
            "Cannot export to " + dir.filePath("season.jpg") + ": a chart is written as .svg or .png");
  ASSERT_TRUE(window.exportResultsTo(dir.filePath("results.csv")));
  EXPECT_TRUE(readFile(dir.filePath("results.csv")).startsWith("run,Date,et-hp,mph-hp,pwr-to-wt,average-hp,message\n"));
  EXPECT_EQ(answered([&] { window.exportResultsTo(dir.path()); }), "Cannot export to " + dir.path() + ": it is a folder");
}

TEST(WindowSettings, RecentFilesAreKept) {
  QTemporaryDir dir;
  QSettings settings(dir.filePath("logbook.ini"), QSettings::IniFormat);
  const QString first = writeFile(dir, "first.csv", readFile(MILVANE_SEASON));
  const QString second = writeFile(dir, "second.csv", readFile(MILVANE_SEASON));
  const auto asIs = [](MappingDialog& dialog) { return std::optional<runlog::MappingSettings>(dialog.settings()); };
  {
    MainWindow window(calc::NumberLocale{}, &settings);
    window.answerMappingWith(asIs);
    window.open(first);
    window.open(second);
    window.open(first);
    EXPECT_EQ(window.recentFiles(), (QStringList{first, second}));
  }
  MainWindow again(calc::NumberLocale{}, &settings);
  EXPECT_EQ(again.recentFiles(), (QStringList{first, second}));
}

TEST_F(Window, EveryControlIsNamed) {
  answer = [](MappingDialog& dialog) -> std::optional<runlog::MappingSettings> {
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    for (const QWidget* control : dialog.findChildren<QWidget*>()) {
      if (qobject_cast<const QComboBox*>(control) == nullptr && qobject_cast<const QLineEdit*>(control) == nullptr)
        continue;
      EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
      if (qobject_cast<const QComboBox*>(control) != nullptr) {
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* l) { return l->buddy() == control; }))
            << control->objectName().toStdString();
      }
    }
    return dialog.settings();
  };
  ASSERT_TRUE(window.open(season));
  EXPECT_EQ(window.table().accessibleName(), "Runs");
  EXPECT_FALSE(window.findChild<QWidget*>("season")->accessibleName().isEmpty());
  for (const QAction* action : window.findChildren<QAction*>()) {
    if (action->isSeparator() || action->menu() != nullptr) continue;
    EXPECT_FALSE(action->objectName().isEmpty()) << action->text().toStdString();
  }
}

// The progress is told in steps up to the end, and the log is the one
// milvane3-calc computes.
TEST_F(LongLog, OpensWithItsProgressToldUpToTheEnd) {
  ASSERT_TRUE(window.open(long_));
  EXPECT_GT(values.size(), 10u);
  EXPECT_EQ(*std::max_element(values.begin(), values.end()), 1000);
  EXPECT_EQ(window.document().runs(), 30'000u);
  EXPECT_EQ(window.document().written(runlog::Added::All), runProgram(MILVANE_CALC, {"dyno", "--csv", long_.toStdString()}).out);
  EXPECT_EQ(window.path(), long_);
}

// Cancel while the bytes are read or while the runs are computed leaves the
// log in the window as it was, and asks nothing.
TEST_F(LongLog, CancelWhileItOpensLeavesTheWindowAsItWas) {
  ASSERT_TRUE(window.open(season));
  const std::string before = window.document().written();
  for (int at : {100, 700}) {  // reading the bytes, computing the runs
    cancelAt = at;
    values.clear();
    bool opened = true;
    EXPECT_EQ(answered([&] { opened = window.open(long_); }), "");
    EXPECT_FALSE(opened) << at;
    EXPECT_GE(*std::max_element(values.begin(), values.end()), at);
    EXPECT_EQ(window.document().written(), before);
    EXPECT_EQ(window.path(), season);
    EXPECT_EQ(statusLine(), "6 runs, 1 with a message");
  }
}

// A fault found late in a long log: its message stands alone, the bar gone.
TEST_F(LongLog, AFaultFoundLateIsToldWithTheBarGone) {
  ASSERT_TRUE(window.open(season));
  const QString late = writeFile(dir, "late.csv", bytes + "2026-08-15,Eddyville,3080,185,12.88,1.87,108.6,79,29.64,\"no end\n");
  bool barShown = false;
  EXPECT_EQ(answered([&] { window.open(late); }, QMessageBox::Ok, &barShown).toStdString(),
            "Cannot open " + QDir::toNativeSeparators(late).toStdString() +
                ": run 30001, column Notes: a quote opened here is never closed");
  EXPECT_FALSE(barShown);
  EXPECT_EQ(window.path(), season);
}

// Columns and Notation computes every run anew under a progress bar too:
// Cancel leaves the log as read, with no step to undo.
TEST_F(LongLog, CancelWhileColumnsAndNotationComputesLeavesTheLogAsRead) {
  ASSERT_NO_FATAL_FAILURE(openForADecimalComma());
  const std::string read = window.document().written();
  cancelAt = 500;
  values.clear();
  EXPECT_EQ(answered([&] { window.findChild<QAction*>("mnuColumns")->trigger(); }).toStdString(), "");
  ASSERT_FALSE(values.empty());
  EXPECT_GE(*std::max_element(values.begin(), values.end()), 500);
  EXPECT_EQ(window.document().written(), read);
  EXPECT_FALSE(window.document().undoStack().canUndo());
}

// Left to finish, Columns and Notation computes every run anew, its
// progress told up to the end, as one step to undo; the undo computes them
// under a bar of its own too.
TEST_F(LongLog, ColumnsAndNotationComputesEveryRunAnewAsOneStep) {
  ASSERT_NO_FATAL_FAILURE(openForADecimalComma());
  const std::string read = window.document().written();
  values.clear();
  window.findChild<QAction*>("mnuColumns")->trigger();
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(*std::max_element(values.begin(), values.end()), 1000);
  EXPECT_EQ(window.document().runsWithMessage(), 30'000u);
  values.clear();
  window.document().undoStack().undo();
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(*std::max_element(values.begin(), values.end()), 1000);
  EXPECT_EQ(window.document().written(), read);
}

// Long work runs on a worker while the window's thread goes on handling its
// events (a timer keeps firing); what the work throws comes back here.
TEST(WorkProgress, RunsOffTheWindowsThreadWhichHandlesItsEventsMeanwhile) {
  QWidget window;
  WorkProgress progress(&window, QStringLiteral("Milvane Logbook"), QStringLiteral("Working..."),
                        QStringLiteral("dlgWorking"));
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(5);
  const QThread* worker = nullptr;
  progress.run([&] {
    worker = QThread::currentThread();
    QThread::msleep(300);
  });
  EXPECT_NE(worker, QThread::currentThread());
  EXPECT_GE(ticks, 5);
  EXPECT_THROW(progress.run([] { throw runlog::CommandError("no header row"); }), runlog::CommandError);
}

// A spreadsheet's file (Windows-1252, CRLF, a quoted empty cell), one note
// edited and saved with its own columns: byte for byte as it was but for
// that note, in its own encoding.
TEST_F(Window, ASpreadsheetsFileIsSavedAsItCameButForTheEdit) {
  const QByteArray original =
      "Date;Car Weight;Passenger Weight;ET;60 ft;MPH;drive;Notes\r\n"
      "2026-04-11;3150;\"\";13,42;1,98;104,2;rear;\"Stra\xDF" "e nass\"\r\n"
      "2026-04-12;3150;185;13,31;1,96;105,0;rear;12 \xB0" "C\r\n";
  const QString path = writeFile(dir, "german.csv", original);
  answer = [](MappingDialog& dialog) -> std::optional<runlog::MappingSettings> {
    dialog.notation().setCurrentIndex(dialog.notation().findText("Decimal comma (1,5)"));
    return dialog.settings();
  };
  ASSERT_TRUE(window.open(path));
  EXPECT_EQ(window.model().data(window.model().index(0, 7), Qt::DisplayRole).toString(), QString::fromUtf8("Stra\u00DFe nass"));
  window.model().setData(window.model().index(1, 7), QString::fromUtf8("14 \u00B0C, \u00D6l \u20AC"), Qt::EditRole);
  bool saved = false;
  boxes([&] { saved = window.save(); }, {QMessageBox::No});
  ASSERT_TRUE(saved);
  QByteArray expected = original;
  expected.replace("12 \xB0" "C", "14 \xB0" "C, \xD6l \x80");
  EXPECT_EQ(readFile(path).toStdString(), expected.toStdString());
  // The answer is kept for the file: saved again, nothing is asked.
  window.model().setData(window.model().index(1, 3), QStringLiteral("13,30"), Qt::EditRole);
  EXPECT_EQ(boxes([&] { saved = window.save(); }, {}), QStringList());
  EXPECT_TRUE(saved);
  EXPECT_TRUE(readFile(path).contains(";13,30;"));

  // A character Windows-1252 has no byte for is named, and nothing is written.
  const QByteArray before = readFile(path);
  window.model().setData(window.model().index(0, 7), QString::fromUtf8("\u2713"), Qt::EditRole);
  const QStringList told = boxes([&] { saved = window.save(); }, {QMessageBox::Ok});
  EXPECT_FALSE(saved);
  ASSERT_EQ(told.size(), 1);
  EXPECT_EQ(told[0], "Cannot save " + path + QString::fromUtf8(": run 1, column Notes holds \u201C\u2713\u201D, which a "
                                                                "Windows-1252 file cannot hold: change that cell, or "
                                                                "save the log where it can be written as it is"));
  EXPECT_EQ(readFile(path), before);
}

// Excel's "Unicode text" opens as the same log in UTF-8.
TEST_F(Window, UnicodeTextOpens) {
  const std::u16string text = u"\uFEFFDate\tCar Weight\tPassenger Weight\tET\t60 ft\tMPH\tdrive\tNotes\r\n"
                              u"2026-04-11\t3150\t185\t13.42\t1.98\t104.2\trear\tcaf\u00E9\r\n";
  QByteArray bytes;
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  ASSERT_TRUE(window.open(writeFile(dir, "unicode.txt", bytes)));
  EXPECT_EQ(statusLine(), "1 run");
  EXPECT_EQ(window.model().data(window.model().index(0, 7), Qt::DisplayRole).toString(), QString::fromUtf8("caf\u00E9"));
}

// After Add Run the new run alone is selected; Delete empties cells, and
// Delete Runs takes the runs of the selection.
TEST_F(Window, AddRunSelectsTheNewRunAloneAndDeleteEmptiesCells) {
  ASSERT_TRUE(window.open(season));
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTableView& table = window.table();
  table.setFocus();
  const QModelIndex run3 = window.model().index(2, 9);
  table.selectionModel()->setCurrentIndex(run3, QItemSelectionModel::ClearAndSelect);
  QTest::keyClick(&table, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_EQ(window.model().rowCount(), 7);
  for (const QModelIndex& index : table.selectionModel()->selectedIndexes()) EXPECT_EQ(index.row(), 3);

  QTest::keyClick(&table, Qt::Key_Minus, Qt::ControlModifier);  // Delete Runs
  EXPECT_EQ(window.model().rowCount(), 6);
  EXPECT_EQ(window.model().data(run3, Qt::DisplayRole).toString(), "new plugs");

  table.selectionModel()->setCurrentIndex(run3, QItemSelectionModel::ClearAndSelect);
  QTest::keyClick(&table, Qt::Key_Delete);
  EXPECT_EQ(window.model().rowCount(), 6);
  EXPECT_EQ(window.model().data(run3, Qt::DisplayRole).toString(), "");
  EXPECT_EQ(window.document().undoStack().undoText(), "Clear");
}

// A cell or a block from a spreadsheet goes into the cells from the current
// one; whole runs come in as runs.
TEST_F(Window, APastedCellGoesIntoTheCell) {
  ASSERT_TRUE(window.open(season));
  QTableView& table = window.table();
  const int et = 4;
  table.selectionModel()->setCurrentIndex(window.model().index(1, et), QItemSelectionModel::ClearAndSelect);
  QGuiApplication::clipboard()->setText("11.300\n");
  window.pasteRuns();
  EXPECT_EQ(window.model().rowCount(), 6);
  EXPECT_EQ(window.model().data(window.model().index(1, et), Qt::DisplayRole).toString(), "11.300");

  QGuiApplication::clipboard()->setText("1.90\t106.0\n1.91\t106.5\n");
  table.selectionModel()->setCurrentIndex(window.model().index(4, et + 1), QItemSelectionModel::ClearAndSelect);
  window.pasteRuns();
  EXPECT_EQ(window.model().rowCount(), 6);
  EXPECT_EQ(window.model().data(window.model().index(5, et + 2), Qt::DisplayRole).toString(), "106.5");
  EXPECT_EQ(window.document().undoStack().undoText(), "Paste");

  window.document().undoStack().undo();
  table.selectionModel()->setCurrentIndex(window.model().index(0, 0), QItemSelectionModel::ClearAndSelect);
  window.copyRuns();
  window.pasteRuns();
  EXPECT_EQ(window.model().rowCount(), 7);
}

// A file changed on disk while open is never written over without asking:
// Cancel leaves it as it is on disk, Reload reads it again.
TEST_F(Window, AFileChangedOnDiskIsNeverWrittenOverSilently) {
  ASSERT_TRUE(window.open(season));
  window.model().setData(window.model().index(0, 9), QStringLiteral("edited here"), Qt::EditRole);
  QByteArray appended = readFile(season) + "2026-09-05,Cordova,3150,185,12.80,1.86,109.0,70,29.80,added elsewhere\n";
  {
    QFile file(season);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("2026-09-05,Cordova,3150,185,12.80,1.86,109.0,70,29.80,added elsewhere\n");
  }
  bool saved = true;
  const QStringList told = boxes([&] { saved = window.save(); }, {QMessageBox::Cancel});
  ASSERT_FALSE(told.isEmpty());
  EXPECT_EQ(told[0], "season.csv has changed on disk since it was opened here.");
  EXPECT_FALSE(saved);
  EXPECT_EQ(readFile(season), appended);
  EXPECT_TRUE(window.isWindowModified());

  boxes([&] { saved = window.save(); }, {QMessageBox::Reset});
  EXPECT_FALSE(saved);
  EXPECT_EQ(window.model().rowCount(), 7);
  EXPECT_FALSE(window.isWindowModified());
  EXPECT_EQ(readFile(season), appended);

  // Removed on disk: saving writes it there again, as asked.
  QFile::remove(season);
  window.model().setData(window.model().index(0, 9), QStringLiteral("edited again"), Qt::EditRole);
  EXPECT_EQ(boxes([&] { saved = window.save(); }, {QMessageBox::Save, QMessageBox::No}).value(0),
            "season.csv was removed or renamed on disk since it was opened here.");
  EXPECT_TRUE(saved);
  EXPECT_TRUE(readFile(season).contains("edited again"));
}

// A header naming one input twice opens the dialog with both columns
// offered, the first taken; the one chosen is read.
TEST_F(Window, AHeaderNamingAnInputTwiceAsksWhichColumn) {
  const QString path = writeFile(dir, "twice.csv",
                                 "Car Weight,Passenger Weight,ET,MPH,Temp,Temperature,drive\n"
                                 "3150,185,13.42,104.2,58,90,rear\n");
  answer = [](MappingDialog& dialog) -> std::optional<runlog::MappingSettings> {
    const auto* note = dialog.findChild<QLabel*>("twice");
    EXPECT_TRUE(note != nullptr &&
                note->text().contains(QString::fromUtf8("\u201CTemp\u201D and \u201CTemperature\u201D")));
    EXPECT_EQ(dialog.columnOf("temperature").currentText(), "Temp");
    dialog.columnOf("temperature").setCurrentIndex(5);
    return dialog.settings();
  };
  ASSERT_TRUE(window.open(path));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(window.document().written(runlog::Added::All),
            runProgram(MILVANE_CALC, {"dyno", "--csv", path.toStdString(), "--column", "temperature=Temperature"}).out);
}

// OK on a mistake marks the box and says why; the dialog stays. "The same
// for every run" wins over a column the header has.
TEST(MappingDialogOk, NeverClosesOnAMistake) {
  const std::vector<std::string> header{"Car Weight", "ET", "MPH", "drive"};
  MappingDialog dialog(header, {calc::NumberLocale{}, {}, {}, {}}, calc::NumberLocale{});
  dialog.show();
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  const auto* problem = dialog.findChild<QLabel*>("problem");
  ASSERT_NE(problem, nullptr);
  EXPECT_EQ(problem->text(), "Passenger Weight (lbs.): choose its column, or give the value every run takes.");
  EXPECT_TRUE(dialog.valueOf("passenger-weight").hasFocus() || !QGuiApplication::focusWindow());
  EXPECT_EQ(dialog.valueOf("passenger-weight").property("problem").toBool(), true);

  dialog.valueOf("passenger-weight").setText("185");
  dialog.columnOf("drive").setCurrentIndex(dialog.columnOf("drive").count() - 1);  // the same for every run
  dialog.valueOf("drive").setText("rear");
  dialog.accept();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const runlog::Mapping mapping(tools::dyno::kTool, header, dialog.settings());
  EXPECT_EQ(mapping.cellOf("drive"), std::nullopt);
  EXPECT_EQ(mapping.fixedOf("drive"), "rear");
}

// A 5 MB note, as a stray paste into a spreadsheet leaves: the table and
// every list show it cut, so the log opens and edits as fast as without it.
TEST_F(Window, ALongCellIsShownCut) {
  QByteArray bytes = "Date,Car Weight,Passenger Weight,ET,60 ft,MPH,drive,Notes\n";
  for (int r = 0; r < 40; ++r) bytes += "2026-04-11,3150,185,13.42,1.98,104.2,rear,ok\n";
  bytes += "2026-04-12,3150,185,13.31,1.96,105.0,rear," + QByteArray(5 << 20, 'x') + "\n";
  const QString path = writeFile(dir, "long.csv", bytes);
  window.show();
  QElapsedTimer timer;
  timer.start();
  ASSERT_TRUE(window.open(path));
  QApplication::processEvents();
  const qint64 opened = timer.restart();
  window.model().setData(window.model().index(0, 3), QStringLiteral("13.40"), Qt::EditRole);
  QApplication::processEvents();
  const qint64 edited = timer.elapsed();
  std::printf("a log with a 5 MB note: opened in %lld ms, an edit elsewhere in %lld ms\n",
              static_cast<long long>(opened), static_cast<long long>(edited));

  const QString shown = window.model().data(window.model().index(40, 7), Qt::DisplayRole).toString();
  EXPECT_LE(shown.size(), 201);
  EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
  EXPECT_EQ(window.model().data(window.model().index(40, 7), Qt::EditRole).toString().size(), 5 << 20);
  EXPECT_LE(window.table().columnWidth(7), window.table().fontMetrics().averageCharWidth() * 41);

  // 5 MB with no delimiter and no line end: one header cell. The dialog
  // that asks for the columns lists it cut, and stays within the screen.
  const QString one = writeFile(dir, "one.csv", QByteArray(5 << 20, 'y'));
  int width = 0;
  answer = [&](MappingDialog& dialog) -> std::optional<runlog::MappingSettings> {
    width = dialog.sizeHint().width();
    EXPECT_EQ(dialog.columnOf("et").itemText(0).size(), 41);
    return std::nullopt;
  };
  timer.restart();
  EXPECT_FALSE(window.open(one));
  std::printf("a 5 MB file without a delimiter: asked in %lld ms\n", static_cast<long long>(timer.elapsed()));
  EXPECT_GT(width, 0);
  EXPECT_LE(width, window.screen()->availableGeometry().width());
}

}  // namespace
}  // namespace milvane::logbook
