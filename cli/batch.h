#pragma once
// The batch reader: a CSV log in, one CSV row out for every record read,
// in order, streaming, in constant memory (a few batches of records and
// their output rows at a time, a line of at most 64 KiB that a read cut,
// and libcsv's buffer for the longest cell).
//
// The first record is the header. It names the inputs by their columns
// (the long options without dashes), in any order; a column whose window
// box starts with a value (sixty-foot, temperature, pressure, cylinders)
// and the option column (drive, units) may be left out, and then every row
// takes that start value. A cell is the field text exactly as written:
// blanks are kept (a cell of blanks is a bad entry, as in the window), an
// empty cell is an empty field, and a row shorter than the header has empty
// fields in the missing places. Quoting, embedded delimiters and line ends
// and CRLF line ends follow RFC 4180; blank lines are no records.
//
// Every output row holds every input column of the tool (with the text
// used), the option column, the result columns (a result the window would
// not have written is an empty cell) and a message column (empty when the
// window would have shown no message).

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "calc/number.h"
#include "cli/tools.h"

namespace milvane::cli {

// The command itself is wrong (no header, a header naming an unknown or a
// repeated column, or missing one that has no start value): exit status 2.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BatchOptions {
  char delimiter = ',';
  calc::NumberLocale locale;
  // Calculate the rows on a second thread, which this one, reading and
  // splitting the input, helps when it is ahead. The output, the reports
  // and their order are the same either way; out and the report are only
  // touched on the calling thread, inside feed and finish.
  bool pipelined = false;
};

// Told about each row that has a message: its row number (the header is
// row 1), the column it concerns (empty when none: a step of the arithmetic
// failed) and the message.
using RowReport = std::function<void(std::size_t row, std::string_view column, std::string_view message)>;

class BatchReader {
 public:
  // Output goes to out, which the caller drains as it likes between feeds.
  BatchReader(const Tool& tool, const BatchOptions& options, std::string& out, RowReport report);
  ~BatchReader();
  BatchReader(const BatchReader&) = delete;
  BatchReader& operator=(const BatchReader&) = delete;

  // Parses the next bytes of the input. CommandError when the header is
  // unusable; nothing is written then. The rows of a feed may reach out
  // only in a later feed or in finish, always in order.
  void feed(std::string_view bytes);
  // Ends the input: the last record, if it has no line end, is read now, and
  // every row is in out when it returns. CommandError when there was no
  // header at all.
  void finish();

  std::size_t records() const;          // records read, the header included
  std::size_t rowsWithMessage() const;  // data rows whose message is not empty

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Appends a CSV field, quoted when it holds the delimiter, a quote, a line
// end, or leading or trailing blanks (so that a reader that trims still
// keeps them).
void appendField(std::string& out, std::string_view text, char delimiter);

}  // namespace milvane::cli
