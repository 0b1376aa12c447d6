// The charts of milvane3-calc: the gear chart's figures against the two
// speed converter windows for the same entries, the chart files as a
// reader of SVG and PNG sees them, and a season log whose bad row leaves a
// gap and is listed.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/project.h"
#include "tests/chart/svg_reader.h"
#include "tests/run_program.h"
#include "toolkit/memory/memory_toolkit.h"

namespace milvane {
namespace {

using testing_support::Ran;

Ran calc(const std::vector<std::string>& args) { return testing_support::runProgram(MILVANE_CALC, args); }

// The cells of a CSV text without quotes.
std::vector<std::vector<std::string>> rowsOf(const std::string& csv, char delimiter = ',') {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(csv);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells{{}};
    for (char c : line) {
      if (c == delimiter) {
        cells.emplace_back();
      } else {
        cells.back() += c;
      }
    }
    rows.push_back(cells);
  }
  return rows;
}

// ---- The gear chart's table, against the windows.

struct GearCase {
  const char* name;
  bool german;
  const char* tire;
  const char* finalDrive;
  std::vector<std::string> gears;
  const char* shift;
};
void PrintTo(const GearCase& c, std::ostream* os) { *os << c.name; }

const GearCase kGearCases[] = {
    {"five_speed_26in_3_89", false, "26", "3.89", {"3.45", "1.94", "1.29", "0.97", "0.76"}, "6500"},
    {"four_speed_27_5in_4_10_decimal_shift", false, "27.5", "4.10", {"2.66", "1.78", "1.30", "1.00"}, "5800.5"},
    {"german_six_speed", true, "25,6", "3,42", {"2,97", "2,07", "1,43", "1,00", "0,84", "0,56"}, "6200"},
};

class GearChartTable : public testing::TestWithParam<GearCase> {};

// Each row's road speed is what RPM to MPH shows for the shift speed in
// that gear; the next gear's engine speed is what MPH to RPM shows for that
// road speed's text in the next gear.
TEST_P(GearChartTable, MatchesTheConverterWindows) {
  const GearCase& c = GetParam();
  std::vector<std::string> args{"gear-chart", "--tire", c.tire, "--final-drive", c.finalDrive, "--shift-rpm", c.shift,
                                "--format", "csv", "--gears"};
  args.insert(args.end(), c.gears.begin(), c.gears.end());
  if (c.german) args.insert(args.end(), {"--locale", "de_DE"});
  const Ran run = calc(args);
  ASSERT_EQ(run.status, 0) << run.err;
  // A decimal-comma locale's CSV is separated by semicolons.
  const auto rows = rowsOf(run.out, c.german ? ';' : ',');
  ASSERT_EQ(rows.size(), c.gears.size() + 1);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"gear", "ratio", "mph", "next-gear-rpm", "drop"}));

  toolkit::MemoryToolkit tk;
  if (c.german) tk.locale = {",", "-", "+"};
  tk.start(app::projectRecord());
  tk.press("frmchoice", "btntrans");
  tk.press("frmchoice", "Command1");
  for (std::size_t g = 0; g < c.gears.size(); ++g) {
    SCOPED_TRACE(c.gears[g]);
    tk.type("frmtrans", "txtrpm1", c.shift);
    tk.type("frmtrans", "txttire1", c.tire);
    tk.type("frmtrans", "txtgear1", c.gears[g]);
    tk.type("frmtrans", "txtrp1", c.finalDrive);
    tk.press("frmtrans", "cmdCalc");
    const std::string mph = tk.window("frmtrans").text("txtmph1");
    EXPECT_EQ(rows[g + 1][2], mph);
    if (g + 1 == c.gears.size()) {
      EXPECT_EQ(rows[g + 1][3], "");
      break;
    }
    tk.type("frmtrn2", "txtmph", mph);
    tk.type("frmtrn2", "txttire", c.tire);
    tk.type("frmtrn2", "txtgear", c.gears[g + 1]);
    tk.type("frmtrn2", "txtrp", c.finalDrive);
    tk.press("frmtrn2", "cmdcalc");
    EXPECT_EQ(rows[g + 1][3], tk.window("frmtrn2").text("txtrpm"));
  }
  EXPECT_TRUE(tk.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, GearChartTable, testing::ValuesIn(kGearCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A bad entry gives the windows' message and names the option.
TEST(GearChart, BadEntryNamesItsOption) {
  const Ran run = calc({"gear-chart", "--tire", "26", "--final-drive", "3.89", "--gears", "3.45,1.9.4", "--shift-rpm",
                        "6500"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "milvane3-calc: --gears: \"1.9.4\": Bad entry, recheck entries\n");
  const Ran empty = calc({"gear-chart", "--tire", "", "--final-drive", "3.89", "--gears", "3.45", "--shift-rpm", "6500"});
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.err, "milvane3-calc: --tire: \"\": Enter all data, except MPH\n");
}

// ---- The chart files.

std::string scratch(const char* name) { return testing_support::scratch(name); }

// One line per gear from rest to the shift speed, then a drop per shift:
// the gears' lines start at one point (rest), end at one height (the shift
// speed), and their ends lie across in proportion to the road speeds of
// the table.
TEST(GearChart, SvgHoldsALinePerGearEndingAtTheShiftSpeed) {
  const std::string file = scratch("gears.svg");
  const Ran run = calc({"gear-chart", "--tire", "26", "--final-drive", "3.89", "--gears", "3.45,1.94,1.29,0.97,0.76",
                        "--shift-rpm", "6500", "--redline", "7000", "--format", "csv", "--chart", file});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = rowsOf(run.out);
  const chart::Svg svg = chart::parse(testing_support::readFile(file));
  ASSERT_EQ(svg.paths.size(), 5u + 4u);  // the gears' lines, then the drops between them
  const chart::Point rest = svg.paths[0].front();
  const double firstRun = svg.paths[0].back().x - rest.x;
  for (std::size_t g = 0; g < 5; ++g) {
    SCOPED_TRACE(rows[g + 1][0]);
    const std::vector<chart::Point>& line = svg.paths[g];
    ASSERT_EQ(line.size(), 2u);
    EXPECT_NEAR(line.front().x, rest.x, 0.01);
    EXPECT_NEAR(line.front().y, rest.y, 0.01);
    EXPECT_NEAR(line.back().y, svg.paths[0].back().y, 0.01);
    EXPECT_LT(line.back().y, rest.y);  // above the axis
    EXPECT_NEAR((line.back().x - rest.x) / firstRun, std::stod(rows[g + 1][2]) / std::stod(rows[1][2]), 1e-3);
  }
  for (const char* text : {"1st 3.45", "5th 0.76", "Shift 6500 rpm", "Redline 7000 rpm", "Road speed (mph)",
                           "Engine speed (rpm)"})
    EXPECT_NE(std::find(svg.texts.begin(), svg.texts.end(), text), svg.texts.end()) << text;
  EXPECT_NE(svg.title.find("tire 26 in, final drive 3.89, gears 3.45, 1.94, 1.29, 0.97, 0.76"), std::string::npos)
      << svg.title;
}

TEST(GearChart, PngHasTheSizeAskedForAndIsNotBlank) {
  const std::string file = scratch("gears.png");
  const Ran run = calc({"gear-chart", "--tire", "26", "--final-drive", "3.89", "--gears", "3.45,1.94", "--shift-rpm",
                        "6500", "--chart", file, "--size", "800x500"});
  ASSERT_EQ(run.status, 0) << run.err;
  const QImage image(QString::fromStdString(file));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 800);
  EXPECT_EQ(image.height(), 500);
  std::size_t dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 96;
  EXPECT_GT(dark, 1000u);
}

// A season's log with a bad row: the three series break at it (two runs
// each) and the row is listed under the chart with its message.
TEST(SeasonChart, BadRowLeavesAGapAndIsListed) {
  const std::string log = scratch("season.csv"), file = scratch("season.svg");
  testing_support::writeFile(log,
                             "date,car weight,passenger weight,et,mph\n"
                             "04-11,3000,200,13.0,105\n"
                             "04-18,3000,200,12.9,106\n"
                             "05-02,3000,200,13.4O,101.4\n"
                             "05-09,3000,200,13.1,104\n"
                             "05-16,3000,200,13.2,103\n");
  const Ran run = calc({"dyno", "--csv", log, "--chart", file, "--x", "Date"});
  EXPECT_EQ(run.status, 1);
  const chart::Svg svg = chart::parse(testing_support::readFile(file));
  EXPECT_EQ(svg.paths.size(), 3u * 2u);
  EXPECT_NE(svg.description.find("Row 4 (05-02): Bad entry, recheck entries"), std::string::npos) << svg.description;
  for (const char* label : {"04-11", "05-16", "ET HP", "MPH HP", "Average HP"})
    EXPECT_NE(std::find(svg.texts.begin(), svg.texts.end(), label), svg.texts.end()) << label;
}

}  // namespace
}  // namespace milvane
