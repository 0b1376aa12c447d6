/*
 * Streams a CSV log through one converter tool and writes a CSV of its results to a string. feed
 * holds bytes until the first line is whole or 1 MiB has come, picks the delimiter and drops a
 * byte order mark, then hands everything to a CsvReader whose records go through take. The first
 * record is the header: readHeader ties each input box, and the tool's option if any, to a header
 * cell or a fixed text, or throws, and writes the output header. Each later record goes through
 * row, which computes it and appends the log's cells, the fixed fields, the results and a message.
 * finish must follow the last feed.
 */
#include "cli/batch.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "cli/formats.h"

namespace milvane::cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// Case-insensitive, one byte at a time; texts of different lengths never match.
bool sameWord(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

// Lowercases and turns each run of '-', '_', space or tab between words into one '-', so "
// Final__Drive " becomes "final-drive".
std::string matchingName(std::string_view name) {
  // Blanks and the like before the first word and after the last one are
  // dropped with the rest: a '-' is written only between two words.
  std::string out;
  bool between = false;
  for (char c : name) {
    if (c == '-' || c == '_' || isBlank(c)) {
      between = true;
      continue;
    }
    if (between && !out.empty()) out += '-';
    between = false;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// tool_ binds to the tool in the moved-in settings_, which must name one.
Batch::Batch(BatchSettings settings, std::string& out, RowReport report)
    : settings_(std::move(settings)), tool_(*settings_.tool), out_(out), report_(std::move(report)) {}

void Batch::feed(std::string_view bytes) {
  if (reader_ == nullptr) {
    // The header's line is held whole first (or the first MiB of a log
    // without line ends): the delimiter is read off it, and a byte order
    // mark taken from its start.
    pending_.append(bytes);
    // Without a line end the buffer grows to 1u << 20 = 1,048,576 bytes before reading starts
    // anyway.
    if (firstLineEnd(pending_) == std::string::npos && pending_.size() < (1u << 20)) return;
    startReading();
    return;
  }
  reader_->feed(bytes);
  take(reader_->records());
}

void Batch::finish() {
  if (reader_ == nullptr) startReading();
  reader_->finish();
  take(reader_->records());
  // Thrown when no record has served as the header.
  if (!headerRead()) throw CommandError("the input has no header row naming its columns");
}

void Batch::startReading() {
  std::string_view start = pending_;
  if (start.starts_with(kByteOrderMark)) start.remove_prefix(kByteOrderMark.size());
  delimiter_ = settings_.delimiter.value_or(detectDelimiter(start));
  reader_ = std::make_unique<CsvReader>(delimiter_);
  reader_->feed(start);
  // pending_ is replaced only after the reader has taken start, because start views its bytes.
  pending_ = std::string();
  take(reader_->records());
}

void Batch::take(std::span<const CsvReader::Record> records) {
  for (const CsvReader::Record& record : records) {
    // Counts every record, the header and blank lines included, so records_ is the row's number in
    // the file with the header as 1; reports and observers use it.
    ++records_;
    if (!headerRead()) {
      readHeader(record);
    } else {
      row(record);
    }
  }
}

std::optional<std::size_t> Batch::headerCell(std::string_view name) const {
  const std::string wanted = matchingName(name);
  for (std::size_t i = 0; i < header_.size(); ++i)
    if (matchingName(header_[i]) == wanted) return i;
  return std::nullopt;
}

void Batch::readHeader(const CsvReader::Record& header) {
  // Trailing empty header cells are dropped below, so header_.size() counts up to the last named
  // column.
  header_.assign(header.begin(), header.end());
  while (!header_.empty() && header_.back().empty()) header_.pop_back();

  std::vector<Field> fields;
  // Fields follow the tool's inputs in order with the option last, so fields_[i] belongs to
  // tool_.inputs[i] and row reads the option from fields_.back().
  for (const forms::Box& box : tool_.inputs) fields.push_back({box.column, std::nullopt, {}, {}});
  if (tool_.option) fields.push_back({tool_.option->column, std::nullopt, {}, {}});

  // Each header cell names at most one field; a field named by two cells
  // is a mistake the user must settle.
  for (std::size_t i = 0; i < header_.size(); ++i) {
    const std::string name = matchingName(header_[i]);
    for (Field& field : fields) {
      const auto given = settings_.headerNames.find(field.column);
      // A --column name for the field replaces matching on its own column name, so the default
      // name no longer matches.
      const bool named = given != settings_.headerNames.end() ? matchingName(given->second) == name
                                                              : matchingName(field.column) == name;
      if (!named) continue;
      if (field.cell) {
        throw CommandError("row 1: columns " + std::to_string(*field.cell + 1) + " (" + quoted(header_[*field.cell]) +
                           ") and " + std::to_string(i + 1) + " (" + quoted(header_[i]) + ") both name the input " +
                           std::string(field.column));
      }
      field.cell = i;
      field.origin = "column " + trimmed(header_[i]);
    }
  }
  for (const auto& [column, name] : settings_.headerNames) {
    for (const Field& field : fields)
      if (field.column == column && !field.cell)
        throw CommandError("--column " + column + "=" + name + ": the header has no column " + quoted(name));
  }

  for (std::size_t f = 0; f < fields.size(); ++f) {
    std::optional<std::string_view> start;
    std::optional<std::string> startText;
    if (f < tool_.inputs.size()) {
      startText = forms::Tool::startText(tool_.inputs[f], settings_.locale);
    } else {
      startText = std::string(tool_.option->selectedWord);  // the button selected when the window opens
    }
    if (startText) start = *startText;
    mapField(fields[f], start);
  }
  fields_ = std::move(fields);

  // The output header: the log's cells, then a column for each field the log lacks, then the
  // results and a message column, the same order row writes its cells in.
  std::vector<std::string_view> cells(header_.begin(), header_.end());
  for (const Field& field : fields_)
    if (!field.cell) cells.push_back(field.column);
  for (const forms::Box& box : tool_.results) cells.push_back(box.column);
  cells.push_back("message");
  appendRow(out_, cells, delimiter_);
}

void Batch::mapField(Field& field, std::optional<std::string_view> start) {
  const auto constant = settings_.constants.find(field.column);
  const std::string option = "--" + std::string(field.column);
  if (field.cell) {
    // A column and a constant for the same field throw; neither is preferred.
    if (constant != settings_.constants.end())
      throw CommandError(option + " gives " + std::string(field.column) + " for every row, but the log has a column " +
                         "for it (" + quoted(header_[*field.cell]) + ", column " + std::to_string(*field.cell + 1) +
                         "): give one or the other");
    return;
  }
  if (constant != settings_.constants.end()) {
    field.fixed = constant->second;
    field.origin = option;
  } else if (start) {
    field.fixed = std::string(*start);
    field.origin = "column " + std::string(field.column);
    if (noteObserver_)
      noteObserver_(std::string(field.column) + ": no column in the log, every row takes " + field.fixed + " (give " +
                    option + ", or name its column with --column " + std::string(field.column) + "=HEADER)");
  } else {
    throw CommandError("the header has no column for " + std::string(field.column) + ": name it with --column " +
                       std::string(field.column) + "=HEADER, or give " + option + " for every row");
  }
}

std::string_view Batch::textOf(const Field& field, const CsvReader::Record& record) const {
  if (!field.cell) return field.fixed;
  if (*field.cell < record.size()) return record[*field.cell];
  return {};  // a cell the record lacks is an empty field
}

void Batch::row(const CsvReader::Record& record) {
  const auto lastFilled = std::find_if(record.rbegin(), record.rend(), [](const std::string& c) { return !c.empty(); });
  // used counts cells up to the last non-empty one: "a,b,," gives 2, and a row of only delimiters
  // gives 0.
  const std::size_t used = static_cast<std::size_t>(record.rend() - lastFilled);
  if (used == 0) return;  // a blank line

  std::string ownMessage;  // a message of the command line's own
  std::string where;
  bool optionSelected = true;
  // Against a header of 4 cells, "1,2,3,4,5" gives used = 5 and the message "the row has 5 cells,
  // the header 4", and the tool is not run.
  if (used > header_.size()) {
    ownMessage = "the row has " + std::to_string(used) + " cells, the header " + std::to_string(header_.size());
  } else if (tool_.option) {
    // An empty cell leaves the option as the window starts with it.
    const Field& field = fields_.back();
    const std::string_view word = textOf(field, record);
    // The other word clears the option; the selected word or an empty cell keeps it; anything else
    // is a message naming the field's origin.
    if (sameWord(word, tool_.option->otherWord)) {
      optionSelected = false;
    } else if (!word.empty() && !sameWord(word, tool_.option->selectedWord)) {
      where = field.origin + ": " + quoted(word);
      ownMessage = std::string(field.column) + " must be " + std::string(tool_.option->selectedWord) + " or " +
                   std::string(tool_.option->otherWord);
    }
  }

  std::vector<std::string_view> texts;
  texts.reserve(tool_.inputs.size());
  for (std::size_t i = 0; i < tool_.inputs.size(); ++i) texts.push_back(textOf(fields_[i], record));
  // With a message of its own, the row gets an empty outcome, so its result cells are written
  // empty.
  const forms::Outcome outcome =
      ownMessage.empty() ? tool_.calculate({texts, optionSelected}, settings_.locale) : forms::Outcome{};
  // A box that did not read is traced to its field, so the report shows that field's origin and
  // text.
  if (outcome.field != nullptr) {
    const std::size_t i = tool_.indexOf(*outcome.field);
    where = fields_[i].origin + ": " + quoted(texts[i]);
  }
  const std::string_view message = ownMessage.empty() ? outcome.messageText : std::string_view(ownMessage);

  std::vector<std::string_view> cells;
  cells.reserve(header_.size() + fields_.size() + tool_.results.size() + 1);
  // Cells the record lacks are written empty, so each output row has header_.size() log cells;
  // cells past the header are not copied.
  for (std::size_t c = 0; c < header_.size(); ++c) cells.push_back(c < record.size() ? record[c] : std::string_view());
  for (const Field& field : fields_)
    if (!field.cell) cells.push_back(field.fixed);
  for (const forms::Box& box : tool_.results) {
    const std::string* text = outcome.textOf(box);
    cells.push_back(text != nullptr ? std::string_view(*text) : std::string_view());
  }
  cells.push_back(message);
  appendRow(out_, cells, delimiter_);

  if (!message.empty()) {
    ++rowsWithMessage_;
    // Only rows with a message are reported, with the row number, the place and the message.
    if (report_) report_(records_, where, message);
  }
  // The observer sees every computed row, with a message or not; blank lines never reach it.
  if (observer_) observer_({records_, record, outcome, message});
}

}  // namespace milvane::cli
