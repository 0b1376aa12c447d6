#pragma once
// CSV in and out. Records are split by libcsv (RFC 4180: quoting, embedded
// delimiters and line ends, CRLF; blank lines are no records); a cell is
// taken exactly as written, blanks included. Rows are written with one
// writer, quoted only where they must be.

#include <csv.h>

#include <cstddef>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/number.h"

namespace milvane::runlog {

// A quote that opens a cell and is never closed: the rest of the input
// would be one cell. cell is its place in the record being read.
struct UnclosedQuote {
  std::size_t cell;
};

// Collects the records libcsv splits from the bytes fed to it. Nothing in
// libcsv's callbacks can throw: a failure there (memory) is recorded, the
// rest of the bytes is ignored, and it is thrown from feed or finish once
// libcsv has returned.
class CsvReader {
 public:
  explicit CsvReader(char delimiter);
  ~CsvReader();
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // Splits the next bytes. The records completed by them are in records()
  // until the next call; a record cut by the end of the bytes is completed
  // by a later call.
  void feed(std::string_view bytes);
  // Ends the input: a last record without its line end is completed.
  // UnclosedQuote when a quoted cell is still open.
  void finish();

  using Record = std::vector<std::string>;
  std::span<const Record> records() const { return {records_.data(), complete_}; }
  // The same records, for a caller that keeps them: moved from, they leave
  // the reader nothing to reuse.
  std::span<Record> takeRecords() { return {records_.data(), complete_}; }
  // The cells of the record being read so far.
  std::size_t cellsRead() const { return cells_; }

 private:
  static void onCell(void* data, std::size_t size, void* self);
  static void onRecordEnd(int, void* self);
  void cell(std::string_view text);
  void recordEnd();
  void dropComplete();
  void rethrow();

  csv_parser parser_{};
  std::vector<Record> records_;  // storage kept from one feed to the next
  std::size_t complete_ = 0;     // records_[0, complete_) are complete
  std::size_t cells_ = 0;        // cells of the record being read
  std::size_t width_ = 0;        // cells of the record read last
  std::exception_ptr failure_;
};

// Where the first line of a log ends: its first line end outside quotes,
// or npos when the bytes hold none yet.
std::size_t firstLineEnd(std::string_view bytes);

// The delimiter a log uses, from its first line: the one of comma,
// semicolon and tab that occurs most often outside quotes there (a comma
// when none does).
char detectDelimiter(std::string_view firstBytes);

// The delimiter of the CSV written of a program's own: a semicolon where
// the decimal mark is a comma, as spreadsheets there expect.
char csvDelimiter(const calc::NumberLocale& locale);

// A cell as written: quoted when it holds the delimiter, a quote or a line
// end, or starts or ends with a blank (so that a reader that trims still
// keeps them), or when asked to be.
std::string writtenCell(std::string_view text, char delimiter, bool quoted = false);

// Appends one row: the cells as written with the delimiter between them
// and a line feed after.
void appendRow(std::string& out, std::span<const std::string_view> cells, char delimiter);

}  // namespace milvane::runlog
