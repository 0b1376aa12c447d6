// Logs as spreadsheets save them, each read, one cell edited and written
// back: byte for byte the file as it came but for that cell. The same
// logs through the batch give the results of the same log in UTF-8.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runlog/batch.h"
#include "runlog/log.h"
#include "runlog/text.h"
#include "tools/dyno.h"

namespace milvane::runlog {
namespace {

const calc::NumberLocale kPoint{};
const calc::NumberLocale kComma{",", "-", "+"};

struct FileCase {
  const char* name;
  Encoding encoding;
  bool byteOrderMark;
  calc::NumberLocale notation;
  std::string text;  // the log in UTF-8, encoded for the file
  std::size_t run;   // the run edited, from 1
  std::size_t cell;
  std::string edited;  // its new text
  std::string from;    // the cell's bytes in the file, in UTF-8, and what they become
  std::string to;
};

std::string fileOf(const FileCase& c, const std::string& text) {
  return (c.byteOrderMark ? std::string(byteOrderMark(c.encoding)) : std::string()) + encode(text, c.encoding);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from << " is not one place";
  return text.replace(at, from.size(), to);
}

// A German spreadsheet's season: semicolons, decimal commas, CRLF, a quoted
// empty cell, a note with the delimiter, quotes and a line end, an empty
// line and a line of delimiters, and a row one cell too long.
const std::string kGerman =
    "Datum;Car Weight;Passenger Weight;ET;60 ft;MPH;drive;Notizen\r\n"
    "2026-04-11;3150;\"\";13,42;1,98;104,2;rear;\"erster Lauf; \"\"kalt\"\"\r\nund feucht\"\r\n"
    "\r\n"
    ";;;;;;;\r\n"
    "2026-04-12;3150;185;13,31;1,96;105,0;rear;12 \xC2\xB0" "C, Stra\xC3\x9F" "e nass\r\n"
    "2026-04-13;3150;185;13,2O;1,96;105,0;rear;Tippfehler;zu viel\r\n";

// A tidy log from a script: commas, LF, no line end after the last run.
const std::string kTidy =
    "date,car-weight,passenger-weight,et,sixty-foot,mph,drive,notes\n"
    "2026-04-11,3150,185,13.42,1.98,104.2,rear,\"\"\n"
    "2026-04-12,3150,185,13.31,1.96,105.0,rear,new plugs";

// Excel's "Unicode text": tab-separated, CRLF.
const std::string kUnicodeText =
    "Date\tCar Weight\tPassenger Weight\tET\t60 ft\tMPH\tdrive\tNotes\r\n"
    "2026-04-11\t3150\t185\t13.42\t1.98\t104.2\trear\tcaf\xC3\xA9 \xE2\x9C\x93\r\n"
    "2026-04-12\t3150\t185\t13.31\t1.96\t105.0\trear\t\"quoted\ttab\"\r\n";

const FileCase kCases[] = {
    {"Utf8WithMarkCrlfSemicolons", Encoding::Utf8, true, kComma, kGerman, 2, 3, "13,29", ";13,31;", ";13,29;"},
    {"Utf8QuotedEmptyStaysQuoted", Encoding::Utf8, true, kComma, kGerman, 1, 2, "190", ";\"\";", ";\"190\";"},
    {"Windows1252", Encoding::Windows1252, false, kComma, kGerman, 2, 7, "\xC3\x96l \xE2\x82\xAC",
     "12 \xC2\xB0" "C, Stra\xC3\x9F" "e nass", "\xC3\x96l \xE2\x82\xAC"},
    {"Windows1252OtherRow", Encoding::Windows1252, false, kComma, kGerman, 1, 3, "13,40", ";13,42;", ";13,40;"},
    {"Utf8NoMarkLf", Encoding::Utf8, false, kPoint, kTidy, 2, 7, "new plugs, gapped", "new plugs",
     "\"new plugs, gapped\""},
    {"Utf16LittleEndian", Encoding::Utf16LittleEndian, true, kPoint, kUnicodeText, 1, 3, "13.40", "\t13.42\t",
     "\t13.40\t"},
    {"Utf16BigEndian", Encoding::Utf16BigEndian, true, kPoint, kUnicodeText, 2, 0, "2026-04-13", "2026-04-12",
     "2026-04-13"},
};

class AFile : public testing::TestWithParam<FileCase> {};

TEST_P(AFile, IsWrittenBackAsItCameButForTheCellEdited) {
  const FileCase& c = GetParam();
  const std::string file = fileOf(c, c.text);
  Log log = readLog(file);
  EXPECT_EQ(log.encoding, c.encoding);
  EXPECT_EQ(log.byteOrderMark, c.byteOrderMark);
  const Mapping mapping(tools::dyno::kTool, log.header, {c.notation, {}, {}, {}});
  std::vector<RowResult> results;
  for (const Log::Record& record : log.records) results.push_back(mapping.compute(record, c.notation));

  EXPECT_EQ(writeLog(log, mapping, results), file) << "nothing edited";

  Log::Record& record = log.records[c.run - 1];
  record.resize(std::max(record.size(), c.cell + 1));
  const std::string before = record[c.cell];
  record[c.cell] = c.edited;
  log.sources[c.run - 1].changed = true;
  results[c.run - 1] = mapping.compute(record, c.notation);
  EXPECT_EQ(writeLog(log, mapping, results), fileOf(c, replaced(c.text, c.from, c.to)));

  // Edited back, the run is its bytes again.
  record[c.cell] = before;
  results[c.run - 1] = mapping.compute(record, c.notation);
  EXPECT_EQ(writeLog(log, mapping, results), file);
}

// A copy of the log read writes the file back as it came, the log read and
// the bytes it was read from gone.
TEST_P(AFile, IsWrittenBackByACopyOfItsLog) {
  const FileCase& c = GetParam();
  std::optional<Log> read = readLog(fileOf(c, c.text));
  const Log copy = *read;
  read.reset();
  const Mapping mapping(tools::dyno::kTool, copy.header, {c.notation, {}, {}, {}});
  std::vector<RowResult> results;
  for (const Log::Record& record : copy.records) results.push_back(mapping.compute(record, c.notation));
  EXPECT_EQ(writeLog(copy, mapping, results), fileOf(c, c.text));
}

// The batch reads each file as the same log in UTF-8.
TEST_P(AFile, ReadsInTheBatchAsInUtf8) {
  const FileCase& c = GetParam();
  const auto run = [&](const std::string& bytes) {
    std::string out;
    std::vector<std::string> told;
    Batch batch({&tools::dyno::kTool, {c.notation, {}, {}, {}}, {}}, out,
                [&](std::size_t row, std::string_view where, std::string_view message) {
                  told.push_back(std::to_string(row) + " " + std::string(where) + " " + std::string(message));
                });
    for (std::size_t at = 0; at < bytes.size(); at += 7) batch.feed(std::string_view(bytes).substr(at, 7));
    batch.finish();
    return std::pair(out, told);
  };
  const auto inUtf8 = run(c.text);
  EXPECT_EQ(run(fileOf(c, c.text)), inUtf8);
  EXPECT_FALSE(inUtf8.first.empty());
}

INSTANTIATE_TEST_SUITE_P(Spreadsheets, AFile, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// What the logbook adds (the inputs the log lacks, the results, the message)
// goes into the file only when asked; a run added is written in the log's
// encoding, delimiter and line end, after a last run without one.
TEST(AFile, TakesAddedColumnsAndRunsOnlyAsAsked) {
  const std::string file = encode(replaced(kTidy, "new plugs", "bougies \xC3\xA9t\xC3\xA9"), Encoding::Windows1252);
  Log log = readLog(file);
  EXPECT_EQ(log.encoding, Encoding::Windows1252);
  const Mapping mapping(tools::dyno::kTool, log.header, {kPoint, {}, {}, {}});
  EXPECT_TRUE(lacksColumns(mapping));
  log.records.push_back({"2026-04-13", "3150", "185", "13.20", "1.95", "105.5", "rear", "\xC3\xA9t\xC3\xA9"});
  log.sources.emplace_back();
  std::vector<RowResult> results;
  for (const Log::Record& record : log.records) results.push_back(mapping.compute(record, kPoint));
  EXPECT_EQ(writeLog(log, mapping, results), file + "\n2026-04-13,3150,185,13.20,1.95,105.5,rear,\xE9t\xE9\n");

  const std::string all = writeLog(log, mapping, results, Added::All);
  EXPECT_TRUE(all.starts_with(
      "date,car-weight,passenger-weight,et,sixty-foot,mph,drive,notes,temperature,pressure,et-hp,mph-hp,"))
      << all;

  // A character Windows-1252 has no byte for is named, with its run.
  log.records.back()[7] = "\xE2\x9C\x93";
  try {
    writeLog(log, mapping, results);
    FAIL() << "wrote a check mark in Windows-1252";
  } catch (const Unwritable& e) {
    EXPECT_EQ(e.run, 3u);
    EXPECT_EQ(e.column, 7u);
    EXPECT_EQ(e.character, "\xE2\x9C\x93");
  }
}

// Without a byte order mark, the first character past ASCII decides: a
// UTF-8 log stays UTF-8 though a later byte is no UTF-8 (read as the
// Windows-1252 character, never as a replacement character).
TEST(AFile, IsDecidedByItsFirstCharacterPastAscii) {
  const Log utf8 = readLog("Notes\n12 \xC2\xB0" "C\nStra\xDF" "e\n");
  EXPECT_EQ(utf8.encoding, Encoding::Utf8);
  EXPECT_EQ(utf8.records[1][0], "Stra\xC3\x9F" "e");
  const Log windows = readLog("Notes\nStra\xDF" "e\n12 \xC2\xB0" "C\n");
  EXPECT_EQ(windows.encoding, Encoding::Windows1252);
  EXPECT_EQ(windows.records[0][0], "Stra\xC3\x9F" "e");
  EXPECT_EQ(windows.records[1][0], "12 \xC3\x82\xC2\xB0" "C");
  const Log ascii = readLog("Notes\nplugs\n");
  EXPECT_EQ(ascii.encoding, Encoding::Utf8);
}

}  // namespace
}  // namespace milvane::runlog
