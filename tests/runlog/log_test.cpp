// A log held whole: read, mapped, computed and written back with every cell.

#include "runlog/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runlog/csv.h"
#include "tools/dyno.h"

namespace milvane::runlog {
namespace {

using Record = std::vector<std::string>;

const calc::NumberLocale kPoint{};
const calc::NumberLocale kComma{",", "-", "+"};

std::vector<RowResult> computeAll(const Log& log, const Mapping& mapping, const calc::NumberLocale& locale) {
  std::vector<RowResult> results;
  for (const Record& record : log.records) results.push_back(mapping.compute(record, locale));
  return results;
}

std::vector<Record> recordsOf(std::string_view bytes, char delimiter) {
  CsvReader reader(delimiter);
  std::vector<Record> out;
  reader.feed(bytes);
  out.assign(reader.records().begin(), reader.records().end());
  reader.finish();
  out.insert(out.end(), reader.records().begin(), reader.records().end());
  return out;
}

// Two runs of the guide's season, as a German spreadsheet saves them:
// a byte order mark, semicolons, decimal commas, CRLF; a note with the
// delimiter, quotes and a line end in it; a run whose ET did not read; a
// row one cell too long; a blank line.
const std::string kGermanSeason =
    "\xEF\xBB\xBF"
    "Date;Car Weight;Passenger Weight;ET;60 ft;MPH;Temp;Baro;drive;Notes\r\n"
    "2026-04-11;3150;185;13,42;1,98;104,2;58;29,71;rear;\"first pass; \"\"cold\"\"\r\nand damp\"\r\n"
    "\r\n"
    "2026-05-02;3150;185;13.18;1,93;106,1;72;29,35;rear;decimal point in the ET\r\n"
    "2026-05-03;3150;185;13,18;1,93;106,1;72;29,35;rear;new plugs;stray\r\n";

TEST(Log, KeepsEveryCellAndComputesInTheLogsNotation) {
  const Log log = readLog(kGermanSeason);
  EXPECT_TRUE(log.byteOrderMark);
  EXPECT_EQ(log.delimiter, ';');
  ASSERT_EQ(log.records.size(), 3u);  // the blank line is no run
  EXPECT_EQ(log.records[0][9], "first pass; \"cold\"\r\nand damp");

  const Mapping mapping(tools::dyno::kTool, log.header, {kComma, {}, {}, {}});
  const std::vector<RowResult> results = computeAll(log, mapping, kComma);
  // The guide's first run, rear-wheel drive: 276, 309, 10.78767, 292.
  const std::vector<std::string_view> first = mapping.rowCells(log.records[0], results[0]);
  ASSERT_EQ(first.size(), 15u);
  EXPECT_EQ(std::vector<std::string_view>(first.begin() + 10, first.end()),
            (std::vector<std::string_view>{"276", "309", "10,78767", "292", ""}));
  // A decimal point in a decimal-comma log is a bad entry, and its cell is known.
  EXPECT_EQ(results[1].message(), tools::kBadEntry);
  EXPECT_EQ(results[1].failedCell, 3u);
  EXPECT_EQ(results[1].where, "column ET: \"13.18\"");
  // A row longer than the header is not computed.
  EXPECT_EQ(results[2].message(), "the row has 11 cells, the header 10");
  EXPECT_TRUE(results[2].outcome.writes.empty());

  const std::string written = writeLog(log, mapping, results, Added::All);
  ASSERT_TRUE(written.starts_with("\xEF\xBB\xBF"));
  const std::vector<Record> rows = recordsOf(std::string_view(written).substr(3), ';');
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (Record{"Date", "Car Weight", "Passenger Weight", "ET", "60 ft", "MPH", "Temp", "Baro", "drive",
                             "Notes", "et-hp", "mph-hp", "pwr-to-wt", "average-hp", "message"}));
  for (std::size_t r = 0; r < log.records.size(); ++r) {
    const Record& in = log.records[r];
    const Record& out = rows[r + 1];
    ASSERT_GE(out.size(), 15u);
    EXPECT_EQ(Record(out.begin(), out.begin() + 10), Record(in.begin(), in.begin() + 10)) << "row " << r;
  }
  EXPECT_EQ(rows[3].back(), "stray");  // the cell past the header's comes back at the end
  EXPECT_EQ(rows[3][14], "the row has 11 cells, the header 10");
}

// A column's name comes from the user's file and may be a stray paste:
// a message names it cut, as it shows a cell.
TEST(Log, AMessageNamesALongColumnCut) {
  const std::string name = "ET " + std::string(60, 's');
  const std::vector<std::string> header = {"Car Weight", "Passenger Weight", name, "60 ft", "MPH"};
  const Mapping mapping(tools::dyno::kTool, header, {kPoint, {{"et", name}}, {}, {}});
  const RowResult result = mapping.compute(Record{"3150", "185", "13.4O", "2", "104"}, kPoint);
  EXPECT_EQ(result.where, "column ET " + std::string(37, 's') + "\u2026: \"13.4O\"");
}

TEST(Log, ALogWrittenHereReadsBackTheSame) {
  // (A row longer than the header is left out: written, it is longer than
  // the written header by as many cells, and its message counts them so.)
  const Log log = readLog(kGermanSeason.substr(0, kGermanSeason.find("2026-05-03")));
  const Mapping mapping(tools::dyno::kTool, log.header, {kComma, {}, {}, {}});
  const std::string once = writeLog(log, mapping, computeAll(log, mapping, kComma), Added::All);

  // Its result and message columns are its own now, computed anew in place.
  const Log again = readLog(once);
  const Mapping remapped(tools::dyno::kTool, again.header, {kComma, {}, {}, {}});
  EXPECT_EQ(remapped.columns().size(), 15u);
  EXPECT_FALSE(lacksColumns(remapped));
  EXPECT_EQ(writeLog(again, remapped, computeAll(again, remapped, kComma)), once);
}

TEST(Log, AnInputWithoutAColumnTakesItsTextOrIsNamed) {
  const Log log = readLog("Car Weight,ET,60 ft,MPH\n3150,13.42,1.98,104.2\n");
  // No passenger weight, and the window starts it empty.
  try {
    const Mapping mapping(tools::dyno::kTool, log.header, {kPoint, {}, {}, {}});
    EXPECT_EQ(mapping.missing(), std::vector<std::string_view>{"passenger-weight"});
    mapping.requireAll();
    FAIL() << "mapped without a passenger weight";
  } catch (const MissingColumn& missing) {
    EXPECT_EQ(missing.column, "passenger-weight");
  }
  // Given for every run, it is written as a column of its own after the log's.
  const Mapping mapping(tools::dyno::kTool, log.header, {kPoint, {}, {{"passenger-weight", "185"}, {"drive", "rear"}}, {}});
  const std::string written = writeLog(log, mapping, computeAll(log, mapping, kPoint), Added::All);
  EXPECT_EQ(written,
            "Car Weight,ET,60 ft,MPH,passenger-weight,temperature,pressure,drive,et-hp,mph-hp,pwr-to-wt,average-hp,"
            "message\n3150,13.42,1.98,104.2,185,75,29.92,rear,272,305,10.9375,288,\n");
}

TEST(Log, TheShapeOfARowFollowsTheHeader) {
  // A spreadsheet's wider range: the header ends in two empty cells, so two
  // empty cells past the last named column are nothing; a third is a cell
  // the header has no column for.
  const Log log = readLog(
      "Car Weight,Passenger Weight,ET,MPH,,\n"
      "3150,185,13.42,104.2,,\n"
      "3150,185,13.42,104.2,,,\n"
      "3150,185,13.42,104.2,x\n");
  const Mapping mapping(tools::dyno::kTool, log.header, {kPoint, {}, {}, {}});
  EXPECT_EQ(mapping.header().size(), 4u);
  const std::vector<RowResult> results = computeAll(log, mapping, kPoint);
  EXPECT_EQ(results[0].message(), "");
  EXPECT_EQ(results[1].message(), "the row has 7 cells, the header 4");
  EXPECT_EQ(results[2].message(), "the row has 5 cells, the header 4");
  EXPECT_FALSE(mapping.rowCells(log.records[2], results[2]).empty());
}

TEST(Log, WhatIsNoLogIsRefused) {
  EXPECT_THROW(readLog(std::string("PK\x03\x04\x14\x00\x06\x00", 8)), NotALog);   // xlsx, ods
  EXPECT_THROW(readLog("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 and more"), NotALog);      // xls
  EXPECT_THROW(readLog(std::string("ET,MPH\n\x7f" "ELF\x02\x01\x00\x00", 15)), NotALog);
  EXPECT_THROW(readLog(""), CommandError);
  try {
    readLog("ET,Notes\n13.42,\"never closed\n13.31,x\n");
    FAIL() << "read a quote never closed";
  } catch (const CommandError& error) {
    EXPECT_STREQ(error.what(), "run 1, column Notes: a quote opened here is never closed");
  }
}

}  // namespace
}  // namespace milvane::runlog

namespace milvane::runlog {
namespace {

// A long log is read in pieces, telling its progress between them: the
// pieces cut quoted cells and CRLFs anywhere, and the log is the same as
// read at once. Stopped at any report, it throws and gives nothing.
TEST(Log, ALongLogIsReadInPiecesAndCanBeStopped) {
  std::string bytes = "\xEF\xBB\xBF" "Date;ET;Notes\r\n";
  for (int r = 0; bytes.size() < 1'500'000; ++r)
    bytes += "2026-04-" + std::to_string(10 + r % 20) + ";13," + std::to_string(r % 100) +
             ";\"run " + std::to_string(r) + "; \"\"cold\"\"\r\nand damp\"\r\n" + (r % 7 == 0 ? "\r\n" : "");
  const Log whole = readLog(bytes);
  std::vector<std::size_t> told;
  const Log pieces = readLog(bytes, std::nullopt, [&](std::size_t done, std::size_t total) {
    EXPECT_EQ(total, bytes.size());
    told.push_back(done);
    return true;
  });
  EXPECT_EQ(pieces.records, whole.records);
  EXPECT_EQ(pieces.header, whole.header);
  EXPECT_TRUE(pieces.byteOrderMark);
  EXPECT_EQ(pieces.delimiter, ';');
  EXPECT_EQ(whole.records.front(), (Record{"2026-04-10", "13,0", "run 0; \"cold\"\r\nand damp"}));
  ASSERT_GT(told.size(), 3u);
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  EXPECT_EQ(told.front(), 0u);
  EXPECT_EQ(told.back(), bytes.size());

  for (std::size_t stopAt : {std::size_t{0}, told.size() / 2, told.size() - 1}) {
    std::size_t calls = 0;
    EXPECT_THROW(readLog(bytes, std::nullopt, [&](std::size_t, std::size_t) { return calls++ < stopAt; }), Cancelled)
        << stopAt;
  }
}

}  // namespace
}  // namespace milvane::runlog
