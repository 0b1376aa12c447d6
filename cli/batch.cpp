#include "cli/batch.h"

#include <csv.h>

#include <array>
#include <optional>
#include <vector>

namespace milvane::cli {

void appendField(std::string& out, std::string_view text, char delimiter) {
  bool quote = !text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                                 text.back() == '\t');
  for (char c : text) {
    if (c == delimiter || c == '"' || c == '\r' || c == '\n') {
      quote = true;
      break;
    }
  }
  if (!quote) {
    out.append(text);
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

namespace {

constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

// libcsv trims blanks around unquoted fields unless told that nothing is a
// blank; here a cell is taken exactly as written.
int noBlanks(unsigned char) { return 0; }

}  // namespace

struct BatchReader::State {
  const Tool& tool;
  BatchOptions options;
  std::string& out;
  RowReport report;

  csv_parser parser{};
  bool parserReady = false;
  std::optional<CommandError> error;

  std::size_t records = 0;
  std::size_t rowsWithMessage = 0;

  // The header: for each tool column (0..inputs-1 an input, inputs the
  // option column) the header cell that holds it, or kNoColumn.
  bool haveHeader = false;
  std::size_t headerCount = 0;
  std::vector<std::size_t> cellOfColumn;
  std::vector<std::string> startTexts;  // per input column, when it has one
  // Worked out once from the header: the input column of each field of the
  // required-field list, and the result column of each result box.
  std::array<std::size_t, 8> columnOfField{};
  std::array<std::size_t, 4> columnOfResult{};
  // Bytes that make a cell need quotes in the output.
  std::array<bool, 256> special{};

  // The record being read: its cells' bytes one after the other in one
  // buffer, and where each cell starts and ends. Both keep their capacity
  // from record to record.
  std::string bytes;
  std::vector<std::size_t> ends;
  std::size_t cellCount = 0;

  State(const Tool& t, const BatchOptions& o, std::string& sink, RowReport r)
      : tool(t), options(o), out(sink), report(std::move(r)) {
    for (unsigned char c : {static_cast<unsigned char>(options.delimiter), static_cast<unsigned char>('"'),
                            static_cast<unsigned char>('\r'), static_cast<unsigned char>('\n')})
      special[c] = true;
  }

  static void onField(void* data, std::size_t size, void* self) {
    static_cast<State*>(self)->field(static_cast<const char*>(data), data ? size : 0);
  }
  static void onRecord(int, void* self) { static_cast<State*>(self)->record(); }

  void field(const char* data, std::size_t size) {
    if (error) return;
    if (!haveHeader) {
      headerCell(std::string_view(data, size));
    } else if (cellCount < ends.size()) {
      bytes.append(data, size);
      ends[cellCount] = bytes.size();
    }
    ++cellCount;
  }

  void record() {
    if (error) return;
    ++records;
    if (!haveHeader) {
      readHeader();
    } else {
      row();
    }
    cellCount = 0;
    bytes.clear();
  }

  std::string_view columnName(std::size_t column) const {
    return column < tool.inputs.size() ? tool.inputs[column].name : tool.option->name;
  }

  // Each header cell is checked as it arrives, so a header that is no
  // header (a file of something else) fails at its first wrong cell instead
  // of being held in memory to its end.
  void headerCell(std::string_view name) {
    const std::size_t columns = tool.inputColumnCount();
    if (cellOfColumn.empty()) cellOfColumn.assign(columns, kNoColumn);
    const std::size_t i = headerCount++;
    // A spreadsheet's UTF-8 byte order mark is no part of the first name.
    if (i == 0 && name.starts_with("\xEF\xBB\xBF")) name.remove_prefix(3);
    std::size_t column = kNoColumn;
    for (std::size_t c = 0; c < columns; ++c)
      if (columnName(c) == name) column = c;
    if (column == kNoColumn) {
      fail("row 1, column " + std::to_string(i + 1) + ": \"" + std::string(name) + "\" is no input of " +
           std::string(tool.command));
    } else if (cellOfColumn[column] != kNoColumn) {
      fail("row 1, column " + std::to_string(i + 1) + ": \"" + std::string(name) + "\" appears twice");
    } else {
      cellOfColumn[column] = i;
    }
  }

  void readHeader() {
    startTexts.assign(tool.inputs.size(), std::string());
    for (std::size_t c = 0; c < tool.inputs.size(); ++c) {
      const std::optional<std::string> start = tool.startText(tool.inputs[c], options.locale);
      if (start) {
        startTexts[c] = *start;
      } else if (cellOfColumn[c] == kNoColumn) {
        fail("row 1: the header has no column \"" + std::string(tool.inputs[c].name) + "\"");
        return;
      }
    }
    const forms::ToolTexts& texts = *tool.texts;
    for (std::size_t i = 0; i < texts.inputs.size(); ++i)
      for (std::size_t c = 0; c < tool.inputs.size(); ++c)
        if (tool.inputs[c].box == texts.inputs[i]) columnOfField[i] = c;
    for (std::size_t k = 0; k < texts.results.size(); ++k)
      for (std::size_t r = 0; r < tool.results.size(); ++r)
        if (tool.results[r].box == texts.results[k]) columnOfResult[k] = r;
    ends.assign(headerCount, 0);
    haveHeader = true;
    writeHeader();
  }

  void fail(std::string message) { error.emplace(message); }

  // Rows end in a line feed, as Unix tools expect; readers of RFC 4180
  // take it as well as CRLF.
  void endRow() { out += '\n'; }

  void writeHeader() {
    const char d = options.delimiter;
    for (std::size_t c = 0; c < tool.inputColumnCount(); ++c) {
      appendField(out, columnName(c), d);
      out += d;
    }
    for (const ResultColumn& r : tool.results) {
      appendField(out, r.name, d);
      out += d;
    }
    out.append("message");
    endRow();
  }

  // The text of a tool column in this row: its cell, an empty field for a
  // cell the row lacks, or the start value of a column the header lacks.
  std::string_view textOf(std::size_t column) const {
    const std::size_t cell = cellOfColumn[column];
    if (cell == kNoColumn) {
      if (column < tool.inputs.size()) return startTexts[column];
      return tool.option->first;
    }
    if (cell >= cellCount) return {};
    const std::size_t begin = cell == 0 ? 0 : ends[cell - 1];
    return std::string_view(bytes).substr(begin, ends[cell] - begin);
  }

  // appendField with the quoting test made by table.
  void cell(std::string_view text) {
    bool quote = !text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                                   text.back() == '\t');
    for (std::size_t i = 0; !quote && i < text.size(); ++i) quote = special[static_cast<unsigned char>(text[i])];
    if (quote) {
      appendField(out, text, options.delimiter);
    } else {
      out.append(text);
    }
    out += options.delimiter;
  }

  void row() {
    const std::size_t rowNumber = records;
    const forms::ToolTexts& texts = *tool.texts;

    forms::Outcome outcome;
    std::string ownMessage;  // a message of the command line's own
    std::string_view column;
    if (cellCount > ends.size()) {
      ownMessage = "the row has " + std::to_string(cellCount) + " cells, the header " + std::to_string(ends.size());
    } else {
      bool firstOption = true;
      if (tool.option) {
        // An empty cell leaves the option the window starts with.
        const std::string_view word = textOf(tool.inputs.size());
        if (word == tool.option->second) {
          firstOption = false;
        } else if (!word.empty() && word != tool.option->first) {
          column = tool.option->name;
          ownMessage = std::string(tool.option->name) + " must be " + std::string(tool.option->first) + " or " +
                       std::string(tool.option->second);
        }
      }
      if (ownMessage.empty()) {
        std::array<std::string_view, 8> fields{};
        for (std::size_t i = 0; i < texts.inputs.size(); ++i) fields[i] = textOf(columnOfField[i]);
        outcome = texts.calculate(std::span(fields.data(), texts.inputs.size()), firstOption, options.locale);
        if (outcome.field) column = tool.inputs[columnOfField[*outcome.field]].name;
      }
    }
    const std::string_view message = ownMessage.empty() ? outcome.messageText : std::string_view(ownMessage);

    for (std::size_t c = 0; c < tool.inputColumnCount(); ++c) cell(textOf(c));
    std::array<std::string_view, 4> results{};
    for (const forms::Outcome::Write& w : outcome.written()) results[columnOfResult[w.result]] = w.text;
    for (std::size_t r = 0; r < tool.results.size(); ++r) cell(results[r]);
    appendField(out, message, options.delimiter);
    endRow();

    if (!message.empty()) {
      ++rowsWithMessage;
      if (report) report(rowNumber, column, message);
    }
  }
};

BatchReader::BatchReader(const Tool& tool, const BatchOptions& options, std::string& out, RowReport report)
    : state_(std::make_unique<State>(tool, options, out, std::move(report))) {
  if (csv_init(&state_->parser, 0) != 0) throw std::bad_alloc();
  state_->parserReady = true;
  csv_set_delim(&state_->parser, static_cast<unsigned char>(options.delimiter));
  csv_set_space_func(&state_->parser, noBlanks);
}

BatchReader::~BatchReader() {
  if (state_->parserReady) csv_free(&state_->parser);
}

void BatchReader::feed(std::string_view bytes) {
  if (state_->error) throw *state_->error;
  const std::size_t parsed =
      csv_parse(&state_->parser, bytes.data(), bytes.size(), State::onField, State::onRecord, state_.get());
  if (state_->error) throw *state_->error;
  if (parsed != bytes.size()) throw std::bad_alloc();  // the only failure outside strict mode
}

void BatchReader::finish() {
  if (state_->error) throw *state_->error;
  if (csv_fini(&state_->parser, State::onField, State::onRecord, state_.get()) != 0) throw std::bad_alloc();
  if (state_->error) throw *state_->error;
  if (!state_->haveHeader) throw CommandError("the input has no header row naming its columns");
}

std::size_t BatchReader::records() const { return state_->records; }
std::size_t BatchReader::rowsWithMessage() const { return state_->rowsWithMessage; }

}  // namespace milvane::cli
