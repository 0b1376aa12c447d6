/*
 * Makes one run of a tool from the command line's options. The entries are filled from the inputs
 * that were given, each input's text is kept as it was used, and the option pair's side is chosen
 * by its word. After the calculation, one column and one cell are built for each input, the option
 * word, each result and the message, in that order, and they are written as a single record. A
 * message is said after its option and sets the status to kSomeMessage.
 */
#include "milvane3-calc/one_run.h"

#include <string>
#include <utility>
#include <vector>

#include "milvane3-calc/options.h"
#include "milvane3-calc/program.h"
#include "milvane3-calc/records.h"
#include "runlog/csv.h"

namespace milvane::cli {

int runOnce(const ToolOptions& options, const calc::NumberLocale& locale, Output& out) {
  using tools::Box;
  using tools::Outcome;
  using tools::Tool;
  const Tool& tool = *options.tool;
  tools::Entries entries(tool);
  std::vector<std::string> texts;  // as used, for the record
  for (std::size_t i = 0; i < tool.inputs.size(); ++i) {
    if (options.inputs[i]) entries.set(tool.inputs[i], *options.inputs[i]);
    // An input that was not given is only recorded, not set: it is recorded as the tool's start
    // text for that box, or "" when the box has none.
    texts.push_back(options.inputs[i].value_or(Tool::startText(tool.inputs[i], locale).value_or("")));
  }
  const std::string word = options.option.value_or(tool.option ? std::string(tool.option->selectedWord) : "");
  // The selected side is taken when no word is given or when the word equals selectedWord; any
  // other word takes the other side. A tool without an option pair passes true.
  entries.selectOption(!tool.option || word == tool.option->selectedWord);
  const Outcome outcome = tool.calculate(entries, locale);

  std::vector<Column> columns;
  std::vector<Text> record;
  for (std::size_t i = 0; i < tool.inputs.size(); ++i) {
    columns.push_back({tool.inputs[i].column, {}});
    record.push_back(texts[i]);
  }
  if (tool.option) {
    columns.push_back({tool.option->column, {}});
    record.push_back(word);
  }
  for (const Box& box : tool.results) {
    columns.push_back({box.column, tools::captionOnOneLine(box)});
    const std::string* result = outcome.textOf(box);
    // A result box that has no text gives a null cell.
    record.push_back(result != nullptr ? Text(*result) : std::nullopt);
  }
  columns.push_back({kMessageColumn, {}});
  record.push_back(outcome.message == Outcome::Message::None ? std::nullopt : Text(outcome.messageText));

  // The first character of --delimiter, or else the locale's CSV delimiter.
  const char delimiter = options.delimiter.empty() ? runlog::csvDelimiter(locale) : options.delimiter.front();
  out.write(RecordWriter(formatNamed(options.format), std::move(columns), delimiter).record(record));

  if (outcome.message == Outcome::Message::None) return kNoMessage;
  std::string where;
  // When the outcome names a box, the message reads like "--rpm: message".
  if (outcome.field != nullptr) where = optionOf(*outcome.field) + ": ";
  say(where + std::string(outcome.messageText));
  return kSomeMessage;
}

}  // namespace milvane::cli
