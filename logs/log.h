#pragma once
// A log held whole, for a front end that shows and edits it: its byte
// order mark, its delimiter, its header and every record after it, each
// cell exactly as written. Read by the same CSV rules as the batch
// (logs/csv.h), mapped and computed by the same rules (logs/mapping.h), and
// written back by the same writer, so a log saved here reads in
// milvane3-calc as it does there.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "logs/csv.h"
#include "logs/mapping.h"

namespace milvane::logs {

// Bytes that are no CSV text at all: binary, or a spreadsheet's own format.
class NotALog : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How far a long piece of work has come, done of total steps, told now and
// then and once at the end; false stops the work, which throws Cancelled.
using Progress = std::function<bool(std::size_t done, std::size_t total)>;
struct Cancelled {};

struct Log {
  using Record = CsvReader::Record;
  bool byteOrderMark = false;
  char delimiter = ',';
  Record header;  // as read, its trailing empty cells included
  // Every record after the header, in order; a record whose cells are all
  // empty (a blank line) is none.
  std::vector<Record> records;
};

// The log in bytes, delimiter detected from the header's line unless
// given. NotALog for bytes that are no text; CommandError for a log without
// a header or with a quote never closed (naming its row and column).
// progress counts the bytes read.
Log readLog(std::string_view bytes, std::optional<char> delimiter = std::nullopt, const Progress& progress = {});

// Appends the written header of a log: its byte order mark, if it had one,
// and the header row of the mapping, in the log's delimiter.
void appendHeader(std::string& out, const Log& log, const Mapping& mapping);

// The log written back whole: its byte order mark, the header, and each
// record with its result, every cell it has, in the log's delimiter.
// results holds one result for each record.
std::string writeLog(const Log& log, const Mapping& mapping, std::span<const RowResult> results);

}  // namespace milvane::logs
