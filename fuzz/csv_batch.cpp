// The batch reader of milvane3-calc fed with arbitrary bytes. The first byte
// chooses the tool (bits 0-2, modulo five), the delimiter (bit 3: ';'
// instead of ','), the locale (bit 4: de_DE's decimal comma) and whether a
// header naming every input column comes first (bit 5), so that rows are
// reached without the fuzzer having to find a header; the second byte is
// where the rest is cut into two feeds, as a stream arrives in blocks.
//
// Every record read yields exactly one output row, in order: the output,
// read back as CSV, holds as many records as were read (its header for the
// input's), each with every column; rows with a message are counted
// right. An unusable header writes nothing. Any crash, sanitizer report or
// other exception is a finding.

#include <csv.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "cli/batch.h"
#include "cli/tools.h"

using namespace milvane;

namespace {

struct Count {
  std::size_t records = 0;
  std::size_t fields = 0;
  bool widthsAgree = true;
  std::size_t width = 0;
  std::size_t withMessage = 0;
  std::size_t lastFieldSize = 0;
};

int noBlanks(unsigned char) { return 0; }

void onField(void*, std::size_t size, void* data) {
  auto* c = static_cast<Count*>(data);
  ++c->fields;
  c->lastFieldSize = size;
}

void onRecord(int, void* data) {
  auto* c = static_cast<Count*>(data);
  if (c->fields != c->width) c->widthsAgree = false;
  // The message is the last cell; the header's "message" is not counted.
  if (c->records > 0 && c->lastFieldSize > 0) ++c->withMessage;
  ++c->records;
  c->fields = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const cli::Tool& tool = cli::tools()[(data[0] & 7) % cli::tools().size()];
  cli::BatchOptions options;
  options.delimiter = (data[0] & 8) ? ';' : ',';
  if (data[0] & 16) options.locale = calc::NumberLocale{",", "-", "+"};
  std::string input;
  if (data[0] & 32) {
    for (std::size_t c = 0; c < tool.inputs.size(); ++c) {
      input += tool.inputs[c].name;
      input += options.delimiter;
    }
    input += tool.option ? tool.option->name : std::string_view("");
    input += '\n';
  }
  input.append(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::size_t cut = input.empty() ? 0 : data[1] % (input.size() + 1);

  std::string out;
  std::size_t rowsWithMessage = 0, records = 0;
  try {
    cli::BatchReader reader(tool, options, out, nullptr);
    reader.feed(std::string_view(input).substr(0, cut));
    reader.feed(std::string_view(input).substr(cut));
    reader.finish();
    records = reader.records();
    rowsWithMessage = reader.rowsWithMessage();
  } catch (const cli::CommandError&) {
    if (!out.empty()) std::abort();
    return 0;
  }

  Count count;
  count.width = tool.inputColumnCount() + tool.results.size() + 1;
  csv_parser parser;
  if (csv_init(&parser, 0) != 0) std::abort();
  csv_set_delim(&parser, static_cast<unsigned char>(options.delimiter));
  csv_set_space_func(&parser, noBlanks);
  if (csv_parse(&parser, out.data(), out.size(), onField, onRecord, &count) != out.size()) std::abort();
  csv_fini(&parser, onField, onRecord, &count);
  csv_free(&parser);
  if (count.records != records) std::abort();
  if (!count.widthsAgree) std::abort();
  if (count.withMessage != rowsWithMessage) std::abort();
  return 0;
}
