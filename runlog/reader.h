#pragma once
// The one reader of a log, for every front end: its encoding and byte order
// mark (runlog/text.h), its delimiter, its records split by libcsv (quoting,
// embedded delimiters and line ends; runlog/csv.h), and the bytes each record
// takes in the file, so that a record nobody changed can be written back as
// it came. Bytes that are no log at all (binary, a spreadsheet's own
// format) are refused.
//
// A record's bytes are its text, its line end, and the empty lines after it
// up to the next record, told by where they are in the file rather than
// copied. The bytes before the first record (empty lines) are the log's
// leading bytes. Fed in any pieces, the reader gives the same records.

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

// Where a record's bytes are in the file, counted from the file's first
// byte (a byte order mark's included): its text, its line end and the empty
// lines after it, one right after the other.
struct Place {
  std::size_t at = 0;     // its first byte
  std::size_t text = 0;   // the bytes of its text, its line end left out
  std::size_t end = 0;    // of its line end ("\r\n", "\n", "\r"), none at the end of the file
  std::size_t after = 0;  // of the empty lines that follow it
};

struct ReadRecord {
  std::vector<std::string> cells;  // in UTF-8, exactly as written, quotes undone
  Place place;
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
  void completed(CsvReader::Record cells, std::size_t textEnd);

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
  std::size_t next_ = 0;      // where the next piece read begins in the file
  bool inRecord_ = false;     // a record begun and not yet ended
  std::size_t recordAt_ = 0;  // where that record begins
  bool lastEndsInCr_ = false;  // the last record's line end is a carriage return (a line feed may follow)
  std::string leading_;
  std::vector<ReadRecord> records_;
  std::optional<ReadRecord> last_;  // whole but for the empty lines after it
};

}  // namespace milvane::runlog
