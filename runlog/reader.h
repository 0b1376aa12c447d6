#pragma once
// The one reader of a log, for every front end: its encoding and byte order
// mark (runlog/text.h), its delimiter, its records split by libcsv (quoting,
// embedded delimiters and line ends; runlog/csv.h), and the bytes each record
// takes in the file, so that a record nobody changed can be written back as
// it came. Bytes that are no log at all (binary, a spreadsheet's own
// format) are refused.
//
// A record's bytes are its text, its line end, and the empty lines after it
// up to the next record. The bytes before the first record (empty lines)
// are the log's leading bytes. Fed in any pieces, the reader gives the same
// records.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runlog/csv.h"
#include "runlog/text.h"

namespace milvane::runlog {

// Bytes that are no CSV text at all: binary, or a spreadsheet's own format.
class NotALog : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ReadRecord {
  std::vector<std::string> cells;  // in UTF-8, exactly as written, quotes undone
  std::string text;   // its bytes in the file, its line end left out
  std::string end;    // its line end's bytes ("\r\n", "\n", "\r"), none at the end of the file
  std::string after;  // the bytes of the empty lines that follow it
  // Every cell empty: a line of delimiters, which is no run.
  bool blank() const;
};

class LogReader {
 public:
  // delimiter: given, or nothing to detect it from the first line.
  explicit LogReader(std::optional<char> delimiter = std::nullopt);

  // The next bytes of the file. NotALog as soon as they show it is none.
  void feed(std::string_view bytes);
  // The end of the file: a last record without a line end is completed.
  // UnclosedQuote when a quoted cell is still open.
  void finish();

  // The records whole since the last call, for the caller to take (move
  // from). A record is whole once the next one begins, or the file ends:
  // until then, the empty lines after it may still come.
  std::span<ReadRecord> records() { return {records_.data(), records_.size()}; }

  // Known once the first line has been read.
  bool started() const { return csv_ != nullptr; }
  Encoding encoding() const { return decoding_.encoding; }
  bool byteOrderMark() const { return byteOrderMark_; }
  char delimiter() const { return delimiter_; }
  // The bytes before the first record: empty lines.
  const std::string& leading() const { return leading_; }

 private:
  struct Piece {
    std::string bytes;
    std::string text;
  };
  void cut(bool atEnd);
  void start();
  void read(Piece piece);
  void completed(CsvReader::Record cells);

  std::optional<char> givenDelimiter_;
  char delimiter_ = ',';
  Decoding decoding_;
  bool encodingKnown_ = false;
  bool byteOrderMark_ = false;
  std::size_t checked_ = 0;  // bytes looked at for a NUL
  std::string pending_;      // bytes not yet cut into pieces
  std::vector<Piece> held_;  // pieces read before the delimiter is known
  std::string heldText_;     // their text
  std::unique_ptr<CsvReader> csv_;
  bool inRecord_ = false;  // a record begun and not yet ended
  std::string text_;       // the bytes of that record so far
  std::string leading_;
  std::vector<ReadRecord> records_;
  std::optional<ReadRecord> last_;  // whole but for the empty lines after it
};

}  // namespace milvane::runlog
