#include "runlog/reader.h"

#include <algorithm>
#include <utility>

namespace milvane::runlog {
namespace {

// The openings of the files a spreadsheet saves in its own format: a zip
// (xlsx, ods) and the compound file of the older Excel (xls).
constexpr std::string_view kZip = "PK\x03\x04";
constexpr std::string_view kCompoundFile = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
// A binary file holds a NUL byte almost at once; no 8-bit text holds one.
constexpr std::size_t kLookForNul = std::size_t{1} << 16;
// The delimiter is read off the first line, or off this much of a log
// whose first line has no end in sight.
constexpr std::size_t kFirstLineAtMost = std::size_t{1} << 20;

}  // namespace

bool ReadRecord::blank() const {
  return std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return c.empty(); });
}

LogReader::LogReader(std::optional<char> delimiter) : givenDelimiter_(delimiter) {}

void LogReader::feed(std::string_view bytes) {
  records_.clear();
  pending_.append(bytes);
  cut(false);
}

void LogReader::finish() {
  records_.clear();
  cut(true);
  if (!started()) start();
  csv_->finish();  // UnclosedQuote for a quoted cell still open
  std::span<CsvReader::Record> done = csv_->takeRecords();
  if (!done.empty()) completed(std::move(done.front()), next_);
  if (last_) {
    records_.push_back(std::move(*last_));
    last_.reset();
  }
}

// The pending bytes cut into pieces after each line end, and read; at the
// end of the file, what is left is the last piece.
void LogReader::cut(bool atEnd) {
  if (!encodingKnown_) {
    // Enough bytes to tell a spreadsheet's own file, and a byte order mark.
    if (!atEnd && pending_.size() < kCompoundFile.size()) return;
    if (pending_.starts_with(kZip) || pending_.starts_with(kCompoundFile))
      throw NotALog("it is a spreadsheet's own file, not a CSV log: save it from the spreadsheet as CSV");
    if (const std::optional<ByteOrderMark> mark = byteOrderMarkOf(pending_)) {
      decoding_ = {mark->encoding, true};
      byteOrderMark_ = true;
      pending_.erase(0, mark->length);
      next_ = mark->length;
    }
    encodingKnown_ = true;
  }
  if (unitSize(decoding_.encoding) == 1 && checked_ < kLookForNul) {
    const std::string_view look = std::string_view(pending_).substr(0, kLookForNul - checked_);
    if (look.find('\0') != std::string_view::npos) throw NotALog("it is not a CSV log: it holds binary data");
    checked_ += look.size();
  }
  std::size_t at = 0;
  for (;;) {
    const std::string_view rest = std::string_view(pending_).substr(at);
    std::size_t end = pieceEnd(rest, decoding_.encoding);
    if (end == std::string_view::npos) {
      if (!atEnd || rest.empty()) break;
      end = rest.size();
    }
    Piece piece{std::string(rest.substr(0, end)), {}};
    piece.text = decode(piece.bytes, decoding_);
    at += end;
    if (started()) {
      read(std::move(piece));
      continue;
    }
    heldText_ += piece.text;
    held_.push_back(std::move(piece));
    if (firstLineEnd(heldText_) != std::string::npos || heldText_.size() >= kFirstLineAtMost) start();
  }
  pending_.erase(0, at);
}

// The delimiter from the first line, and the pieces held so far read.
void LogReader::start() {
  delimiter_ = givenDelimiter_.value_or(detectDelimiter(heldText_));
  csv_ = std::make_unique<CsvReader>(delimiter_);
  std::vector<Piece> held = std::move(held_);
  held_.clear();
  heldText_.clear();
  for (Piece& piece : held) read(std::move(piece));
}

void LogReader::read(Piece piece) {
  const std::size_t at = next_;
  next_ += piece.bytes.size();
  const bool lineEnd = piece.text == "\r" || piece.text == "\n";
  if (!inRecord_ && lineEnd) {
    // libcsv reads nothing into an empty line between records.
    if (!last_) {
      leading_ += piece.bytes;
    } else if (last_->place.after == 0 && piece.text == "\n" && lastEndsInCr_) {
      last_->place.end += piece.bytes.size();
      lastEndsInCr_ = false;
    } else {
      last_->place.after += piece.bytes.size();
    }
    return;
  }
  if (!inRecord_) {
    inRecord_ = true;
    recordAt_ = at;
    if (last_) {
      records_.push_back(std::move(*last_));
      last_.reset();
    }
  }
  csv_->feed(piece.text);
  std::span<CsvReader::Record> done = csv_->takeRecords();
  if (done.empty()) return;
  // Ended by the piece's own line end, its last unit.
  const std::size_t unit = unitSize(decoding_.encoding);
  completed(std::move(done.front()), next_ - unit);
  last_->place.end = unit;
  lastEndsInCr_ = piece.text.back() == '\r';
}

// textEnd: where the record's text ends in the file.
void LogReader::completed(CsvReader::Record cells, std::size_t textEnd) {
  ReadRecord record;
  record.cells = std::move(cells);
  record.place.at = inRecord_ ? recordAt_ : textEnd;
  record.place.text = textEnd - record.place.at;
  inRecord_ = false;
  last_ = std::move(record);
}

}  // namespace milvane::runlog
