#include "runlog/csv.h"

#include <algorithm>
#include <new>
#include <utility>

namespace milvane::runlog {
namespace {

// libcsv's own step for growing a cell's buffer.
constexpr std::size_t kSmallestStep = 128;

// libcsv trims blanks around unquoted cells unless told that nothing is a
// blank; here a cell is taken exactly as written.
int noBlanks(unsigned char) { return 0; }

bool needsQuotes(std::string_view text, char delimiter) {
  if (text.empty()) return false;
  if (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' || text.back() == '\t') return true;
  return std::any_of(text.begin(), text.end(),
                     [delimiter](char c) { return c == delimiter || c == '"' || c == '\r' || c == '\n'; });
}

}  // namespace

CsvReader::CsvReader(char delimiter) {
  if (csv_init(&parser_, 0) != 0) throw std::bad_alloc();
  csv_set_delim(&parser_, static_cast<unsigned char>(delimiter));
  csv_set_space_func(&parser_, noBlanks);
}

CsvReader::~CsvReader() { csv_free(&parser_); }

// The records of the last call have been taken; the one being read, if
// any, moves to the front.
void CsvReader::dropComplete() {
  if (complete_ == 0) return;
  if (complete_ < records_.size()) std::swap(records_[0], records_[complete_]);
  complete_ = 0;
}

void CsvReader::feed(std::string_view bytes) {
  dropComplete();
  // libcsv grows a cell's buffer by a fixed step: as large as the bytes fed,
  // a cell of megabytes grows in a few steps rather than in thousands.
  csv_set_blk_size(&parser_, std::max(kSmallestStep, bytes.size()));
  if (failure_ == nullptr && !bytes.empty() &&
      csv_parse(&parser_, bytes.data(), bytes.size(), onCell, onRecordEnd, this) != bytes.size() &&
      failure_ == nullptr)
    failure_ = std::make_exception_ptr(std::bad_alloc());  // libcsv's only failure outside strict mode
  rethrow();
}

void CsvReader::finish() {
  dropComplete();
  // Strict only at the end, where it tells a quoted cell still open; the
  // cells before are read as written, a stray quote included.
  csv_set_opts(&parser_, CSV_STRICT | CSV_STRICT_FINI);
  if (failure_ == nullptr && csv_fini(&parser_, onCell, onRecordEnd, this) != 0 && failure_ == nullptr) {
    if (csv_error(&parser_) == CSV_EPARSE) throw UnclosedQuote{cells_};
    failure_ = std::make_exception_ptr(std::bad_alloc());
  }
  rethrow();
}

void CsvReader::rethrow() {
  if (failure_ != nullptr) std::rethrow_exception(failure_);
}

void CsvReader::onCell(void* data, std::size_t size, void* self) {
  static_cast<CsvReader*>(self)->cell(data == nullptr ? std::string_view() :
                                                        std::string_view(static_cast<const char*>(data), size));
}

void CsvReader::onRecordEnd(int, void* self) { static_cast<CsvReader*>(self)->recordEnd(); }

void CsvReader::cell(std::string_view text) {
  if (failure_ != nullptr) return;
  try {
    if (records_.size() <= complete_) records_.resize(complete_ + 1);
    Record& record = records_[complete_];
    // A record taken by the caller leaves no storage: the next one is as
    // wide as the last, most likely, and gets that room at once.
    if (cells_ == 0 && record.capacity() == 0) record.reserve(width_);
    if (record.size() <= cells_) record.resize(cells_ + 1);
    record[cells_].assign(text);
    ++cells_;
  } catch (...) {
    failure_ = std::current_exception();
  }
}

void CsvReader::recordEnd() {
  if (failure_ != nullptr) return;
  try {
    if (records_.size() <= complete_) records_.resize(complete_ + 1);
    records_[complete_].resize(cells_);
    width_ = cells_;
    ++complete_;
    cells_ = 0;
  } catch (...) {
    failure_ = std::current_exception();
  }
}

std::size_t firstLineEnd(std::string_view bytes) {
  bool quoted = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '"') quoted = !quoted;
    if (!quoted && (bytes[i] == '\n' || bytes[i] == '\r')) return i;
  }
  return std::string_view::npos;
}

char detectDelimiter(std::string_view firstBytes) {
  const std::string_view line = firstBytes.substr(0, firstLineEnd(firstBytes));
  std::size_t commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  if (semicolons > commas && semicolons >= tabs) return ';';
  if (tabs > commas && tabs > semicolons) return '\t';
  return ',';
}

char csvDelimiter(const calc::NumberLocale& locale) { return locale.decimal == "," ? ';' : ','; }

std::string writtenCell(std::string_view text, char delimiter, bool quoted) {
  if (!quoted && !needsQuotes(text, delimiter)) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

void appendRow(std::string& out, std::span<const std::string_view> cells, char delimiter) {
  bool first = true;
  for (std::string_view text : cells) {
    if (!first) out += delimiter;
    first = false;
    out += writtenCell(text, delimiter);
  }
  out += '\n';
}

}  // namespace milvane::runlog
