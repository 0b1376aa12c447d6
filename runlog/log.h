#pragma once
// A log held whole, for a front end that shows and edits it: its encoding,
// byte order mark and delimiter, its header and every run after it, each
// cell exactly as written, and the file's bytes, held once, with where
// each record's bytes are in them.
// Read by the one reader (runlog/reader.h), mapped and computed by the same
// rules as the batch (runlog/mapping.h).
//
// Written back, a record whose cells read as they did is its bytes again,
// byte for byte: its cells, quoting, line end and the empty lines after it.
// A record with a changed cell keeps every other cell's bytes and its line
// end; only the changed cells are written anew, quoted where they must be
// (or where the cell was), in the log's encoding. A line of delimiters
// goes with the run above it (or the header), as the empty lines do.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runlog/csv.h"
#include "runlog/mapping.h"
#include "runlog/reader.h"
#include "runlog/text.h"

namespace milvane::runlog {

// How far a long piece of work has come, done of total steps, told now and
// then and once at the end; false stops the work, which throws Cancelled.
using Progress = std::function<bool(std::size_t done, std::size_t total)>;
struct Cancelled {};

struct Log {
  using Record = CsvReader::Record;
  // A record as it stood in the file: where its bytes are in the log's
  // file. Its place's after takes in the lines of delimiters after it too.
  struct Source {
    bool read = false;     // from the file; a run added here has no bytes yet
    bool changed = false;  // a cell edited since (it may read as before again)
    Place place;
  };
  // A record's bytes in the file, none for a record not read from it.
  struct Bytes {
    std::string_view text;   // line end left out
    std::string_view end;    // its line end, none at the end of the file
    std::string_view after;  // the empty lines and lines of delimiters after it
  };

  // The bytes read, as they came; shared by the copies of the log, which
  // never change them.
  std::shared_ptr<const std::string> file;
  Encoding encoding = Encoding::Utf8;
  bool byteOrderMark = false;
  char delimiter = ',';
  std::string leading;  // the bytes before the header: empty lines
  Record header;        // as read, its trailing empty cells included
  Source headerSource;
  // Every run after the header, in order, and how each stood in the file.
  std::vector<Record> records;
  std::vector<Source> sources;

  Bytes bytesOf(const Source& source) const;
  // The line end of a row written anew, in bytes: the header's, or the
  // first run's, or a line feed.
  std::string lineEnd() const;
};

// The log in bytes, which it keeps (move them in), delimiter detected from
// the header's line unless given. NotALog for bytes that are no text;
// CommandError for a log without a header or with a quote never closed
// (naming its run and column). progress counts the bytes read.
Log readLog(std::string bytes, std::optional<char> delimiter = std::nullopt, const Progress& progress = {});

// A cell the log's encoding cannot hold: where it is and which character.
class Unwritable : public std::runtime_error {
 public:
  Unwritable(std::size_t run, std::size_t column, const CannotEncode& why, Encoding encoding);
  std::size_t run;     // counted from 1; 0 for the header
  std::size_t column;  // of the written columns
  std::string character;
  Encoding encoding;
};

// What the written log holds besides the log's own columns.
enum class Added {
  None,  // the log's own columns, results and message only where it has them
  All,   // and the inputs it lacks, the results and the message
};

// The log written back: results refreshed in the result and message
// columns it has; with Added::All, every column of the mapping. Unwritable
// for a cell its encoding cannot hold.
std::string writeLog(const Log& log, const Mapping& mapping, std::span<const RowResult> results,
                     Added added = Added::None);

// Whether the log lacks columns that Added::All would add.
bool lacksColumns(const Mapping& mapping);

// One row written anew: the cells with the delimiter between them, quoted
// where they must be, in the encoding, and the line end (bytes) after it.
// CannotEncode for a character the encoding lacks.
void appendNewRow(std::string& out, std::span<const std::string_view> cells, char delimiter, Encoding encoding,
                  std::string_view lineEnd);

}  // namespace milvane::runlog
