// The charts of milvane3-calc: the gear chart's figures against the two
// speed converter windows for the same entries, the chart files as a
// reader of SVG and PNG sees them, a season log whose bad row leaves a gap
// and is listed, and the user guide's commands and charts.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "milvane3/project.h"
#include "charts/gear_chart.h"
#include "charts/season_chart.h"
#include "runlog/mapping.h"
#include "tools/dyno.h"
#include "tools/tool.h"
#include "tests/plot/svg_reader.h"
#include "tests/run_program.h"
#include "formkit/memory/memory_toolkit.h"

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

  formkit::MemoryToolkit tk;
  if (c.german) tk.locale = {",", "-", "+"};
  tk.start(project::projectRecord());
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
  const plot::Svg svg = plot::parse(testing_support::readFile(file));
  ASSERT_EQ(svg.paths.size(), 5u + 4u);  // the gears' lines, then the drops between them
  const plot::Point rest = svg.paths[0].front();
  const double firstRun = svg.paths[0].back().x - rest.x;
  for (std::size_t g = 0; g < 5; ++g) {
    SCOPED_TRACE(rows[g + 1][0]);
    const std::vector<plot::Point>& line = svg.paths[g];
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
  // A value and its unit are held together by a no-break space.
  EXPECT_NE(svg.title.find("tire 26\u00A0in, final drive 3.89, gears 3.45, 1.94, 1.29, 0.97, 0.76"), std::string::npos)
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

// Under a locale whose encoding is not UTF-8, LC_ALL=C, a chart draws with
// nothing on standard error (Qt gets the UTF-8 character type it depends on
// before it starts, and has nothing to warn about), and the system locale's
// notation is still the C locale's.
TEST(GearChart, UnderTheCLocaleSaysNothingOfTheEncoding) {
  const char* saved = std::getenv("LC_ALL");
  const std::string before = saved == nullptr ? "" : saved;
  setenv("LC_ALL", "C", 1);
  const std::string file = scratch("c_locale.svg");
  const Ran run = calc({"gear-chart", "--tire", "26", "--final-drive", "3.89", "--gears", "3.45,1.94", "--shift-rpm",
                        "6500.5", "--locale", "system", "--format", "csv", "--chart", file});
  if (saved == nullptr) {
    unsetenv("LC_ALL");
  } else {
    setenv("LC_ALL", before.c_str(), 1);
  }
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find(",2892.5"), std::string::npos) << run.out;  // the drop from 6500.5 rpm
  EXPECT_NE(plot::parse(testing_support::readFile(file)).title.find("final drive 3.89"), std::string::npos);
}

// A variable of this process's environment set, or unset (nullptr), for the
// span of a test, then put back as it was.
class Variable {
 public:
  Variable(const char* name, const char* value) : name_(name) {
    const char* was = std::getenv(name);
    if (was != nullptr) was_ = was;
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  }
  ~Variable() {
    if (was_) {
      setenv(name_, was_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> was_;
};

// A chart is drawn on Qt's offscreen platform whatever the session names,
// or without any display or runtime folder, and nothing is said about it.
TEST(GearChart, DrawsWithoutADisplay) {
  const Variable platform("QT_QPA_PLATFORM", "xcb"), display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
      runtime("XDG_RUNTIME_DIR", nullptr);
  const std::string file = scratch("no_display.png");
  const Ran run = calc({"gear-chart", "--tire", "26", "--final-drive", "3.89", "--gears", "3.45,1.94", "--shift-rpm",
                        "6500", "--chart", file});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(QImage(QString::fromStdString(file)).isNull());
}

// Seven gears at the smallest size: every text stays in the picture, and
// every gear and mark keeps its label; the drops are labelled with the
// engine speed they land on where there is room. A shift above the redline
// and gears out of order are drawn, each with a note.
TEST(GearChart, SevenGearsAtTheSmallestSizeKeepTheirLabelsInside) {
  struct Case {
    std::vector<std::string> gears;
    std::string shift;
    std::vector<std::string> notes;
  };
  const Case cases[] = {
      {{"4.71", "3.14", "2.10", "1.67", "1.29", "1.00", "0.84"}, "6500", {}},
      {{"3.45", "1.94", "2.5", "0.97"},
       "7500",
       {"The shift speed, 7500 rpm, is above the redline, 7000 rpm.",
        "The gears are not in falling order: 3rd 2.5 after 2nd 1.94."}},
  };
  const calc::NumberLocale c;
  for (const Case& k : cases) {
    charts::GearChartEntries entries{"26", "3.73", k.gears, k.shift, "7000"};
    const charts::ShiftTable table = charts::shiftTable(entries, c);
    ASSERT_EQ(table.message, "");
    for (const auto& [width, height] : {std::pair{plot::kSmallestWidth, plot::kSmallestHeight}, std::pair{960, 600}}) {
      plot::Chart picture = charts::gearChart(entries, table, c);
      picture.width = width;
      picture.height = height;
      EXPECT_EQ(picture.notes, k.notes);
      std::vector<std::string> shown;
      for (const plot::PlacedText& t : plot::textsOf(picture)) {
        shown.push_back(t.text);
        EXPECT_GE(t.left, 0) << t.text << " at " << width;
        EXPECT_GE(t.top, 0) << t.text << " at " << width;
        EXPECT_LE(t.right, width) << t.text << " at " << width;
        EXPECT_LE(t.bottom, height) << t.text << " at " << width;
      }
      for (std::size_t g = 0; g < k.gears.size(); ++g) {
        const std::string label = charts::gearName(g) + " " + k.gears[g];
        EXPECT_NE(std::find(shown.begin(), shown.end(), label), shown.end()) << label << " at " << width;
      }
      for (const std::string& mark : {"Shift " + k.shift + " rpm", std::string("Redline 7000 rpm")})
        EXPECT_NE(std::find(shown.begin(), shown.end(), mark), shown.end()) << mark << " at " << width;
      if (width == 960) {
        // At the usual size every drop has its label.
        for (std::size_t g = 0; g + 1 < table.rows.size(); ++g) {
          std::string rpm = table.rows[g].nextRpm;
          if (rpm.size() > 3) rpm.insert(rpm.size() - 3, ",");
          const std::string label = "\u2192 " + rpm + " rpm";
          EXPECT_NE(std::find(shown.begin(), shown.end(), label), shown.end()) << label;
        }
      }
    }
  }
}

// Nine gears: each line stroked in a way of its own.
TEST(GearChart, EveryGearHasALineStyleOfItsOwn) {
  const calc::NumberLocale c;
  const charts::GearChartEntries entries{"26", "3.73", {"5.0", "4.2", "3.5", "2.9", "2.4", "2.0", "1.6", "1.3", "1.0"},
                                      "6500", std::nullopt};
  const charts::ShiftTable table = charts::shiftTable(entries, c);
  ASSERT_EQ(table.rows.size(), 9u);
  const plot::Svg svg = plot::parse(plot::render(charts::gearChart(entries, table, c), plot::Format::Svg));
  ASSERT_GE(svg.strokes.size(), 9u);
  std::vector<std::string> gears(svg.strokes.begin(), svg.strokes.begin() + 9);
  std::sort(gears.begin(), gears.end());
  EXPECT_EQ(std::unique(gears.begin(), gears.end()), gears.end()) << testing::PrintToString(gears);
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
  const plot::Svg svg = plot::parse(testing_support::readFile(file));
  EXPECT_EQ(svg.paths.size(), 3u * 2u);
  EXPECT_NE(svg.description.find("Run 3 (05-02): Bad entry, recheck entries"), std::string::npos) << svg.description;
  for (const char* label : {"04-11", "05-16", "ET HP", "MPH HP", "Average HP"})
    EXPECT_NE(std::find(svg.texts.begin(), svg.texts.end(), label), svg.texts.end()) << label;
}

// A long season (more runs than the chart keeps bins for, some with a
// message): the SVG stays small, the y axis fits the data, and the rows
// with a message are counted with the first few listed.
TEST(SeasonChart, LongLogStaysSmall) {
  const std::string log = scratch("long-season.csv"), file = scratch("long-season.svg");
  std::string text = "date,car weight,passenger weight,et,mph\n";
  constexpr int kRuns = 30000;
  for (int i = 0; i < kRuns; ++i)
    text += i % 1000 == 7 ? "d,3000,200,x,105\n" : "d,3000,200,13." + std::to_string(i % 10) + ",105\n";
  testing_support::writeFile(log, text);
  const Ran run = calc({"dyno", "--csv", log, "--chart", file});
  EXPECT_EQ(run.status, 1);
  const std::string bytes = testing_support::readFile(file);
  EXPECT_LT(bytes.size(), 1u << 20);
  const plot::Svg svg = plot::parse(bytes);
  EXPECT_NE(std::find(svg.texts.begin(), svg.texts.end(), "30 runs with a message, the first:"), svg.texts.end());
  EXPECT_NE(std::find(svg.texts.begin(), svg.texts.end(), "Run 8 (run 8): Bad entry, recheck entries"),
            svg.texts.end());
  EXPECT_EQ(std::find(svg.texts.begin(), svg.texts.end(), "Run 29008 (run 29008): Bad entry, recheck entries"),
            svg.texts.end());
  // Round ticks, a handful, not one per run; the y axis not from zero.
  const auto tick = [&](const char* t) { return std::find(svg.texts.begin(), svg.texts.end(), t) != svg.texts.end(); };
  EXPECT_TRUE(tick("10000"));
  EXPECT_FALSE(tick("0") && tick("50") && tick("100"));
}

// The figures of a chart, one line each, for comparing two charts.
std::string figuresOf(const plot::Chart& chart) {
  std::ostringstream out;
  out << chart.title << '\n' << chart.xTitle << '\n';
  for (const std::string& label : chart.xLabels) out << "label " << label << '\n';
  for (const std::string& note : chart.notes) out << "note " << note << '\n';
  for (const plot::Line& line : chart.lines) {
    out << "line " << line.label << '\n';
    for (const std::optional<plot::Point>& p : line.points)
      out << (p ? std::to_string(p->x) + " " + std::to_string(p->y) : std::string("gap")) << '\n';
  }
  for (const plot::Band& band : chart.bands) {
    out << "band " << band.label << '\n';
    for (const std::optional<plot::Range>& r : band.ranges)
      out << (r ? std::to_string(r->x) + " " + std::to_string(r->low) + " " + std::to_string(r->high) : "gap") << '\n';
  }
  return out.str();
}

// A run edited in place (the logbook's one-cell edit) gives the chart a
// season built anew from the edited runs gives: in a short season whose
// every run is marked, and in long ones kept in bins; an ET changed, a run
// given a message and one whose message goes away.
TEST(SeasonChart, ARunChangedInPlaceDrawsAsTheSeasonBuiltAnew) {
  struct Case {
    int runs;
    int edited;           // the run's place
    std::string et;       // its ET after the edit
  };
  const Case cases[] = {{12, 4, "12.31"}, {12, 3, "x"}, {12, 5, "13.0"}, {3000, 1500, "11.9"},
                        {3000, 7, "13.2"}, {3000, 2999, "x"}, {70, 2, "12.8"}};
  const std::vector<std::string> header{"date", "car weight", "passenger weight", "et", "mph"};
  const runlog::Mapping mapping(tools::dyno::kTool, header, runlog::MappingSettings{});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.runs) + " runs, run " + std::to_string(c.edited) + " to " + c.et);
    // Every fifth run without an ET has a message; run 5 is one of them.
    std::vector<std::vector<std::string>> records;
    for (int i = 0; i < c.runs; ++i)
      records.push_back({"d" + std::to_string(i), "3000", "200", i % 5 == 0 ? "x" : "13." + std::to_string(i % 10), "105"});
    std::vector<runlog::RowResult> results;
    for (const auto& record : records) results.push_back(mapping.compute(record, {}));
    const auto runs = [&](std::size_t place) -> charts::SeasonChart::Run {
      return {place + 1, records[place][0], results[place].outcome, results[place].message()};
    };
    const auto built = [&] {
      charts::SeasonChart season;
      for (std::size_t place = 0; place < records.size(); ++place) season.add(runs(place));
      return season;
    };
    charts::SeasonChart season = built();
    records[static_cast<std::size_t>(c.edited)][3] = c.et;
    results[static_cast<std::size_t>(c.edited)] = mapping.compute(records[static_cast<std::size_t>(c.edited)], {});
    season.change(static_cast<std::size_t>(c.edited), runs);
    EXPECT_EQ(figuresOf(season.chart("log", "date")), figuresOf(built().chart("log", "date")));
  }
}

// ---- The manual page lists the header names each tool's description
// gives, for every input and option pair, under the input's option name.
TEST(Manual, ListsTheHeaderNamesOfTheDescriptions) {
  std::ifstream file(MILVANE_MANUAL);
  ASSERT_TRUE(file) << "cannot read " << MILVANE_MANUAL;
  std::stringstream read;
  read << file.rdbuf();
  // The page as its reader sees the words: "\-" is "-", "\(aq" is "'".
  std::string page = read.str();
  for (const auto& [escape, plain] : {std::pair<std::string, std::string>{"\\-", "-"}, {"\\(aq", "'"}})
    for (std::size_t at; (at = page.find(escape)) != std::string::npos;) page.replace(at, escape.size(), plain);
  for (const tools::Tool* tool : tools::all()) {
    std::vector<std::pair<std::string_view, std::string_view>> named;
    for (const tools::Box& box : tool->inputs) named.emplace_back(box.column, box.otherNames);
    if (tool->option) named.emplace_back(tool->option->column, tool->option->otherNames);
    for (const auto& [column, names] : named) {
      if (names.empty()) continue;
      const std::string entry = std::string(column) + ": " + std::string(names);
      EXPECT_NE(page.find(entry), std::string::npos) << tool->command << ": " << entry;
    }
  }
}

// ---- The user guide's command line, run as the guide shows it.

// A command shown in a fenced block of the guide ("$ milvane3-calc ...",
// continued over lines ending in "\") and the lines shown after it: the
// program's own ("milvane3-calc: ...") on the standard error, the others on
// the standard output.
struct GuideCommand {
  std::string heading;  // the last heading above it
  std::vector<std::string> words;
  std::string out, err;
  bool showsOutput = false;
};

// A command line's words: blanks separate them, double quotes keep blanks.
std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, inWord = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (c == ' ' && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

std::vector<GuideCommand> guideCommands() {
  std::ifstream guide(MILVANE_GUIDE);
  EXPECT_TRUE(guide) << "cannot read " << MILVANE_GUIDE;
  std::vector<GuideCommand> commands;
  std::string heading, command;
  bool inBlock = false, continued = false, afterCommand = false;
  for (std::string line; std::getline(guide, line);) {
    if (line.starts_with("```")) {
      inBlock = !inBlock;
      continued = afterCommand = false;
      continue;
    }
    if (!inBlock) {
      if (line.starts_with("#")) heading = line.substr(line.find(' ') + 1);
      continue;
    }
    if (line.starts_with("$ ") || continued) {
      if (!continued) command.clear();
      continued = line.ends_with("\\");
      command += continued ? line.substr(0, line.size() - 1) : line;
      if (!continued) commands.push_back({heading, wordsOf(command.substr(2)), {}, {}, false});
      afterCommand = true;
    } else if (afterCommand) {
      GuideCommand& shown = commands.back();
      (line.starts_with("milvane3-calc: ") ? shown.err : shown.out) += line + "\n";
      shown.showsOutput = true;
    }
  }
  return commands;
}

// The guide's commands name files of the source tree (docs/examples/...),
// so they run there.
class InSourceTree {
 public:
  InSourceTree() : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(std::filesystem::path(MILVANE_GUIDE).parent_path().parent_path());
  }
  ~InSourceTree() { std::filesystem::current_path(before_); }

 private:
  std::filesystem::path before_;
};

Ran runShown(std::vector<std::string> words) {
  EXPECT_EQ(words.front(), "milvane3-calc");
  words.erase(words.begin());
  const InSourceTree here;
  return calc(words);
}

// Every command the guide shows with its output writes that output, the
// season's log worked example among them.
TEST(GuideCommandLine, CommandsWriteWhatTheGuideShows) {
  bool season = false;
  for (const GuideCommand& c : guideCommands()) {
    if (!c.showsOutput || std::find(c.words.begin(), c.words.end(), "--chart") != c.words.end()) continue;
    std::string line;
    for (const std::string& w : c.words) line += w + " ";
    SCOPED_TRACE(line);
    ASSERT_EQ(std::find(c.words.begin(), c.words.end(), "--output"), c.words.end()) << "writes into the sources";
    const Ran run = runShown(c.words);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.err.empty() ? 0 : 1);
    if (c.heading == "Worked example: a season's log") {
      season = true;
      EXPECT_NE(std::find(c.words.begin(), c.words.end(), "docs/examples/season.csv"), c.words.end());
    }
  }
  EXPECT_TRUE(season) << "no command under the heading \"Worked example: a season's log\"";
}

// The charts in docs/charts are the ones the guide's commands draw: the
// same lines and the same texts, drawn again into a scratch file.
TEST(GuideCommandLine, ChartsAreWhatTheCommandsDraw) {
  std::vector<std::string> drawn;
  for (GuideCommand c : guideCommands()) {
    const auto chart = std::find(c.words.begin(), c.words.end(), "--chart");
    if (chart == c.words.end()) continue;
    ASSERT_NE(chart + 1, c.words.end());
    const std::string committed = *(chart + 1);
    SCOPED_TRACE(committed);
    ASSERT_TRUE(committed.starts_with("docs/charts/") && committed.ends_with(".svg"));
    drawn.push_back(committed);
    const std::string fresh = scratch(std::filesystem::path(committed).filename().c_str());
    *(chart + 1) = fresh;
    const Ran run = runShown(c.words);
    ASSERT_NE(run.status, 2) << run.err;
    if (c.showsOutput) {
      EXPECT_EQ(run.out, c.out);
    }

    const plot::Svg now = plot::parse(testing_support::readFile(fresh));
    const plot::Svg kept = plot::parse(
        testing_support::readFile(std::filesystem::path(MILVANE_GUIDE).parent_path().parent_path() / committed));
    EXPECT_FALSE(now.paths.empty());
    EXPECT_EQ(kept.paths.size(), now.paths.size());
    EXPECT_EQ(kept.texts, now.texts);
  }
  EXPECT_EQ(drawn, (std::vector<std::string>{"docs/charts/season.svg", "docs/charts/gear-chart.svg"}));
}

}  // namespace
}  // namespace milvane
