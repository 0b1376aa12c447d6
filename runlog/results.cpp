/*
 * Builds a results table from a log: one header row, then one row per non-blank record, each
 * written by appendNewRow in the log's delimiter, encoding and line end, after its byte order mark
 * if it had one.
 */
#include "runlog/results.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace milvane::runlog {

std::string writeResults(const Log& log, const Mapping& mapping, std::span<const RowResult> results) {
  // The date column keeps the log's own header text, found by the same name matching as an input's
  // column.
  const std::optional<std::size_t> dateCell = mapping.headerCell("date");
  const std::span<const tools::Box> boxes = mapping.tool().results;
  std::string out;
  if (log.byteOrderMark) out += byteOrderMark(log.encoding);
  const std::string lineEnd = log.lineEnd();
  std::vector<std::string_view> cells{"run"};
  if (dateCell) cells.push_back(mapping.header()[*dateCell]);
  for (const tools::Box& box : boxes) cells.push_back(box.column);
  cells.push_back("message");
  appendNewRow(out, cells, log.delimiter, log.encoding, lineEnd);
  std::size_t run = 0;
  for (std::size_t r = 0; r < log.records.size(); ++r) {
    const RowResult& result = results[r];
    if (result.blank) continue;
    // Blank records are skipped without taking a number, so runs count 1, 2, 3 over the rest.
    const std::string number = std::to_string(++run);
    cells.assign({number});
    const Log::Record& record = log.records[r];
    // A record too short to reach the date cell gets an empty date.
    if (dateCell) cells.push_back(*dateCell < record.size() ? std::string_view(record[*dateCell]) : std::string_view());
    for (const tools::Box& box : boxes) {
      const std::string* text = result.outcome.textOf(box);
      cells.push_back(text != nullptr ? std::string_view(*text) : std::string_view());
    }
    cells.push_back(result.message());
    appendNewRow(out, cells, log.delimiter, log.encoding, lineEnd);
  }
  return out;
}

}  // namespace milvane::runlog
