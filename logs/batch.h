#pragma once
// A tool run over a CSV log, record by record: read, map, calculate, write.
//
// Read: the first record is the header; the delimiter (comma, semicolon or
// tab) is detected from its line unless given. A spreadsheet's byte order
// mark and the empty cells at the end of the header are ignored. A quote
// that opens a cell and is never closed ends the run (a CommandError naming
// its row and column): the rest of the log would be one cell.
//
// Map: once, from the header. A header cell names an input when it reads
// as one of the input's names: its column, the caption of its label in the
// window, or one of the other names its description lists. A name is read
// ignoring case, surrounding blanks, '.', '\'', a unit in brackets at its
// end ("(lb)", "[s]") and '-', '_' or a blank between words ("Car Weight
// (lbs.)", "car_weight", "CAR-WEIGHT"). A name given with --column for an
// input is its only name and takes its cell before any other rule. Every
// other column (a date, a track, notes) is the user's own and passes
// through, except the result and message columns of a log this program
// wrote, which are computed anew in place. An input the log lacks takes the
// text given for it as an option, or else the window's start text; the
// option button pair (drive, units) its word, or else the button selected
// when the window opens.
//
// Shape: a row's cells must fit the header. Empty cells past the last named
// column are nothing only when the header itself ends in as many empty
// cells (a spreadsheet's wider used range); any other longer row gets a
// message naming its count and the header's, and no results. A record
// whose cells are all empty is a blank line: no row, no message.
//
// Calculate: each record through the tool's calculate handler, with the
// cells exactly as written (a cell of blanks is a bad entry, as in the
// window; a cell the record lacks is an empty field).
//
// Write: one row per record, in order, keeping every cell it has: the log's
// own columns as written, then the inputs the log lacks with the text used,
// the result columns (a result the window would not have written is an
// empty cell) and the message (empty when the window would have shown
// none), then the cells of a longer row past the header's.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/number.h"
#include "logs/csv.h"
#include "tools/tool.h"

namespace milvane::logs {

// The command itself is wrong (no header, a header naming an input twice,
// an input with no column and no value, ...): exit status 2.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BatchSettings {
  const tools::Tool* tool = nullptr;
  calc::NumberLocale locale;
  std::optional<char> delimiter;  // detected from the header line when not given
  // --column INPUT=HEADER: the header's own name for an input's column.
  std::map<std::string, std::string, std::less<>> headerNames;
  // An input's or the option pair's text for every row, given as an option.
  std::map<std::string, std::string, std::less<>> constants;
};

// A row as calculated, for whoever draws it. cells is the record as read;
// message is empty when the row has none.
struct BatchRow {
  std::size_t number;  // the header is row 1
  std::span<const std::string> cells;
  const tools::Outcome& outcome;
  std::string_view message;
};

// Told about each row that has a message: its number, where the message
// points (`column ET: "13.4O"`; empty when a step of the arithmetic failed)
// and the message, with a hint when the text may be in another notation.
using RowReport = std::function<void(std::size_t row, std::string_view where, std::string_view message)>;

class Batch {
 public:
  // Rows go to out, which the caller drains as it likes between feeds.
  Batch(BatchSettings settings, std::string& out, RowReport report);

  // The next bytes of the log. CommandError when the header is unusable;
  // no row is written then.
  void feed(std::string_view bytes);
  // The end of the log. CommandError when it had no header at all.
  void finish();

  // Called with every row calculated, after it is written.
  void onRow(std::function<void(const BatchRow&)> observer) { observer_ = std::move(observer); }
  // Told, as the header is read, what is worth the user's knowing: an input
  // the log lacks that every row takes from the window's start text.
  void onNote(std::function<void(std::string_view)> observer) { noteObserver_ = std::move(observer); }
  // The cell of the header that a name reads as (in the same way as an
  // input's column), or nothing. Known once the header is read.
  std::optional<std::size_t> headerCell(std::string_view name) const;
  bool headerRead() const { return !fields_.empty(); }

  std::size_t rows() const { return rows_; }  // the header and blank lines not counted
  std::size_t rowsWithMessage() const { return rowsWithMessage_; }

 private:
  // An input box or the option pair, and where its text comes from.
  struct Field {
    std::string_view column;          // the tool's name for it
    std::vector<std::string> names;   // the header names it reads as, as matched
    std::optional<std::size_t> cell;  // its cell in the log
    std::string fixed;                // otherwise its text for every row
    std::string origin;               // how a message names it
    const tools::Box* box = nullptr;  // the input box, none for the option pair
  };

  void startReading();
  void take(std::span<const CsvReader::Record> records);
  void readHeader(const CsvReader::Record& header);
  void mapFields(std::vector<Field>& fields) const;
  void mapField(Field& field, std::optional<std::string_view> start);
  std::string hintFor(std::string_view text);
  void row(const CsvReader::Record& record);
  std::string_view textOf(const Field& field, const CsvReader::Record& record) const;

  BatchSettings settings_;
  const tools::Tool& tool_;
  std::string& out_;
  RowReport report_;
  std::function<void(const BatchRow&)> observer_;
  std::function<void(std::string_view)> noteObserver_;

  std::string pending_;  // the start of the log, until its first line is whole
  std::unique_ptr<CsvReader> reader_;
  char delimiter_ = ',';

  std::vector<std::string> header_;  // the log's own header, trailing empty cells left out
  std::size_t headerWidth_ = 0;      // ... and with them
  std::vector<Field> fields_;        // the tool's inputs in order, then its option pair
  // The cells of a log this program wrote that hold the results, in the
  // order of the tool's, and the message; nothing where the log has none.
  std::vector<std::optional<std::size_t>> resultCells_;
  std::optional<std::size_t> messageCell_;
  std::size_t records_ = 0;
  std::size_t rows_ = 0;
  std::size_t rowsWithMessage_ = 0;
  bool notationHinted_ = false;
};

// A header name as it is matched: lower case, without a unit in brackets
// at its end, '.', '\'' and surrounding blanks, with each run of '-', '_'
// and blanks between words as one '-'.
std::string matchingName(std::string_view name);

}  // namespace milvane::logs
