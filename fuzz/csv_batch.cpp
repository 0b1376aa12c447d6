// the logs' batch (runlog::Batch), as milvane3-calc runs it, fed with arbitrary bytes. The first
// byte chooses the tool (bits 0-2, modulo five), the delimiter (bit 3: ';'
// instead of ','; bit 6: none given, detected from the header line), the
// locale (bit 4: a decimal comma) and whether a header naming every input
// column and the option pair comes first, written with that delimiter
// (bit 5), so that rows are reached without the fuzzer having to find a
// header; the second byte is where the rest is cut into two feeds, as a
// stream arrives in blocks. The same bytes in one feed give the same.
//
// The log and the output are both read back here with libcsv alone. The
// output holds the header row and then exactly one row per record of the
// log that has a non-empty cell, in order, carrying all its cells: the
// header row starts with the log's header (its trailing empty cells left
// out); each row starts with its record's cells as written (a short one
// filled up with empty cells), but for a result or message column of the
// log's own, which is written anew; a row is as wide as the header row,
// and a record longer than the header (its empty cells past the header's
// own left out) has its further cells at the end. A row is computed only
// when its cells fit the header: a longer one has a message and no result.
// Rows with a message are counted and reported right. A header the tool
// cannot use (CommandError) writes nothing; a quote never closed ends the
// run (CommandError) after the rows of the records before it. Any crash,
// sanitizer report or other exception is a finding.

#include <csv.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runlog/batch.h"
#include "runlog/csv.h"
#include "runlog/reader.h"
#include "runlog/text.h"
#include "tools/tool.h"

using namespace milvane;

namespace {

using Record = std::vector<std::string>;

void fail(const char* what) {
  std::fprintf(stderr, "csv_batch: %s\n", what);
  std::abort();
}

struct Records {
  std::vector<Record> all;
  Record current;
};

int noBlanks(unsigned char) { return 0; }

void onCell(void* data, std::size_t size, void* out) {
  static_cast<Records*>(out)->current.emplace_back(data == nullptr ? "" : static_cast<const char*>(data), size);
}

void onRecordEnd(int, void* out) {
  auto* r = static_cast<Records*>(out);
  r->all.push_back(std::move(r->current));
  r->current.clear();
}

// The records of a whole text, as libcsv splits them with a cell's blanks
// kept: the reference both the log and the output are read with. open:
// whether a quoted cell is still open at the end (its record is left out).
std::vector<Record> split(std::string_view text, char delimiter, bool* open = nullptr) {
  Records records;
  csv_parser parser;
  if (csv_init(&parser, 0) != 0) fail("csv_init");
  csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
  csv_set_space_func(&parser, noBlanks);
  if (csv_parse(&parser, text.data(), text.size(), onCell, onRecordEnd, &records) != text.size()) fail("csv_parse");
  csv_set_opts(&parser, CSV_STRICT | CSV_STRICT_FINI);
  const bool unclosed = csv_fini(&parser, onCell, onRecordEnd, &records) != 0;
  if (open != nullptr) *open = unclosed;
  csv_free(&parser);
  return std::move(records.all);
}

bool blank(const Record& record) {
  return std::all_of(record.begin(), record.end(), [](const std::string& c) { return c.empty(); });
}

struct Run {
  bool unusable = false;  // a CommandError
  bool notALog = false;
  std::string out;
  std::size_t rowsWithMessage = 0;
};

// The input in two feeds, cut at cut, and the end.
Run runBatch(const runlog::BatchSettings& settings, std::string_view input, std::size_t cut) {
  Run run;
  std::size_t reports = 0;
  runlog::Batch batch(settings, run.out, [&reports](std::size_t, std::string_view, std::string_view message) {
    if (message.empty()) fail("a row reported without a message");
    ++reports;
  });
  try {
    batch.feed(input.substr(0, cut));
    batch.feed(input.substr(cut));
    batch.finish();
  } catch (const runlog::CommandError&) {
    run.unusable = true;  // the rows before a quote never closed are written
  } catch (const runlog::NotALog&) {
    run.notALog = true;  // binary: refused as soon as it shows
  }
  run.rowsWithMessage = batch.rowsWithMessage();
  if (reports != run.rowsWithMessage) fail("rows reported and rowsWithMessage disagree");
  return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const tools::Tool& tool = *tools::all()[(data[0] & 7) % tools::all().size()];
  const char chosen = (data[0] & 8) ? ';' : ',';
  runlog::BatchSettings settings;
  settings.tool = &tool;
  if (!(data[0] & 64)) settings.delimiter = chosen;
  if (data[0] & 16) settings.mapping.locale = calc::NumberLocale{",", "-", "+"};

  std::string input;
  if (data[0] & 32) {
    for (const tools::Box& box : tool.inputs) {
      input += box.column;
      input += chosen;
    }
    if (tool.option) input += tool.option->column;
    input += '\n';
  }
  input.append(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::size_t cut = data[1] % (input.size() + 1);

  const Run run = runBatch(settings, input, cut);
  // How the bytes arrive changes nothing.
  const Run whole = runBatch(settings, input, input.size());
  // Binary data is refused as soon as it arrives; bytes before it that
  // leave the log unusable (a header without a needed column) are told first.
  if (run.notALog != whole.notALog && !(whole.notALog && run.unusable))
    fail("binary data refused or not depending on where the input is cut");
  if (run.notALog || whole.notALog) return 0;
  if (run.unusable != whole.unusable || run.out != whole.out || run.rowsWithMessage != whole.rowsWithMessage)
    fail("the output depends on where the input is cut");
  if (run.unusable && run.out.empty()) return 0;
  const std::string& out = run.out;
  const std::size_t rowsWithMessage = run.rowsWithMessage;

  // The log as the tool reads it: its characters in UTF-8 (UTF-16 after its
  // byte order mark, else UTF-8 or Windows-1252), the byte order mark left
  // out, the delimiter given or that of the header line.
  std::string_view bytes = input;
  runlog::Decoding decoding;
  if (const std::optional<runlog::ByteOrderMark> mark = runlog::byteOrderMarkOf(bytes)) {
    decoding = {mark->encoding, true};
    bytes.remove_prefix(mark->length);
  }
  const std::string text = runlog::decode(bytes, decoding);
  const std::string_view log = text;
  const char delimiter = settings.delimiter.value_or(runlog::detectDelimiter(log));
  bool open = false;
  std::vector<Record> records = split(log, delimiter, &open);
  if (run.unusable && !open) fail("an unusable header, and yet something was written");
  if (records.empty()) fail("rows written without a header");
  // The first record is the header, whatever it holds; blank ones after it give no row.
  records.erase(std::remove_if(records.begin() + 1, records.end(), blank), records.end());

  const std::size_t headerWidth = records.front().size();
  Record header = records.front();
  while (!header.empty() && header.back().empty()) header.pop_back();
  // The log's own cells that are written anew: its result and message
  // columns, as a log this program wrote has them.
  std::vector<std::string> ownNames{runlog::matchingName("message")};
  for (const tools::Box& box : tool.results) ownNames.push_back(runlog::matchingName(box.column));
  const auto writtenAnew = [&](const std::string& name) {
    return std::find(ownNames.begin(), ownNames.end(), runlog::matchingName(name)) != ownNames.end();
  };

  const std::vector<Record> rows = split(out, delimiter);
  if (rows.size() != records.size()) fail("not one row per record");
  const Record& headerRow = rows.front();
  if (headerRow.size() < header.size() || !std::equal(header.begin(), header.end(), headerRow.begin()))
    fail("the header row does not start with the log's header");
  // The message: in the log's own message column, or after everything.
  std::size_t messageAt = headerRow.size() - 1;
  for (std::size_t c = 0; c < header.size(); ++c)
    if (runlog::matchingName(header[c]) == "message") {
      messageAt = c;
      break;
    }
  std::vector<std::size_t> resultsAt;
  for (const tools::Box& box : tool.results)
    for (std::size_t c = 0; c < headerRow.size(); ++c)
      if (runlog::matchingName(headerRow[c]) == runlog::matchingName(box.column)) {
        resultsAt.push_back(c);
        break;
      }
  if (resultsAt.size() != tool.results.size()) fail("a result column is missing from the header row");

  std::size_t withMessage = 0;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const Record& row = rows[i];
    const Record& record = records[i];
    std::size_t width = record.size();
    if (width <= headerWidth)
      while (width > 0 && record[width - 1].empty()) --width;
    const std::size_t past = width > header.size() ? width - header.size() : 0;
    if (row.size() != headerRow.size() + past) fail("a row is not as wide as the header row and its further cells");
    for (std::size_t c = 0; c < header.size(); ++c)
      if (!writtenAnew(header[c]) && row[c] != (c < record.size() ? record[c] : std::string()))
        fail("a cell of the log not kept in its place");
    for (std::size_t c = 0; c < past; ++c)
      if (row[headerRow.size() + c] != record[header.size() + c]) fail("a cell past the header's not kept");
    const bool message = !row[messageAt].empty();
    withMessage += message;
    if (past > 0) {
      if (!row[messageAt].starts_with("the row has ")) fail("a row wider than the header without its message");
      for (std::size_t c : resultsAt)
        if (!row[c].empty()) fail("a row wider than the header computed");
    }
  }
  if (withMessage != rowsWithMessage) fail("rows with a message counted wrong");
  return 0;
}
