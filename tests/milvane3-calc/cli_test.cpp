// milvane3-calc run as a user runs it: the worked examples of the five
// windows through the options (the same table the window tests use), the
// output formats, CSV logs as spreadsheets write them, --output, and
// commands that are wrong.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/milvane3/windows/worked_examples.h"
#include "tests/run_program.h"

namespace milvane {
namespace {

using testing_support::Ran;
using testing_support::readFile;
using testing_support::writeFile;

std::string scratch(const char* name) { return testing_support::scratch(name); }

Ran calc(const std::vector<std::string>& args, const std::string& input = {}) {
  return testing_support::runProgram(MILVANE_CALC, args, input);
}

// ---- The worked examples, from the tables the window tests use.

struct Example {
  std::string name;
  bool german;
  std::vector<std::string> args;
  std::string out;  // empty: the bad-entry message, exit status 1
};
void PrintTo(const Example& e, std::ostream* os) { *os << e.name; }

void add(std::vector<std::string>& args, const char* option, const char* text) {
  if (text == nullptr) return;
  args.push_back(option);
  args.push_back(text);
}

std::vector<Example> examplesFromTheWindowTests() {
  std::vector<Example> all;
  for (const examples::DynoRun& r : examples::kDynoRuns) {
    Example e{std::string("dyno_") + r.name, false, {"dyno"}, {}};
    const examples::DynoEntry& in = r.entry;
    add(e.args, "--car-weight", in.car);
    add(e.args, "--passenger-weight", in.passenger);
    add(e.args, "--et", in.et);
    add(e.args, "--mph", in.mph);
    add(e.args, "--sixty-foot", in.sixtyFoot);
    add(e.args, "--temperature", in.temperature);
    add(e.args, "--pressure", in.pressure);
    add(e.args, "--drive", in.front ? "front" : "rear");
    e.out = "ET HP: " + r.results[0] + "\nMPH HP: " + r.results[1] + "\nPWR to WT: " + r.results[3] +
            "\nAverage HP: " + r.results[2] + "\n";
    all.push_back(e);
  }
  for (const examples::ConverterCase& c : examples::kConverterCases) {
    const bool toMph = c.direction == examples::Direction::RpmToMph;
    Example e{c.name, std::string_view(c.locale) == "de_DE", {toMph ? "rpm-to-mph" : "mph-to-rpm"}, {}};
    add(e.args, toMph ? "--rpm" : "--mph", c.texts[0]);
    add(e.args, "--tire", c.texts[1]);
    add(e.args, "--gear", c.texts[2]);
    add(e.args, "--final-drive", c.texts[3]);
    if (c.shown != nullptr) e.out = std::string(toMph ? "MPH: " : "RPM: ") + c.shown + "\n";
    all.push_back(e);
  }
  for (const examples::DisplaceCase& c : examples::kDisplaceCases) {
    Example e{std::string("displacement_") + c.name, c.german, {"displacement"}, {}};
    add(e.args, "--bore", c.bore);
    add(e.args, "--stroke", c.stroke);
    add(e.args, "--cylinders", c.cylinders);
    add(e.args, "--units", c.inches ? "in" : "mm");
    e.out = std::string("Displacement (cc): ") + c.cc + "\nDisplacement (C.I.D.): " + c.in + "\n";
    all.push_back(e);
  }
  for (const examples::CrCase& c : examples::kCrCases) {
    Example e{std::string("cr_") + c.name, c.german, {"compression-ratio"}, {}};
    add(e.args, "--bore", c.bore);
    add(e.args, "--stroke", c.stroke);
    add(e.args, "--chamber", c.chamber);
    add(e.args, "--gasket", c.gasket);
    add(e.args, "--deck", c.deck);
    add(e.args, "--units", c.inches ? "in" : "mm");
    if (c.ratio != nullptr) e.out = std::string("Compression Ratio: ") + c.ratio + "\n";
    all.push_back(e);
  }
  for (Example& e : all)
    if (e.german) add(e.args, "--locale", "de_DE");
  return all;
}

class WorkedExample : public testing::TestWithParam<Example> {};

TEST_P(WorkedExample, GivesTheWindowsResultsOrItsMessage) {
  const Example& e = GetParam();
  const Ran run = calc(e.args);
  EXPECT_EQ(run.out, e.out);
  if (!e.out.empty()) {
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Bad entry, recheck entries"), std::string::npos) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(WindowTables, WorkedExample, testing::ValuesIn(examplesFromTheWindowTests()),
                         [](const auto& info) { return info.param.name; });

// ---- One run: the formats, the defaults, a first result before a failure,
// and the required-field message naming its field.

struct OneRun {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string out;
  std::string err;
};
void PrintTo(const OneRun& r, std::ostream* os) { *os << r.name; }

const std::vector<std::string> kDyno3000{"dyno", "--car-weight", "3000", "--passenger-weight", "200",
                                         "--et", "13.0", "--sixty-foot", "2.0", "--mph", "105"};

std::vector<std::string> with(std::vector<std::string> args, std::initializer_list<std::string> more) {
  args.insert(args.end(), more);
  return args;
}

const OneRun kOneRuns[] = {
    {"dyno_json", with(kDyno3000, {"--format", "json"}), 0,
     R"({"car-weight": "3000", "passenger-weight": "200", "et": "13.0", "sixty-foot": "2.0", "mph": "105", )"
     R"("temperature": "75", "pressure": "29.92", "drive": "front", "et-hp": "296", "mph-hp": "300", )"
     R"("pwr-to-wt": "10.06711", "average-hp": "298", "message": null})"
     "\n",
     ""},
    // The option's word in any case.
    {"dyno_csv_rear", with(kDyno3000, {"--format", "csv", "--drive", "REAR"}), 0,
     "car-weight,passenger-weight,et,sixty-foot,mph,temperature,pressure,drive,et-hp,mph-hp,pwr-to-wt,average-hp,"
     "message\n3000,200,13.0,2.0,105,75,29.92,rear,287,300,10.20408,294,\n",
     ""},
    // The window's start values: 75 F and 29.92 in. Hg in the first worked
    // run, 60-ft 2.2 in the fourth.
    {"dyno_temperature_pressure_default", kDyno3000, 0,
     "ET HP: 296\nMPH HP: 300\nPWR to WT: 10.06711\nAverage HP: 298\n", ""},
    {"dyno_sixty_foot_default",
     {"dyno", "--car-weight", "2400", "--passenger-weight", "180", "--et", "14.5", "--mph", "92", "--temperature",
      "85", "--pressure", "29.1"},
     0, "ET HP: 197\nMPH HP: 174\nPWR to WT: 12.90323\nAverage HP: 186\n", ""},
    {"dyno_et_missing", {"dyno", "--car-weight", "3000", "--passenger-weight", "200", "--mph", "105"}, 1, "",
     "milvane3-calc: --et: Enter all data, except HP & PWR WT\n"},
    {"dyno_blank_temperature_json", with(kDyno3000, {"--temperature", " ", "--format", "json"}), 1,
     R"({"car-weight": "3000", "passenger-weight": "200", "et": "13.0", "sixty-foot": "2.0", "mph": "105", )"
     R"("temperature": " ", "pressure": "29.92", "drive": "front", "et-hp": null, "mph-hp": null, )"
     R"("pwr-to-wt": null, "average-hp": null, "message": "Bad entry, recheck entries"})"
     "\n",
     "milvane3-calc: --temperature: Bad entry, recheck entries\n"},
    // Cubic inches fit single precision, the cc derived from them do not.
    {"displacement_inches_overflow",
     {"displacement", "--bore", "2e18", "--stroke", "10", "--cylinders", "4", "--units", "in", "--format", "csv"}, 1,
     "bore,stroke,cylinders,units,cc,cid,message\n2e18,10,4,in,,1.256636E+38,\"Bad entry, recheck entries\"\n",
     "milvane3-calc: Bad entry, recheck entries\n"},
    {"displacement_cylinders_default", {"displacement", "--bore", "86", "--stroke", "86"}, 0,
     "Displacement (cc): 1998.227\nDisplacement (C.I.D.): 121.9393\n", ""},
    {"cr_empty_deck", {"compression-ratio", "--bore", "100", "--stroke", "90", "--chamber", "50", "--gasket", "8",
      "--deck", ""}, 1, "", "milvane3-calc: --deck: Enter all data, except CR\n"},
};

class SingleRun : public testing::TestWithParam<OneRun> {};

TEST_P(SingleRun, WritesItsFormatAndReportsItsMessage) {
  const OneRun& r = GetParam();
  const Ran run = calc(r.args);
  EXPECT_EQ(run.status, r.status);
  EXPECT_EQ(run.out, r.out);
  EXPECT_EQ(run.err, r.err);
}

INSTANTIATE_TEST_SUITE_P(Table, SingleRun, testing::ValuesIn(kOneRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Batches.

// Good, empty, bad and partial rows, quoting, CRLF and a blank line: one
// output row per record, in order, each with its own message; the inputs
// the log lacks take the window's start values and are written after the
// log's own columns.
TEST(Batch, EveryRowInOrderWithItsMessage) {
  const std::string input =
      "mph,car-weight,passenger-weight,et,sixty-foot,drive\r\n"
      "105,3000,200,13.0,2.0,front\r\n"         // good (temperature and pressure default)
      "105,3000,200,13.0,2.0,Rear\r\n"          // good, the word in any case
      "105,,200,13.0,2.0,front\r\n"             // empty cell: the required-field message
      "105,3000,200,abc,2.0,front\r\n"          // bad entry, named by its column
      "105,3000\r\n"                             // partial: the missing cells are empty fields
      "\r\n"                                     // a blank line is no record
      "\"105\",\"3,000\",200,13,2.0,front\r\n"  // quoted; a group separator is a bad entry
      "105,3000,\" \",13,2.0,front\r\n"         // a cell of blanks is a bad entry
      "105,3000,200,13,2.0,sideways\r\n"        // no such drive
      "105,3000,200,13,2.0,front,1\r\n"         // more cells than the header
      "105,3000,200,13,2.0,front,,\r\n"         // empty cells past a header without its own: too long
      "1,1,0,13,2.2,\r\n"                        // empty drive: front; average 0 is a bad entry
      "105,3000,200,\"13\r\n\",2.0,rear\r\n"    // a line end inside quotes is part of the cell
      "\"101.4\",3000,200,13.4,2.0,front";       // no line end at the end
  const Ran run = calc({"dyno", "--csv", "-"}, input);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "mph,car-weight,passenger-weight,et,sixty-foot,drive,temperature,pressure,et-hp,mph-hp,pwr-to-wt,"
            "average-hp,message\n"
            "105,3000,200,13.0,2.0,front,75,29.92,296,300,10.06711,298,\n"
            "105,3000,200,13.0,2.0,Rear,75,29.92,287,300,10.20408,294,\n"
            "105,,200,13.0,2.0,front,75,29.92,,,,,\"Enter all data, except HP & PWR WT\"\n"
            "105,3000,200,abc,2.0,front,75,29.92,,,,,\"Bad entry, recheck entries\"\n"
            "105,3000,,,,,75,29.92,,,,,\"Enter all data, except HP & PWR WT\"\n"
            "105,\"3,000\",200,13,2.0,front,75,29.92,,,,,\"Bad entry, recheck entries\"\n"
            "105,3000,\" \",13,2.0,front,75,29.92,,,,,\"Bad entry, recheck entries\"\n"
            "105,3000,200,13,2.0,sideways,75,29.92,,,,,drive must be front or rear\n"
            "105,3000,200,13,2.0,front,75,29.92,,,,,\"the row has 7 cells, the header 6\",1\n"
            "105,3000,200,13,2.0,front,75,29.92,,,,,\"the row has 8 cells, the header 6\",,\n"
            "1,1,0,13,2.2,,75,29.92,,,,,\"Bad entry, recheck entries\"\n"
            "105,3000,200,\"13\r\n\",2.0,rear,75,29.92,,,,,\"Bad entry, recheck entries\"\n"
            "101.4,3000,200,13.4,2.0,front,75,29.92,271,270,11.11111,270,\n");
  EXPECT_EQ(run.err,
            "milvane3-calc: note: temperature: no column in the log, every row takes 75 (give --temperature, or "
            "name its column with --column temperature=HEADER)\n"
            "milvane3-calc: note: pressure: no column in the log, every row takes 29.92 (give --pressure, or name "
            "its column with --column pressure=HEADER)\n"
            "milvane3-calc: run 3, column car-weight: \"\": Enter all data, except HP & PWR WT\n"
            "milvane3-calc: run 4, column et: \"abc\": Bad entry, recheck entries\n"
            "milvane3-calc: run 5, column passenger-weight: \"\": Enter all data, except HP & PWR WT\n"
            "milvane3-calc: run 6, column car-weight: \"3,000\": Bad entry, recheck entries (is \",\" a thousands "
            "separator? write the number without it)\n"
            "milvane3-calc: run 7, column passenger-weight: \" \": Bad entry, recheck entries\n"
            "milvane3-calc: run 8, column drive: \"sideways\": drive must be front or rear\n"
            "milvane3-calc: run 9: the row has 7 cells, the header 6\n"
            "milvane3-calc: run 10: the row has 8 cells, the header 6\n"
            "milvane3-calc: run 11: Bad entry, recheck entries\n"
            "milvane3-calc: run 12, column et: \"13\r\n\": Bad entry, recheck entries\n"
            "milvane3-calc: 10 of 13 runs have a message\n");
}

// A season's log as a spreadsheet saves it in a decimal-comma locale: a
// byte order mark, CRLF, ';' between cells (found from the header line),
// a date, a track and notes of the user's own, headers in the
// spreadsheet's spelling, the empty cells a spreadsheet leaves at the end
// of row 1, a row of bare delimiters, a row with its own ';' in quotes and
// one bad row. Every row comes back in order with all its columns.
TEST(Batch, SpreadsheetLogAsItIs) {
  const std::string input =
      "\xEF\xBB\xBF" "Date;Track;CAR WEIGHT;Passenger_Weight;ET (s);Sixty-Foot;mph;Temperature;Pressure;Notes;;\r\n"
      "2026-04-11;Eddyville;3000;200;13,0;2,0;105;75;29,92;first pass\r\n"
      ";;;;;;;;;;;\r\n"
      "2026-04-18;Cordova;3000;200;13,4O;2,0;101,4;80;29,8;\"wet; slow\"\r\n"
      "2026-05-02;Cordova;3000;200;13,4;2,0;101,4;68;30,1;\r\n";
  const Ran run =
      calc({"dyno", "--csv", "-", "--locale", "de_DE", "--drive", "rear"}, input);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "Date;Track;CAR WEIGHT;Passenger_Weight;ET (s);Sixty-Foot;mph;Temperature;Pressure;Notes;drive;et-hp;"
            "mph-hp;pwr-to-wt;average-hp;message\n"
            "2026-04-11;Eddyville;3000;200;13,0;2,0;105;75;29,92;first pass;rear;287;300;10,20408;294;\n"
            "2026-04-18;Cordova;3000;200;13,4O;2,0;101,4;80;29,8;\"wet; slow\";rear;;;;;Bad entry, recheck entries\n"
            "2026-05-02;Cordova;3000;200;13,4;2,0;101,4;68;30,1;;rear;260;267;11,36364;264;\n");
  EXPECT_EQ(run.err,
            "milvane3-calc: run 2, column ET (s): \"13,4O\": Bad entry, recheck entries\n"
            "milvane3-calc: 1 of 3 runs has a message\n");
}

// An input given as an option fills the column the log lacks; given for a
// column the log has, it is refused, and so is a header naming an input twice.
TEST(Batch, OptionsFillMissingColumnsOnly) {
  const std::string log = "rpm,Gear,final drive\n3000,1,3.73\n5000,0.7,3.73\n";
  Ran run = calc({"rpm-to-mph", "--csv", "-", "--tire", "26"}, log);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "rpm,Gear,final drive,tire,mph,message\n3000,1,3.73,26,62,\n5000,0.7,3.73,26,148,\n");
  EXPECT_EQ(run.err, "");

  run = calc({"rpm-to-mph", "--csv", "-", "--tire", "26", "--gear", "1"}, log);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "milvane3-calc: the standard input: --gear gives gear for every row, but the log has a "
                     "column for it (\"Gear\", column 2): give one or the other\n");

  run = calc({"rpm-to-mph", "--csv", "-"}, "rpm,tire,Gear,final-drive,GEAR\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "milvane3-calc: the standard input: the header: columns 3 (\"Gear\") and 5 (\"GEAR\") both name the "
                     "input gear\n");
}

// --output replaces a file only when the run is complete: a run the
// command itself ends leaves the old file as it was, and no temporary file.
TEST(Batch, OutputReplacedOnlyWhenComplete) {
  const std::string dir = scratch("output_dir");
  mkdir(dir.c_str(), 0700);
  const std::string file = dir + "/runs & results.csv";
  writeFile(file, "old\n");
  Ran run = calc({"rpm-to-mph", "--csv", "-", "--output", file}, "rpm,tire,gear,rpm\n1,2,3,4\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(readFile(file), "old\n");
  run = calc({"rpm-to-mph", "--csv", "-", "--output", file}, "rpm,tire,gear,final-drive\n3000,26,1,3.73\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(readFile(file), "rpm,tire,gear,final-drive,mph,message\n3000,26,1,3.73,62,\n");
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u);
}

// A log longer than the blocks the program reads (64 KiB), with records
// cut by a block's end and runs with a message in many blocks, each
// reported with its own row number.
TEST(Batch, LongLogAcrossBlocks) {
  std::string rows, err;
  std::size_t row = 1;
  while (rows.size() < (1 << 20)) {
    ++row;
    if (row % 997 == 0) {
      rows += "5000,26,x,3.73\r\n";
      err += "milvane3-calc: run " + std::to_string(row - 1) + ", column gear: \"x\": Bad entry, recheck entries\n";
    } else {
      rows += "5000,26,1,\"3.73\"\r\n";
    }
  }
  const Ran run = calc({"rpm-to-mph", "--csv", "-"}, "rpm,tire,gear,final-drive\n" + rows);
  err += "milvane3-calc: " + std::to_string(row / 997) + " of " + std::to_string(row - 1) + " runs have a message\n";
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, err);
  EXPECT_EQ(static_cast<std::size_t>(std::count(run.out.begin(), run.out.end(), '\n')), row);
  std::size_t good = 0;
  const std::string_view goodRow = "5000,26,1,3.73,104,\n";
  for (std::size_t at = run.out.find(goodRow); at != std::string::npos; at = run.out.find(goodRow, at + 1)) ++good;
  EXPECT_EQ(good, row - 1 - (row / 997));
}

// ---- The log's shape: a row is computed only when its cells fit the
// header, and keeps every cell it has.

struct Shape {
  const char* name;
  std::string log;
  int status;
  std::string out;
  std::string err;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

const std::string kDynoHeader = "Car Weight,Passenger Weight,ET,60 ft,MPH,Notes";
const std::string kDynoOut =
    "Car Weight,Passenger Weight,ET,60 ft,MPH,Notes,temperature,pressure,drive,et-hp,mph-hp,pwr-to-wt,average-hp,"
    "message\n";
const std::string kFirstRun = "3150,185,13.42,1.98,104.2,first";
const std::string kFirstOut = "3150,185,13.42,1.98,104.2,first,75,29.92,front,280,305,10.78767,292,\n";

const Shape kShapes[] = {
    // A decimal comma in a comma log: one cell too many, the last empty.
    {"typo_row", kDynoHeader + "\n" + kFirstRun + "\n3150,185,13,03,1.98,104.2,\n", 1,
     kDynoOut + kFirstOut +
         "3150,185,13,03,1.98,104.2,75,29.92,front,,,,,\"the row has 7 cells, the header 6\",\n",
     "milvane3-calc: run 2: the row has 7 cells, the header 6\n"
     "milvane3-calc: 1 of 2 runs has a message\n"},
    {"longer_row_keeps_its_cells", kDynoHeader + "\n3150,185,13.42,1.98,104.2,new tires,tires cold\n", 1,
     kDynoOut + "3150,185,13.42,1.98,104.2,new tires,75,29.92,front,,,,,\"the row has 7 cells, the header 6\","
                "tires cold\n",
     "milvane3-calc: run 1: the row has 7 cells, the header 6\n"
     "milvane3-calc: 1 of 1 run has a message\n"},
    // A spreadsheet's wider used range: empty cells as far as the header's
    // own are nothing, one more is a cell too many.
    {"header_with_empty_cells", kDynoHeader + ",,\n" + kFirstRun + ",,\n" + kFirstRun + ",,,\n", 1,
     kDynoOut + kFirstOut +
         "3150,185,13.42,1.98,104.2,first,75,29.92,front,,,,,\"the row has 9 cells, the header 6\",,,\n",
     "milvane3-calc: run 2: the row has 9 cells, the header 6\n"
     "milvane3-calc: 1 of 2 runs has a message\n"},
    // The rows before the open quote are written; the rest would be one cell.
    {"unclosed_quote",
     kDynoHeader + "\n" + kFirstRun + "\n3150,185,13.42,1.98,104.2,\"new tires, 28 psi\n" + kFirstRun + "\n", 2,
     kDynoOut + kFirstOut,
     "milvane3-calc: the standard input: run 2, column Notes: a quote opened here is never closed\n"},
    // Decimal commas in a log read with decimal points: a hint at the first
    // message only; a text far too long is cut in the message.
    {"decimal_comma_hint",
     "Car Weight;Passenger Weight;ET;60 ft;MPH\n3150;185;13,42;1,98;104,2\n3150;185;13,4;2;104\n3150;185;" +
         std::string(100, '9') + "x;2;104\n",
     1,
     "Car Weight;Passenger Weight;ET;60 ft;MPH;temperature;pressure;drive;et-hp;mph-hp;pwr-to-wt;average-hp;"
     "message\n"
     "3150;185;13,42;1,98;104,2;75;29.92;front;;;;;Bad entry, recheck entries\n"
     "3150;185;13,4;2;104;75;29.92;front;;;;;Bad entry, recheck entries\n"
     "3150;185;" + std::string(100, '9') + "x;2;104;75;29.92;front;;;;;Bad entry, recheck entries\n",
     "milvane3-calc: run 1, column ET: \"13,42\": Bad entry, recheck entries (it reads with the decimal mark \",\": "
     "give --locale with the notation the log was written in, de_DE for one)\n"
     "milvane3-calc: run 2, column ET: \"13,4\": Bad entry, recheck entries\n"
     "milvane3-calc: run 3, column ET: \"" + std::string(40, '9') + "\u2026\": Bad entry, recheck entries\n"
     "milvane3-calc: 3 of 3 runs have a message\n"},
};

class LogShape : public testing::TestWithParam<Shape> {};

TEST_P(LogShape, ComputesOnlyRowsThatFitAndKeepsEveryCell) {
  const Shape& s = GetParam();
  // The air and the drive as the window starts with them, given to keep
  // the notes about them out.
  const Ran run = calc({"dyno", "--csv", "-", "--temperature", "75", "--pressure", "29.92", "--drive", "front"}, s.log);
  EXPECT_EQ(run.status, s.status);
  EXPECT_EQ(run.out, s.out);
  EXPECT_EQ(run.err, s.err);
}

INSTANTIATE_TEST_SUITE_P(Table, LogShape, testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// An unclosed quote ends the run as any wrong command does: an --output
// file keeps what it held.
TEST(Batch, UnclosedQuoteKeepsTheOldOutput) {
  const std::string file = scratch("unclosed.csv");
  writeFile(file, "old\n");
  const Ran run = calc({"dyno", "--csv", "-", "--output", file}, kDynoHeader + "\n" + kFirstRun + ",\"x\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(readFile(file), "old\n");
}

// ---- The headers tuners write: captions, units in brackets, common names.

struct Headers {
  const char* name;
  std::vector<std::string> args;
  std::string log;
  int status;
  std::string out;  // the output's first two lines, or what the error says
};
void PrintTo(const Headers& h, std::ostream* os) { *os << h.name; }

const Headers kHeaders[] = {
    {"tuner_names",
     {"dyno"},
     "Date,Car Weight (lb),Driver,E.T.,60',Trap MPH,Temp [F],Baro,Drive Wheels\n"
     "4/11,3000,200,13.0,2.0,105,75,29.92,front\n",
     0,
     "Date,Car Weight (lb),Driver,E.T.,60',Trap MPH,Temp [F],Baro,Drive Wheels,et-hp,mph-hp,pwr-to-wt,average-hp,"
     "message\n4/11,3000,200,13.0,2.0,105,75,29.92,front,296,300,10.06711,298,\n"},
    {"window_captions",
     {"dyno", "--drive", "front"},
     "Car Weight (lbs.),Passenger Weight (lbs.),Elapsed Time (ET sec.),60 ft. time (sec.),MPH,Temp (F.),"
     "Bar Pressure (in. Hg)\n3000,200,13.0,2.0,105,75,29.92\n",
     0,
     "Car Weight (lbs.),Passenger Weight (lbs.),Elapsed Time (ET sec.),60 ft. time (sec.),MPH,Temp (F.),"
     "Bar Pressure (in. Hg),drive,et-hp,mph-hp,pwr-to-wt,average-hp,message\n"
     "3000,200,13.0,2.0,105,75,29.92,front,296,300,10.06711,298,\n"},
    {"converter_names",
     {"rpm-to-mph"},
     "Engine RPM,Tire Diameter (in),Trans Ratio,Rear End Ratio\n3000,26,1,3.73\n",
     0,
     "Engine RPM,Tire Diameter (in),Trans Ratio,Rear End Ratio,mph,message\n3000,26,1,3.73,62,\n"},
    {"compression_names",
     {"compression-ratio"},
     "Bore [mm],Stroke,Chamber Volume (cc),Head Gasket,Deck Height,Unit\n100,90,50,8,2,mm\n",
     0,
     "Bore [mm],Stroke,Chamber Volume (cc),Head Gasket,Deck Height,Unit,compression-ratio,message\n"},
    // --column wins: "ET" is then the user's own column.
    {"column_option_wins",
     {"rpm-to-mph", "--column", "gear=Ratio"},
     "rpm,tire,gear,Ratio,final drive\n3000,26,9,1,3.73\n",
     0,
     "rpm,tire,gear,Ratio,final drive,mph,message\n3000,26,9,1,3.73,62,\n"},
    {"two_columns_one_input",
     {"dyno"},
     "Temp,Temperature\n",
     2,
     "the header: columns 1 (\"Temp\") and 2 (\"Temperature\") both name the input temperature"},
    {"one_column_two_inputs",
     {"rpm-to-mph", "--column", "gear=X", "--column", "final-drive=X"},
     "rpm,tire,X\n",
     2,
     "the header: column 3 (\"X\") is named for both the input gear and the input final-drive"},
};

class HeaderNames : public testing::TestWithParam<Headers> {};

TEST_P(HeaderNames, ReadAsTheirInputs) {
  const Headers& h = GetParam();
  std::vector<std::string> args = h.args;
  args.insert(args.end(), {"--csv", "-"});
  const Ran run = calc(args, h.log);
  EXPECT_EQ(run.status, h.status) << run.err;
  if (h.status == 0) {
    EXPECT_EQ(run.out.substr(0, h.out.size()), h.out);
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_NE(run.err.find(h.out), std::string::npos) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, HeaderNames, testing::ValuesIn(kHeaders),
                         [](const auto& info) { return std::string(info.param.name); });

// A log this program wrote, fed back in (edited): its result and message
// columns are computed anew in place, not added a second time.
TEST(Batch, OwnOutputFedBackIsComputedInPlace) {
  const std::string log = kDynoHeader + "\n" + kFirstRun + "\n3150,185,x,1.98,104.2,\n";
  const Ran first = calc({"dyno", "--csv", "-"}, log);
  ASSERT_EQ(first.status, 1);
  Ran again = calc({"dyno", "--csv", "-"}, first.out);
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.out, first.out);
  std::string edited = first.out;
  edited.replace(edited.find(",x,"), 3, ",13.42,");
  again = calc({"dyno", "--csv", "-"}, edited);
  EXPECT_EQ(again.status, 0);
  std::string second = kFirstOut;
  second.erase(second.find("first"), 5);
  EXPECT_EQ(again.out, kDynoOut + kFirstOut + second);
}

// ---- Commands that are wrong exit with 2 and say why; help and version
// exit with 0.

struct Command {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  int status;
  const char* says;  // found in the standard output (status 0) or error
};
void PrintTo(const Command& c, std::ostream* os) { *os << c.name; }

const Command kCommands[] = {
    {"help", {"--help"}, "", 0, "Usage: milvane3-calc [OPTIONS] SUBCOMMAND"},
    {"tool_help", {"dyno", "--help"}, "", 0, "--sixty-foot TEXT           60-ft time in seconds [s] (default 2.2)"},
    {"tool_help_header_names", {"dyno", "--help"}, "", 0,
     "(default 75); a log's column also \"Temp (F.)\", temp, air temp, air temperature"},
    {"version", {"--version"}, "", 0, "milvane3-calc 1.0.0.4"},
    {"no_tool", {}, "", 2, "A subcommand is required"},
    {"unknown_tool", {"dynamo"}, "", 2, "no tool \"dynamo\"; the tools are dyno, rpm-to-mph,"},
    {"unknown_option", {"dyno", "--weight", "3000"}, "", 2, "--weight"},
    {"bad_drive", {"dyno", "--drive", "all"}, "", 2, "--drive"},
    {"unreadable_file", {"dyno", "--csv", "/nonexistent/runs.csv"}, "", 2, "cannot read /nonexistent/runs.csv"},
    {"missing_column", {"rpm-to-mph", "--csv", "-"}, "rpm,tire,gear\n1,2,3\n", 2,
     "the header has no column for final-drive: name it with --column final-drive=HEADER, or give --final-drive"},
    {"column_not_in_header", {"rpm-to-mph", "--csv", "-", "--column", "gear=Ratio"}, "rpm,tire,gear,final-drive\n", 2,
     "--column gear=Ratio: the header has no column \"Ratio\""},
    {"column_of_no_input", {"rpm-to-mph", "--csv", "-", "--column", "speed=S"}, "", 2,
     "\"speed\" is no input of rpm-to-mph"},
    {"no_header", {"rpm-to-mph", "--csv", "-"}, "", 2, "no header row"},
    {"json_batch", {"dyno", "--csv", "-", "--format", "json"}, "", 2, "--format excludes --csv"},
    {"long_delimiter", {"dyno", "--csv", "-", "--delimiter", ";;"}, "", 2, "--delimiter"},
    {"unknown_locale", {"dyno", "--locale", "xx_NOWHERE"}, "", 2, "no locale \"xx_NOWHERE\""},
    {"chart_of_no_known_kind", {"gear-chart", "--tire", "26", "--final-drive", "3.89", "--gears", "3.45",
      "--shift-rpm", "6500", "--chart", "gears.pdf"}, "", 2, "--chart: draws an SVG or PNG file"},
    {"redline_no_number", {"gear-chart", "--tire", "26", "--final-drive", "3.89", "--gears", "3.45", "--shift-rpm",
      "6500", "--redline", "abc"}, "", 2, "--redline: \"abc\" is no number"},
    {"season_chart_of_one_run", {"dyno", "--chart", "season.svg"}, "", 2, "--chart requires --csv"},
    {"output_is_a_folder", {"dyno", "--csv", "-", "--output", "/tmp"}, "", 2, "cannot write /tmp: it is a folder"},
    {"output_in_no_folder", {"displacement", "--bore", "1", "--stroke", "1", "--output", "/nonexistent/x.csv"}, "", 2,
     "cannot write /nonexistent/x.csv"},
};

class WrongOrHelp : public testing::TestWithParam<Command> {};

TEST_P(WrongOrHelp, ExitsWithItsStatusAndSaysWhy) {
  const Command& c = GetParam();
  const Ran run = calc(c.args, c.input);
  EXPECT_EQ(run.status, c.status);
  const std::string& said = c.status == 0 ? run.out : run.err;
  EXPECT_NE(said.find(c.says), std::string::npos) << said;
  if (c.status != 0) {
    EXPECT_EQ(run.out, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, WrongOrHelp, testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace milvane

namespace milvane {
namespace {

// Excel's "Unicode text" (UTF-16, tab-separated) and a Windows-1252 CSV
// give what the same log in UTF-8 gives, written in UTF-8; a binary file
// and a spreadsheet's own file are refused.
TEST(Batch, EncodingsReadAsUtf8) {
  const std::string utf8 =
      "Date\tCar Weight\tPassenger Weight\tET\t60 ft\tMPH\tdrive\tNotes\r\n"
      "2026-04-11\t3150\t185\t13.42\t1.98\t104.2\trear\t12 \xC2\xB0" "C\r\n"
      "2026-04-12\t3150\t185\t13.4O\t1.96\t105.0\trear\tStra\xC3\x9F" "e\r\n";
  std::string utf16 = "\xFF\xFE";
  for (std::size_t i = 0; i < utf8.size();) {  // the text is Latin-1 but for its two UTF-8 pairs
    char32_t c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0xC0) {
      c = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
      i += 2;
    } else {
      ++i;
    }
    utf16 += static_cast<char>(c);
    utf16 += '\0';
  }
  std::string windows1252 = utf8;
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"\xC2\xB0", "\xB0"}, {"\xC3\x9F", "\xDF"}})
    windows1252.replace(windows1252.find(from), from.size(), to);

  const Ran inUtf8 = calc({"dyno", "--csv", "-"}, utf8);
  EXPECT_EQ(inUtf8.status, 1);
  EXPECT_EQ(inUtf8.err,
            "milvane3-calc: note: temperature: no column in the log, every row takes 75 (give --temperature, or name "
            "its column with --column temperature=HEADER)\n"
            "milvane3-calc: note: pressure: no column in the log, every row takes 29.92 (give --pressure, or name its "
            "column with --column pressure=HEADER)\n"
            "milvane3-calc: run 2, column ET: \"13.4O\": Bad entry, recheck entries\n"
            "milvane3-calc: 1 of 2 runs has a message\n");
  for (const std::string& other : {utf16, windows1252}) {
    const Ran run = calc({"dyno", "--csv", "-"}, other);
    EXPECT_EQ(run.status, inUtf8.status);
    EXPECT_EQ(run.out, inUtf8.out);
    EXPECT_EQ(run.err, inUtf8.err);
  }

  const Ran binary = calc({"dyno", "--csv", "-"}, std::string("ET,MPH\n\x7f" "ELF\x02\x01\x00\x00", 15));
  EXPECT_EQ(binary.status, 2);
  EXPECT_EQ(binary.err, "milvane3-calc: the standard input: it is not a CSV log: it holds binary data\n");
  EXPECT_EQ(calc({"dyno", "--csv", "-"}, std::string("PK\x03\x04\x14\x00\x06\x00", 8)).status, 2);
}

}  // namespace
}  // namespace milvane
