#include "logs/log.h"

#include <algorithm>
#include <utility>

namespace milvane::logs {
namespace {

// The openings of the files a spreadsheet saves in its own format: a zip
// (xlsx, ods) and the compound file of the older Excel (xls).
constexpr std::string_view kZip = "PK\x03\x04";
constexpr std::string_view kCompoundFile = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
// The bytes read between two reports of progress.
constexpr std::size_t kChunk = std::size_t{1} << 18;

void refuseNonText(std::string_view bytes) {
  if (bytes.starts_with(kZip) || bytes.starts_with(kCompoundFile))
    throw NotALog("it is a spreadsheet's own file, not a CSV log: save it from the spreadsheet as CSV");
  // No text holds a NUL byte; a binary file holds one almost at once.
  if (bytes.substr(0, 1u << 16).find('\0') != std::string_view::npos)
    throw NotALog("it is not a CSV log: it holds binary data");
}

}  // namespace

Log readLog(std::string_view bytes, std::optional<char> delimiter, const Progress& progress) {
  refuseNonText(bytes);
  Log log;
  if (bytes.starts_with(kByteOrderMark)) {
    log.byteOrderMark = true;
    bytes.remove_prefix(kByteOrderMark.size());
  }
  log.delimiter = delimiter.value_or(detectDelimiter(bytes));
  CsvReader reader(log.delimiter);
  bool headerRead = false;
  std::size_t read = 0;  // records, the header among them
  const auto take = [&] {
    for (CsvReader::Record& record : reader.takeRecords()) {
      ++read;
      if (!headerRead) {
        log.header = std::move(record);
        headerRead = true;
      } else if (std::any_of(record.begin(), record.end(), [](const std::string& c) { return !c.empty(); })) {
        log.records.push_back(std::move(record));
      }
    }
  };
  for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
    if (progress && !progress(at, bytes.size())) throw Cancelled{};
    reader.feed(bytes.substr(at, kChunk));
    take();
  }
  try {
    reader.finish();
  } catch (const UnclosedQuote& open) {
    std::vector<std::string> header(log.header);
    while (!header.empty() && header.back().empty()) header.pop_back();
    throw CommandError(unclosedQuoteMessage(read + 1, open.cell, header));
  }
  take();
  if (!headerRead) throw CommandError("the log has no header row naming its columns");
  if (progress && !progress(bytes.size(), bytes.size())) throw Cancelled{};
  return log;
}

void appendHeader(std::string& out, const Log& log, const Mapping& mapping) {
  if (log.byteOrderMark) out += kByteOrderMark;
  appendRow(out, mapping.headerCells(), log.delimiter);
}

std::string writeLog(const Log& log, const Mapping& mapping, std::span<const RowResult> results) {
  std::string out;
  appendHeader(out, log, mapping);
  for (std::size_t r = 0; r < log.records.size(); ++r)
    appendRow(out, mapping.rowCells(log.records[r], results[r]), log.delimiter);
  return out;
}

}  // namespace milvane::logs
