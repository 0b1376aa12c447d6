#include "runlog/log.h"

#include <algorithm>
#include <utility>

namespace milvane::runlog {
namespace {

// The bytes read between two reports of progress.
constexpr std::size_t kChunk = std::size_t{1} << 18;

// A record's cells as they stand in its text, each with its quotes: where
// libcsv ends each cell, fed the text a byte at a time. The text is UTF-8
// or ASCII-compatible bytes (the delimiter, quotes and line ends are ASCII
// in both).
std::vector<std::string_view> cellTexts(std::string_view text, char delimiter) {
  std::vector<std::string_view> cells;
  CsvReader reader(delimiter);
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    reader.feed(text.substr(i, 1));
    if (reader.cellsRead() > cells.size()) {
      cells.push_back(text.substr(start, i - start));  // ended by the delimiter at i
      start = i + 1;
    }
  }
  cells.push_back(text.substr(start));
  return cells;
}

// A record's cells as read from its text.
CsvReader::Record cellsOf(std::string_view text, char delimiter) {
  CsvReader reader(delimiter);
  reader.feed(text);
  reader.finish();
  std::span<CsvReader::Record> records = reader.takeRecords();
  return records.empty() ? CsvReader::Record{} : std::move(records.front());
}

struct Writer {
  const Log& log;
  std::string out;

  std::string encoded(std::string_view text, std::size_t run, std::size_t column) const {
    try {
      return encode(text, log.encoding);
    } catch (const CannotEncode& e) {
      throw Unwritable(run, column, e, log.encoding);
    }
  }

  // A record as the cells wanted: its bytes again when they read as those
  // cells, else each cell that reads as before with its own bytes and the
  // others written anew.
  void record(const Log::Source& source, const Log::Record& current, std::span<const std::string_view> wanted,
              std::size_t run, bool last) {
    const auto same = [&](const Log::Record& cells) {
      return std::equal(cells.begin(), cells.end(), wanted.begin(), wanted.end());
    };
    const Log::Bytes bytes = log.bytesOf(source);
    const std::string lineEnd = bytes.end.empty() && !last ? log.lineEnd() : std::string(bytes.end);
    if (source.read && !source.changed && same(current)) {
      out += bytes.text;
      out += lineEnd;
      out += bytes.after;
      return;
    }
    std::vector<std::string> before;  // each cell's bytes in the file, and what it read as
    Log::Record read;
    if (source.read) {
      // UTF-16 is cut into cells as UTF-8 and each cell encoded back, which
      // gives its bytes again; the other encodings are cut as they are.
      const bool utf16 = unitSize(log.encoding) == 2;
      Decoding decoding{log.encoding, true};
      const std::string text = decode(bytes.text, decoding);
      for (std::string_view cell : cellTexts(utf16 ? std::string_view(text) : bytes.text, log.delimiter))
        before.push_back(utf16 ? encode(cell, log.encoding) : std::string(cell));
      read = cellsOf(text, log.delimiter);
      if (same(read)) {
        out += bytes.text;
        out += lineEnd;
        out += bytes.after;
        return;
      }
    }
    const std::string delimiter = encode(std::string(1, log.delimiter), log.encoding);
    const std::string quote = encode("\"", log.encoding);
    for (std::size_t c = 0; c < wanted.size(); ++c) {
      if (c > 0) out += delimiter;
      if (c < read.size() && c < before.size() && read[c] == wanted[c]) {
        out += before[c];
        continue;
      }
      const bool wasQuoted = c < before.size() && before[c].starts_with(quote);
      out += encoded(writtenCell(wanted[c], log.delimiter, wasQuoted), run, c);
    }
    // A run added here ends as the log's rows do.
    out += source.read ? lineEnd : log.lineEnd();
    out += bytes.after;
  }
};

}  // namespace

Log::Bytes Log::bytesOf(const Source& source) const {
  if (!source.read) return {};
  const Place& place = source.place;
  const std::string_view bytes = std::string_view(*file).substr(place.at, place.text + place.end + place.after);
  return {bytes.substr(0, place.text), bytes.substr(place.text, place.end), bytes.substr(place.text + place.end)};
}

std::string Log::lineEnd() const {
  if (const std::string_view end = bytesOf(headerSource).end; !end.empty()) return std::string(end);
  for (const Source& source : sources)
    if (const std::string_view end = bytesOf(source).end; !end.empty()) return std::string(end);
  return encode("\n", encoding);
}

Log readLog(std::string bytes, std::optional<char> delimiter, const Progress& progress) {
  Log log;
  log.file = std::make_shared<const std::string>(std::move(bytes));
  LogReader reader(delimiter);
  bool headerRead = false;
  std::size_t runs = 0;
  const auto take = [&] {
    for (ReadRecord& record : reader.records()) {
      const Log::Source source{.read = true, .place = record.place};
      if (!headerRead) {
        log.header = std::move(record.cells);
        log.headerSource = source;
        headerRead = true;
      } else if (record.blank()) {
        // A line of delimiters is no run: it goes with the record above,
        // whose bytes it follows in the file.
        Place& above = (log.sources.empty() ? log.headerSource : log.sources.back()).place;
        above.after += record.place.text + record.place.end + record.place.after;
      } else {
        log.records.push_back(std::move(record.cells));
        log.sources.push_back(source);
        ++runs;
      }
    }
  };
  const std::string_view file = *log.file;
  try {
    for (std::size_t at = 0; at < file.size(); at += kChunk) {
      if (progress && !progress(at, file.size())) throw Cancelled{};
      reader.feed(file.substr(at, kChunk));
      take();
    }
    reader.finish();
  } catch (const UnclosedQuote& open) {
    take();  // the records whole before it
    std::vector<std::string> header(log.header);
    while (!header.empty() && header.back().empty()) header.pop_back();
    throw CommandError(unclosedQuoteMessage(headerRead ? runs + 1 : 0, open.cell, header));
  }
  take();
  if (!headerRead) throw CommandError("the log has no header row naming its columns");
  log.encoding = reader.encoding();
  log.byteOrderMark = reader.byteOrderMark();
  log.delimiter = reader.delimiter();
  log.leading = reader.leading();
  if (progress && !progress(file.size(), file.size())) throw Cancelled{};
  return log;
}

Unwritable::Unwritable(std::size_t r, std::size_t c, const CannotEncode& why, Encoding e)
    : std::runtime_error(why.what()), run(r), column(c), character(why.text), encoding(e) {}

bool lacksColumns(const Mapping& mapping) { return mapping.columns().size() > mapping.header().size(); }

std::string writeLog(const Log& log, const Mapping& mapping, std::span<const RowResult> results, Added added) {
  Writer writer{log, {}};
  std::string& out = writer.out;
  if (log.byteOrderMark) out += byteOrderMark(log.encoding);
  out += log.leading;
  // The first columns are the header's own cells (results and message in
  // their places), the rest are added.
  const auto keep = [&](std::size_t column) { return added == Added::All || column < mapping.header().size(); };

  // The header: the log's own, with the columns added after its named ones.
  std::vector<std::string_view> header = mapping.headerCells();
  std::vector<std::string_view> wanted;
  for (std::size_t c = 0; c < header.size(); ++c)
    if (keep(c)) wanted.push_back(header[c]);
  if (added == Added::None) {
    // Its trailing empty cells too, so that it reads as it did.
    for (std::size_t c = mapping.header().size(); c < log.header.size(); ++c) wanted.push_back(log.header[c]);
  }
  writer.record(log.headerSource, log.header, wanted, 0, log.records.empty());

  for (std::size_t r = 0; r < log.records.size(); ++r) {
    const std::vector<std::string_view> cells = mapping.rowCells(log.records[r], results[r]);
    wanted.clear();
    for (std::size_t c = 0; c < mapping.columns().size(); ++c)
      if (keep(c)) wanted.push_back(cells[c]);
    // A longer row's cells past the header's; a short row as short as it
    // was where the cells it lacks stay empty, and the empty cells it ends
    // in kept.
    for (std::size_t c = mapping.columns().size(); c < cells.size(); ++c) wanted.push_back(cells[c]);
    const Log::Record& record = log.records[r];
    if (added == Added::None) {
      while (wanted.size() > record.size() && wanted.back().empty()) wanted.pop_back();
      for (std::size_t c = wanted.size(); c < record.size(); ++c) wanted.push_back(record[c]);
    }
    writer.record(log.sources[r], log.records[r], wanted, r + 1, r + 1 == log.records.size());
  }
  return out;
}

void appendNewRow(std::string& out, std::span<const std::string_view> cells, char delimiter, Encoding encoding,
                  std::string_view lineEnd) {
  std::string row;
  for (std::size_t c = 0; c < cells.size(); ++c) {
    if (c > 0) row += delimiter;
    row += writtenCell(cells[c], delimiter);
  }
  out += encode(row, encoding);
  out += lineEnd;
}

}  // namespace milvane::runlog
