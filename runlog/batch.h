#pragma once
// A tool run over a CSV log, record by record: read, map, calculate, write.
//
// Read: by the one reader of logs (runlog/reader.h), in any encoding it
// reads; the first record is the header; the delimiter (comma, semicolon or
// tab) is detected from its line unless given. The empty cells at the end
// of the header are ignored. Runs are numbered from 1, the header, empty
// lines and lines of delimiters not counted. A quote that opens a cell and
// is never closed ends the run (a CommandError naming its run and column):
// the rest of the log would be one cell.
//
// Map and shape: once, from the header, and row by row, by the rules of
// runlog/mapping.h, which every front end that reads logs shares. A name
// given with --column for an input is its only name; an input the log
// lacks takes the text given for it as an option.
//
// Calculate: each record through the tool's calculate handler, with the
// cells exactly as written (a cell of blanks is a bad entry, as in the
// window; a cell the record lacks is an empty field).
//
// Write: in UTF-8, one row per run, in order, keeping every cell it has: the log's
// own columns as written, then the inputs the log lacks with the text used,
// the result columns (a result the window would not have written is an
// empty cell) and the message (empty when the window would have shown
// none), then the cells of a longer row past the header's.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/number.h"
#include "runlog/csv.h"
#include "runlog/mapping.h"
#include "runlog/reader.h"
#include "tools/tool.h"

namespace milvane::runlog {

// CommandError (runlog/mapping.h): the command itself is wrong (no header, a
// header naming an input twice, an input with no column and no value, ...):
// exit status 2.

struct BatchSettings {
  const tools::Tool* tool = nullptr;
  // How the header is mapped (runlog/mapping.h); its locale is also the one
  // the rows are read in.
  MappingSettings mapping;
  std::optional<char> delimiter;  // detected from the header line when not given
};

// A row as calculated, for whoever draws it. cells is the record as read;
// message is empty when the row has none.
struct BatchRow {
  std::size_t number;  // the run's: the first after the header is 1
  std::span<const std::string> cells;
  const tools::Outcome& outcome;
  std::string_view message;
};

// Told about each row that has a message: its run's number, where the message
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
  bool headerRead() const { return mapping_.has_value(); }

  std::size_t rows() const { return rows_; }  // the header and blank lines not counted
  std::size_t rowsWithMessage() const { return rowsWithMessage_; }

 private:
  void take();
  void readHeader(const CsvReader::Record& header);
  std::string hintFor(std::string_view text);
  void row(const CsvReader::Record& record);

  BatchSettings settings_;
  const tools::Tool& tool_;
  std::string& out_;
  RowReport report_;
  std::function<void(const BatchRow&)> observer_;
  std::function<void(std::string_view)> noteObserver_;

  LogReader reader_;

  std::optional<Mapping> mapping_;  // once the header is read
  std::size_t rows_ = 0;  // the runs so far, which number them
  std::size_t rowsWithMessage_ = 0;
  bool notationHinted_ = false;
};

}  // namespace milvane::runlog
