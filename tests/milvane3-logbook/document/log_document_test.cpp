// A log open in the logbook and the table over it, without a window: open,
// edit and recompute, undo and redo, add and delete runs, and saving.

#include "milvane3-logbook/document/log_table.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>

#include <cstdio>
#include <string>
#include <vector>

#include "runlog/log.h"

#include "tests/run_program.h"

namespace milvane::logbook {
namespace {

using testing_support::runProgram;

const calc::NumberLocale kPoint{};
const calc::NumberLocale kComma{",", "-", "+"};

std::string fileText(const char* path) {
  QFile file(QString::fromUtf8(path));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
  return file.readAll().toStdString();
}

QString cell(const LogTable& table, int row, int column, int role = Qt::DisplayRole) {
  return table.data(table.index(row, column), role).toString();
}

int columnNamed(const LogTable& table, const QString& name) {
  for (int c = 0; c < table.columnCount(); ++c)
    if (table.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == name) return c;
  ADD_FAILURE() << "no column " << name.toStdString();
  return -1;
}

class GuideSeason : public testing::Test {
 protected:
  void SetUp() override { document.load(runlog::readLog(fileText(MILVANE_SEASON)), kPoint); }
  LogDocument document;
  LogTable table{document};
};

TEST_F(GuideSeason, ShowsEveryColumnThenTheResultsAsMilvane3CalcWritesThem) {
  EXPECT_EQ(document.rowCount(), 6);
  EXPECT_EQ(document.runs(), 6u);
  EXPECT_EQ(document.runsWithMessage(), 1u);
  // The same figures and cells, in the same places, as the command line's.
  EXPECT_EQ(document.written(runlog::Added::All), runProgram(MILVANE_CALC, {"dyno", "--csv", MILVANE_SEASON}).out);

  const int et = columnNamed(table, "ET");
  const int notes = columnNamed(table, "Notes");
  const int average = columnNamed(table, "average-hp");
  EXPECT_EQ(cell(table, 4, notes), "hot, humid");
  EXPECT_TRUE(table.flags(table.index(0, et)) & Qt::ItemIsEditable);
  EXPECT_FALSE(table.flags(table.index(0, average)) & Qt::ItemIsEditable);
  EXPECT_FALSE(table.flags(table.index(0, columnNamed(table, "drive"))) & Qt::ItemIsEditable);

  // The fourth run has no ET: the row is marked, its ET cell more so, and
  // the message is every cell's tooltip.
  EXPECT_EQ(cell(table, 3, average), "");
  EXPECT_EQ(cell(table, 3, columnNamed(table, "message")), "Enter all data, except HP & PWR WT");
  EXPECT_EQ(cell(table, 3, notes, Qt::ToolTipRole), "column ET: \"\": Enter all data, except HP & PWR WT");
  const auto shade = [&](int row, int column) {
    const QVariant colour = table.data(table.index(row, column), Qt::BackgroundRole);
    return colour.isValid() ? colour.value<QColor>().alpha() : 0;
  };
  EXPECT_EQ(shade(2, et), 0);
  EXPECT_GT(shade(3, notes), 0);
  EXPECT_GT(shade(3, et), shade(3, notes));
  EXPECT_FALSE(table.data(table.index(2, notes), Qt::ToolTipRole).isValid());
}

TEST_F(GuideSeason, AnEditRecomputesItsRunAndUndoesAndRedoes) {
  const int et = columnNamed(table, "ET");
  const int average = columnNamed(table, "average-hp");
  const std::string before = document.written();
  int changed = 0;
  QObject::connect(&document, &LogDocument::runsChanged, [&] { ++changed; });

  ASSERT_TRUE(table.setData(table.index(3, et), QStringLiteral("13.05"), Qt::EditRole));
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(document.runsWithMessage(), 0u);
  EXPECT_FALSE(document.undoStack().isClean());
  const QString computed = cell(table, 3, average);
  EXPECT_FALSE(computed.isEmpty());
  EXPECT_FALSE(table.data(table.index(3, et), Qt::BackgroundRole).isValid());
  // The same run in a log of its own, through the command line.
  EXPECT_NE(document.written(runlog::Added::All).find("13.05,1.91,106.8,75,29.33,timing slip unreadable,front,"), std::string::npos);

  // A bad entry: the run keeps no results.
  table.setData(table.index(3, et), QStringLiteral("13,05"), Qt::EditRole);
  EXPECT_EQ(cell(table, 3, average), "");
  EXPECT_EQ(document.result(3).failedCell, 4u);

  document.undoStack().undo();
  EXPECT_EQ(cell(table, 3, average), computed);
  document.undoStack().undo();
  EXPECT_EQ(document.written(), before);
  EXPECT_TRUE(document.undoStack().isClean());
  document.undoStack().redo();
  EXPECT_EQ(cell(table, 3, et), "13.05");
  EXPECT_EQ(cell(table, 3, average), computed);
  // The same text again is no edit.
  const int steps = document.undoStack().count();
  table.setData(table.index(3, et), QStringLiteral("13.05"), Qt::EditRole);
  EXPECT_EQ(document.undoStack().count(), steps);
}

TEST_F(GuideSeason, RunsAreAddedAndDeletedAsStepsToUndo) {
  const std::string before = document.written();
  document.addRun(5, QDate(2026, 9, 1));
  ASSERT_EQ(document.rowCount(), 7);
  // The weights carry over from the run above, the date is the day's in
  // the log's form; the rest waits for the user.
  EXPECT_EQ(cell(table, 6, columnNamed(table, "Date")), "2026-09-01");
  EXPECT_EQ(cell(table, 6, columnNamed(table, "Car Weight")), "3080");
  EXPECT_EQ(cell(table, 6, columnNamed(table, "Passenger Weight")), "185");
  EXPECT_EQ(cell(table, 6, columnNamed(table, "ET")), "");
  EXPECT_EQ(document.runsWithMessage(), 2u);
  document.undoStack().undo();
  EXPECT_EQ(document.written(), before);

  // Rows in any order, in two stretches, as one step.
  document.deleteRuns({4, 0, 3, 3});
  EXPECT_EQ(document.rowCount(), 3);
  EXPECT_EQ(document.runsWithMessage(), 0u);
  EXPECT_EQ(cell(table, 0, columnNamed(table, "ET")), "13.31");
  EXPECT_EQ(cell(table, 2, columnNamed(table, "ET")), "12.88");
  document.undoStack().undo();
  EXPECT_EQ(document.written(), before);
  document.undoStack().redo();
  EXPECT_EQ(document.rowCount(), 3);
}

TEST_F(GuideSeason, RunsGoToASpreadsheetAndComeBack) {
  const std::string before = document.written();
  // Copied as the written rows, results and message included; pasted back
  // at the end, as one step, they are the same runs again.
  const std::string copied = document.rowsText({3, 0}, '\t');
  EXPECT_EQ(copied.substr(0, copied.find('\n')),
            "2026-04-11\tEddyville\t3150\t185\t13.42\t1.98\t104.2\t58\t29.71\tfirst pass of the year\tfront\t"
            "284\t309\t10.64189\t296\t");
  EXPECT_EQ(document.pasteRows(5, copied), 2u);
  EXPECT_EQ(document.rowsText({6, 7}, '\t'), copied);
  EXPECT_EQ(document.undoStack().undoText(), "Paste");
  document.undoStack().undo();
  EXPECT_EQ(document.written(), before);

  // A spreadsheet's own columns, fewer than the log's: the cells fill the
  // log's columns from the left. A quote never closed pastes nothing.
  EXPECT_EQ(document.pasteRows(-1, "2026-09-01;Cordova;3150;185;12,90\n"), 1u);
  EXPECT_EQ(cell(table, 0, columnNamed(table, "ET")), "12,90");
  EXPECT_EQ(cell(table, 0, columnNamed(table, "MPH")), "");
  EXPECT_EQ(cell(table, 0, columnNamed(table, "message")), "Enter all data, except HP & PWR WT");
  EXPECT_THROW(document.pasteRows(0, "2026-09-02,\"Cordova\n"), runlog::CommandError);
  EXPECT_EQ(document.rowCount(), 7);
}

TEST_F(GuideSeason, ExportsTheResultsAlone) {
  const std::string results = document.resultsWritten();
  EXPECT_TRUE(results.starts_with("run,Date,et-hp,mph-hp,pwr-to-wt,average-hp,message\n"
                                  "1,2026-04-11,284,309,10.64189,296,\n"))
      << results;
  EXPECT_NE(results.find("\n4,2026-05-02,,,,,\"Enter all data, except HP & PWR WT\"\n"), std::string::npos);
}

TEST(LogDocument, SavingKeepsTheLogsOwnBytesAndNotation) {
  // A decimal-comma log with a byte order mark, semicolons, a note with a
  // line end and quotes, and a row too long to compute.
  const std::string log =
      "\xEF\xBB\xBF"
      "Date;Car Weight;Passenger Weight;ET;MPH;drive;Notes\r\n"
      "2026-04-11;3150;185;13,42;104,2;rear;\"first pass,\r\n\"\"cold\"\"\"\r\n"
      "2026-04-12;3150;185;13,31;105;rear;new plugs;stray\r\n";
  LogDocument document;
  LogTable table{document};
  document.load(runlog::readLog(log), kComma);
  EXPECT_EQ(document.runsWithMessage(), 1u);
  table.setData(table.index(1, 4), QStringLiteral("105,0"), Qt::EditRole);
  const std::string saved = document.written();

  LogDocument again;
  LogTable againTable{again};
  again.load(runlog::readLog(saved), kComma);
  ASSERT_EQ(again.rowCount(), 2);
  EXPECT_TRUE(again.log().byteOrderMark);
  EXPECT_EQ(again.log().delimiter, ';');
  EXPECT_EQ(again.log().records[0][6], "first pass,\r\n\"cold\"");
  EXPECT_EQ(again.log().records[1][4], "105,0");
  EXPECT_EQ(again.log().records[1].back(), "stray");
  // 60-ft time, temperature and pressure as the window starts them, as milvane3-calc takes them.
  EXPECT_EQ(cell(againTable, 0, columnNamed(againTable, "pwr-to-wt")), "10,67797");
}

TEST(LogDocument, AHeaderTheDynoCannotUseChangesNothing) {
  LogDocument document;
  LogTable table{document};
  document.load(runlog::readLog(fileText(MILVANE_SEASON)), kPoint);
  table.setData(table.index(0, 4), QStringLiteral("13.40"), Qt::EditRole);
  const std::string before = document.written();
  EXPECT_THROW(document.load(runlog::readLog("Date,ET\n2026-04-11,13.42\n"), kPoint), runlog::MissingColumn);
  EXPECT_EQ(document.written(), before);
  EXPECT_EQ(document.undoStack().count(), 1);
}

TEST(LogDocument, AnEmptyLogIsReadyForTheFirstRun) {
  LogDocument document;
  LogTable table{document};
  document.loadEmpty(kComma);
  EXPECT_EQ(document.rowCount(), 0);
  EXPECT_EQ(document.log().delimiter, ';');
  document.addRun(-1, QDate(2026, 9, 1));
  EXPECT_EQ(cell(table, 0, 0), "2026-09-01");
  EXPECT_EQ(document.runsWithMessage(), 1u);  // nothing typed yet
  const QStringList values = {"3150", "185", "13,42", "1,98", "104,2", "58", "29,71", "rear"};
  for (int i = 0; i < values.size(); ++i) table.setData(table.index(0, i + 1), values[i], Qt::EditRole);
  EXPECT_EQ(document.runs(), 1u);
  EXPECT_EQ(document.runsWithMessage(), 0u);
  EXPECT_EQ(cell(table, 0, columnNamed(table, "average-hp")), "292");
}

TEST(LogDocument, ANewRunsDateIsWrittenAsTheLogWritesItsDates) {
  struct Case {
    const char* above;
    const char* today;
  };
  const Case cases[] = {{"11.04.2026", "01.09.2026"}, {"4/11/2026", "9/1/2026"},   {"04/11/2026", "01/09/2026"},
                        {"2026/04/11", "2026/09/01"}, {"first run", "2026-09-01"}, {"", "2026-09-01"}};
  for (const Case& c : cases) {
    LogDocument document;
  LogTable table{document};
    // (Another run of the season, in the same form, comes first.)
    const std::string earlier = std::string(c.above) == "04/11/2026" ? "25/10/2026;3150;185;13,42;104,2\n" : "";
    document.load(runlog::readLog(std::string("Date;Car Weight;Passenger Weight;ET;MPH\n") + earlier + c.above +
                             ";3150;185;13,42;104,2\n"),
               kComma);
    const int above = document.rowCount() - 1;
    document.addRun(above, QDate(2026, 9, 1));
    EXPECT_EQ(cell(table, above + 1, 0), c.today) << c.above;
  }
}

}  // namespace
}  // namespace milvane::logbook

namespace milvane::logbook {
namespace {

// 118,02 typed into a comma log: the row has a cell too many. Every cell
// it has is shown, the one past the header in a column of its own; merged
// back into one cell, the row fits and is computed; undone, it is as it was.
TEST(LogDocument, ARowLongerThanTheHeaderIsShownWholeAndMended) {
  LogDocument document;
  LogTable table{document};
  const std::string file =
      "Car Weight,Passenger Weight,ET,60 ft,MPH,drive,Notes\n"
      "3150,185,13.42,1.98,104.2,rear,ok\n"
      "3150,185,13.42,1.98,118,02,rear,new plugs\n";
  document.load(runlog::readLog(file), kPoint);
  const int mph = 4;
  ASSERT_EQ(document.extraColumns(), 1);
  const int extra = document.columnCount() - 1;
  EXPECT_EQ(table.headerData(extra, Qt::Horizontal, Qt::DisplayRole).toString(), "(cell 8, past the header)");
  EXPECT_EQ(table.data(table.index(1, extra), Qt::DisplayRole).toString(), "new plugs");
  EXPECT_EQ(table.data(table.index(0, extra), Qt::DisplayRole).toString(), "");
  EXPECT_TRUE(document.isOwnColumn(extra));
  EXPECT_EQ(document.result(1).message(), "the row has 8 cells, the header 7");

  ASSERT_TRUE(document.mergeWithNext(1, mph));
  EXPECT_EQ(document.extraColumns(), 0);
  EXPECT_EQ(table.data(table.index(1, mph), Qt::DisplayRole).toString(), "118,02");
  EXPECT_EQ(document.result(1).message(), tools::kBadEntry);
  table.setData(table.index(1, mph), QStringLiteral("118.02"), Qt::EditRole);
  EXPECT_EQ(document.result(1).message(), "");
  // Saved, the mended run is written anew, the other as it came.
  EXPECT_EQ(document.written(), "Car Weight,Passenger Weight,ET,60 ft,MPH,drive,Notes\n"
                             "3150,185,13.42,1.98,104.2,rear,ok\n"
                             "3150,185,13.42,1.98,118.02,rear,new plugs\n");

  document.undoStack().undo();
  document.undoStack().undo();
  EXPECT_EQ(document.extraColumns(), 1);
  EXPECT_EQ(document.written(), file);
  // Or the stray cell taken out.
  ASSERT_TRUE(document.deleteCell(1, mph + 1));
  EXPECT_EQ(document.extraColumns(), 0);
  EXPECT_EQ(table.data(table.index(1, mph + 2), Qt::DisplayRole).toString(), "new plugs");
  EXPECT_FALSE(document.deleteCell(0, document.columnCount() + 3));
}

}  // namespace
}  // namespace milvane::logbook
