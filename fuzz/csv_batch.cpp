// milvane3-calc's batch (cli::Batch) fed with arbitrary bytes. The first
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
// log that has a non-empty cell, in order; every row is as wide as the
// header row, which is the log's header (its trailing empty cells left out),
// the inputs it lacks, the results and the message; each row starts with
// its record's cells as written. Rows with a message are counted and
// reported right. A header the tool cannot use (CommandError) writes
// nothing. Any crash, sanitizer report or other exception is a finding.

#include <csv.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/batch.h"
#include "cli/csv.h"
#include "forms/texts/tool.h"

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
// kept: the reference both the log and the output are read with.
std::vector<Record> split(std::string_view text, char delimiter) {
  Records records;
  csv_parser parser;
  if (csv_init(&parser, 0) != 0) fail("csv_init");
  csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
  csv_set_space_func(&parser, noBlanks);
  if (csv_parse(&parser, text.data(), text.size(), onCell, onRecordEnd, &records) != text.size()) fail("csv_parse");
  csv_fini(&parser, onCell, onRecordEnd, &records);
  csv_free(&parser);
  return std::move(records.all);
}

bool blank(const Record& record) {
  return std::all_of(record.begin(), record.end(), [](const std::string& c) { return c.empty(); });
}

struct Run {
  bool unusable = false;  // a CommandError
  std::string out;
  std::size_t rowsWithMessage = 0;
};

// The input in two feeds, cut at cut, and the end.
Run runBatch(const cli::BatchSettings& settings, std::string_view input, std::size_t cut) {
  Run run;
  std::size_t reports = 0;
  try {
    cli::Batch batch(settings, run.out, [&reports](std::size_t, std::string_view, std::string_view message) {
      if (message.empty()) fail("a row reported without a message");
      ++reports;
    });
    batch.feed(input.substr(0, cut));
    batch.feed(input.substr(cut));
    batch.finish();
    run.rowsWithMessage = batch.rowsWithMessage();
  } catch (const cli::CommandError&) {
    run.unusable = true;
    return run;
  }
  if (reports != run.rowsWithMessage) fail("rows reported and rowsWithMessage disagree");
  return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const forms::Tool& tool = *forms::tools()[(data[0] & 7) % forms::tools().size()];
  const char chosen = (data[0] & 8) ? ';' : ',';
  cli::BatchSettings settings;
  settings.tool = &tool;
  if (!(data[0] & 64)) settings.delimiter = chosen;
  if (data[0] & 16) settings.locale = calc::NumberLocale{",", "-", "+"};

  std::string input;
  if (data[0] & 32) {
    for (const forms::Box& box : tool.inputs) {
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
  if (run.unusable != whole.unusable || run.out != whole.out || run.rowsWithMessage != whole.rowsWithMessage)
    fail("the output depends on where the input is cut");
  if (run.unusable) {
    if (!run.out.empty()) fail("an unusable header, and yet something was written");
    return 0;
  }
  const std::string& out = run.out;
  const std::size_t rowsWithMessage = run.rowsWithMessage;

  // The log as the tool reads it: a byte order mark left out, the
  // delimiter given or that of the header line.
  std::string_view log = input;
  if (log.starts_with("\xEF\xBB\xBF")) log.remove_prefix(3);
  const char delimiter = settings.delimiter.value_or(cli::detectDelimiter(log));
  std::vector<Record> records = split(log, delimiter);
  if (records.empty()) fail("rows written without a header");
  // The first record is the header, whatever it holds; blank ones after it give no row.
  records.erase(std::remove_if(records.begin() + 1, records.end(), blank), records.end());

  Record header = records.front();
  while (!header.empty() && header.back().empty()) header.pop_back();
  Record expected = header;
  std::vector<std::string_view> columns;
  for (const forms::Box& box : tool.inputs) columns.push_back(box.column);
  if (tool.option) columns.push_back(tool.option->column);
  for (std::string_view column : columns) {
    const std::string name = cli::matchingName(column);
    if (std::none_of(header.begin(), header.end(), [&](const std::string& c) { return cli::matchingName(c) == name; }))
      expected.emplace_back(column);
  }
  for (const forms::Box& box : tool.results) expected.emplace_back(box.column);
  expected.emplace_back("message");

  const std::vector<Record> rows = split(out, delimiter);
  if (rows.size() != records.size()) fail("not one row per record");
  if (rows.front() != expected) fail("the header row is not the log's header, the inputs it lacks, results, message");
  std::size_t withMessage = 0;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const Record& row = rows[i];
    const Record& record = records[i];
    if (row.size() != expected.size()) fail("a row is not as wide as the header row");
    for (std::size_t c = 0; c < header.size(); ++c)
      if (row[c] != (c < record.size() ? record[c] : std::string())) fail("a cell of the log not passed through");
    const bool message = !row.back().empty();
    withMessage += message;
    std::size_t used = record.size();
    while (used > 0 && record[used - 1].empty()) --used;
    if (used > header.size() && !message) fail("a row wider than the header without a message");
  }
  if (withMessage != rowsWithMessage) fail("rows with a message counted wrong");
  return 0;
}
