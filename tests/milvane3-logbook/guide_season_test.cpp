// The guide's worked season in Milvane Logbook against the window: the
// season's log opened as the guide tells (the drive given for every run in
// the Columns and Notation dialog), and every figure of the guide's table
// of runs, a table headed "Run" with the logbook's result columns, must be
// the text the window's table shows in the column its heading names. The
// fourth run's tooltip is the one the guide quotes, and the log saved as it
// opened is what milvane3-calc writes for it. The guide's table of keys
// names the window's shortcuts.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "milvane3-logbook/document/log_document.h"
#include "milvane3-logbook/document/log_table.h"
#include "milvane3-logbook/main_window.h"
#include "milvane3-logbook/mapping_dialog.h"

#include "tests/run_program.h"

namespace milvane::logbook {
namespace {

using testing_support::runProgram;

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(trimmed(line).substr(1));
  for (std::string cell; std::getline(in, cell, '|');) out.push_back(trimmed(cell));
  return out;
}

// The guide's first table whose header the test accepts: its header and
// rows.
template <typename Accepts>
std::vector<std::vector<std::string>> guideTable(Accepts accepts) {
  std::ifstream guide(MILVANE_GUIDE);
  EXPECT_TRUE(guide) << "cannot read " << MILVANE_GUIDE;
  std::vector<std::vector<std::string>> table;
  bool inTable = false;
  for (std::string line; std::getline(guide, line);) {
    const std::string text = trimmed(line);
    if (text.empty() || text[0] != '|') {
      if (inTable) break;
    } else if (inTable) {
      if (!text.starts_with("|---")) table.push_back(cells(text));
    } else {
      const std::vector<std::string> header = cells(text);
      if (accepts(header)) {
        table.push_back(header);
        inTable = true;
      }
    }
  }
  return table;
}

TEST(GuideSeasonInTheLogbook, ShowsTheGuidesFigures) {
  const std::vector<std::vector<std::string>> table = guideTable([](const std::vector<std::string>& header) {
    return !header.empty() && header[0] == "Run" && std::find(header.begin(), header.end(), "et-hp") != header.end();
  });
  ASSERT_GT(table.size(), 1u) << "the guide has no table of the season's runs in the logbook";

  MainWindow window(calc::NumberLocale{});
  bool asked = false;
  window.answerMappingWith([&](MappingDialog& dialog) {
    asked = true;
    // As the guide tells: the drive the same for every run, rear; the
    // rest as the dialog found it.
    QComboBox& drive = dialog.columnOf("drive");
    drive.setCurrentIndex(drive.count() - 1);
    dialog.valueOf("drive").setText(QStringLiteral("rear"));
    return std::optional(dialog.settings());
  });
  ASSERT_TRUE(window.open(QStringLiteral(MILVANE_SEASON)));
  EXPECT_TRUE(asked) << "the season has no drive column: the dialog opens";

  const QAbstractItemModel& shown = *window.table().model();
  const std::vector<std::string>& header = table.front();
  ASSERT_EQ(static_cast<std::size_t>(shown.rowCount()), table.size() - 1) << "runs";
  for (std::size_t h = 1; h < header.size(); ++h) {
    int column = -1;
    for (int c = 0; c < shown.columnCount(); ++c)
      if (shown.headerData(c, Qt::Horizontal).toString().toStdString() == header[h]) column = c;
    ASSERT_GE(column, 0) << "the table has no column " << header[h];
    for (std::size_t r = 1; r < table.size(); ++r) {
      ASSERT_EQ(table[r].size(), header.size());
      const int row = static_cast<int>(r) - 1;
      EXPECT_EQ(table[r][0], shown.headerData(row, Qt::Vertical).toString().toStdString()) << "run number";
      EXPECT_EQ(shown.data(shown.index(row, column)).toString().toStdString(), table[r][h])
          << "run " << table[r][0] << ", " << header[h];
    }
  }

  // The fourth run's tooltip, as the guide quotes it.
  const std::string tooltip = shown.data(shown.index(3, 0), Qt::ToolTipRole).toString().toStdString();
  std::ifstream guide(MILVANE_GUIDE);
  const std::string guideText((std::istreambuf_iterator<char>(guide)), std::istreambuf_iterator<char>());
  EXPECT_NE(guideText.find("tooltip reads `" + tooltip + "`"), std::string::npos) << tooltip;

  EXPECT_EQ(window.document().written(runlog::Added::All), runProgram(MILVANE_CALC, {"dyno", "--csv", MILVANE_SEASON, "--drive", "rear"}).out);
}

// Each key in the guide's table of keys is the shortcut of an action of
// the window.
TEST(GuideLogbookKeys, AreTheWindowsShortcuts) {
  const std::vector<std::vector<std::string>> table = guideTable(
      [](const std::vector<std::string>& header) { return header == std::vector<std::string>{"Key", "What it does"}; });
  ASSERT_GT(table.size(), 1u) << "the guide has no table of the logbook's keys";
  MainWindow window(calc::NumberLocale{});
  for (std::size_t r = 1; r < table.size(); ++r) {
    const QKeySequence key = QKeySequence::fromString(QString::fromStdString(table[r][0]));
    ASSERT_FALSE(key.isEmpty()) << table[r][0];
    bool found = false;
    for (const QAction* action : window.findChildren<QAction*>())
      found = found || action->shortcuts().contains(key);
    EXPECT_TRUE(found) << "no action has the key " << table[r][0];
  }
}

}  // namespace
}  // namespace milvane::logbook
