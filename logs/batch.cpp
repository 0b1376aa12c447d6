/*
 * Runs a tool over a CSV log streamed in pieces. feed holds the start until the header line is
 * whole, startReading picks the delimiter and creates the CSV reader, and take sends the first
 * record to readHeader and each later one to row. readHeader maps the tool's inputs and option
 * pair to header cells (mapFields, then mapField for each one lacking a cell), finds the result
 * and message cells of an earlier output and writes the output header. row calculates each record,
 * appends it to out_ and tells report_ and observer_. Every name comparison goes through
 * matchingName.
 */
#include "logs/batch.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "tools/quoted.h"

namespace milvane::logs {

using tools::quoted;

namespace {

// Stripped only from the very start of the log, in startReading.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Only space and tab count; a '\r' or other whitespace stays as a character.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// The four-iterator std::equal compares whole ranges, so words of different lengths never match.
bool sameWord(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

// Example: "Car Weight (lbs.)" loses its trailing blanks and "(lbs.)", leaving "Car Weight "; the
// blank between words becomes '-', the trailing one nothing, giving "car-weight".
std::string matchingName(std::string_view name) {
  // A unit in brackets at the end: "ET (s)", "Car Weight [lb]".
  std::string_view words = name;
  while (!words.empty() && isBlank(words.back())) words.remove_suffix(1);
  if (!words.empty() && (words.back() == ')' || words.back() == ']')) {
    const std::size_t open = words.find_last_of(words.back() == ')' ? '(' : '[');
    // open > 0 keeps a name that is all bracket, such as "(lb)", rather than emptying it.
    if (open != std::string_view::npos && open > 0) words = words.substr(0, open);
  }
  // Blanks and the like before the first word and after the last one are
  // dropped with the rest: a '-' is written only between two words.
  std::string out;
  bool between = false;
  for (char c : words) {
    // Dropped without separating words, so "lbs." and "lbs" read alike.
    if (c == '.' || c == '\'') continue;
    if (c == '-' || c == '_' || isBlank(c)) {
      between = true;
      continue;
    }
    // An empty out means separators before the first word write nothing.
    if (between && !out.empty()) out += '-';
    between = false;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// tool_ binds to the tool settings_ points at, so settings.tool must not be null.
Batch::Batch(BatchSettings settings, std::string& out, RowReport report)
    : settings_(std::move(settings)), tool_(*settings_.tool), out_(out), report_(std::move(report)) {}

void Batch::feed(std::string_view bytes) {
  if (reader_ == nullptr) {
    // The header's line is held whole first (or the first MiB of a log
    // without line ends): the delimiter is read off it, and a byte order
    // mark taken from its start.
    pending_.append(bytes);
    // Waits until a line end appears or 1 MiB (1 << 20 bytes) is held.
    if (firstLineEnd(pending_) == std::string::npos && pending_.size() < (1u << 20)) return;
    startReading();
    return;
  }
  reader_->feed(bytes);
  take(reader_->records());
}

void Batch::finish() {
  // A log with no line end and under 1 MiB is still held whole in pending_ here.
  if (reader_ == nullptr) startReading();
  try {
    reader_->finish();
  } catch (const UnclosedQuote& open) {
    // The quote was opened in the record after the last complete one, hence records_ + 1; a column
    // is named by its header text when that is known and not blank, else by its 1-based number.
    const bool named = headerRead() && open.cell < header_.size() && !trimmed(header_[open.cell]).empty();
    throw CommandError("row " + std::to_string(records_ + 1) + ", column " +
                       (named ? trimmed(header_[open.cell]) : std::to_string(open.cell + 1)) +
                       ": a quote opened here is never closed");
  }
  take(reader_->records());
  if (!headerRead()) throw CommandError("the input has no header row naming its columns");
}

void Batch::startReading() {
  std::string_view start = pending_;
  if (start.starts_with(kByteOrderMark)) start.remove_prefix(kByteOrderMark.size());
  // A given delimiter wins; otherwise it is detected from the start without its byte order mark.
  delimiter_ = settings_.delimiter.value_or(detectDelimiter(start));
  reader_ = std::make_unique<CsvReader>(delimiter_);
  reader_->feed(start);
  // From here reader_ is set, so feed passes bytes straight to it and never holds them again.
  pending_ = std::string();
  take(reader_->records());
}

void Batch::take(std::span<const CsvReader::Record> records) {
  for (const CsvReader::Record& record : records) {
    ++records_;
    if (!headerRead()) {
      readHeader(record);
    } else {
      row(record);
    }
  }
}

std::optional<std::size_t> Batch::headerCell(std::string_view name) const {
  // The first matching cell wins, so of two cells reading alike the lower one is returned.
  const std::string wanted = matchingName(name);
  for (std::size_t i = 0; i < header_.size(); ++i)
    if (matchingName(header_[i]) == wanted) return i;
  return std::nullopt;
}

// Each header cell names at most one field, and each field at most one
// cell: anything else is a mistake the user must settle.
void Batch::mapFields(std::vector<Field>& fields) const {
  const auto both = [this](std::size_t a, std::size_t b) {
    return "columns " + std::to_string(a + 1) + " (" + quoted(header_[a]) + ") and " + std::to_string(b + 1) + " (" +
           quoted(header_[b]) + ")";
  };
  // Which field has taken each header cell; the pointers stay valid because fields is not resized
  // here.
  std::vector<const Field*> claimedBy(header_.size(), nullptr);
  // Names given with --column first: they win over every other rule.
  for (Field& field : fields) {
    const auto given = settings_.headerNames.find(field.column);
    if (given == settings_.headerNames.end()) continue;
    const std::string wanted = matchingName(given->second);
    // Every cell reading as the given name is tried, so two such cells are an error rather than
    // first-wins.
    for (std::size_t i = 0; i < header_.size(); ++i) {
      if (matchingName(header_[i]) != wanted) continue;
      if (field.cell)
        throw CommandError("row 1: " + both(*field.cell, i) + " both name the input " + std::string(field.column));
      if (claimedBy[i] != nullptr)
        throw CommandError("row 1: column " + std::to_string(i + 1) + " (" + quoted(header_[i]) +
                           ") is named for both the input " + std::string(claimedBy[i]->column) + " and the input " +
                           std::string(field.column));
      field.cell = i;
      claimedBy[i] = &field;
    }
    // A --column name matching no cell is an error; the field's other names are not tried instead.
    if (!field.cell)
      throw CommandError("--column " + given->first + "=" + given->second + ": the header has no column " +
                         quoted(given->second));
  }
  // Second pass, automatic matching: cells taken by --column are skipped, and a cell whose name
  // reads as empty never matches.
  for (std::size_t i = 0; i < header_.size(); ++i) {
    if (claimedBy[i] != nullptr) continue;
    const std::string name = matchingName(header_[i]);
    if (name.empty()) continue;
    for (Field& field : fields) {
      // A field named with --column is skipped here, so its other names never claim a cell.
      if (settings_.headerNames.contains(field.column) ||
          std::find(field.names.begin(), field.names.end(), name) == field.names.end())
        continue;
      if (claimedBy[i] != nullptr)
        throw CommandError("row 1: column " + std::to_string(i + 1) + " (" + quoted(header_[i]) +
                           ") reads as both the input " + std::string(claimedBy[i]->column) + " and the input " +
                           std::string(field.column) + ": name one with --column");
      if (field.cell)
        throw CommandError("row 1: " + both(*field.cell, i) + " both name the input " + std::string(field.column));
      field.cell = i;
      claimedBy[i] = &field;
    }
  }
  for (Field& field : fields)
    if (field.cell) field.origin = "column " + trimmed(header_[*field.cell]);
}

void Batch::readHeader(const CsvReader::Record& header) {
  header_.assign(header.begin(), header.end());
  // Counted before the trailing empty cells are popped; row compares against it to tell a
  // spreadsheet's wider range from a longer row.
  headerWidth_ = header_.size();
  while (!header_.empty() && header_.back().empty()) header_.pop_back();

  std::vector<Field> fields;
  for (const tools::Box& box : tool_.inputs) {
    // The option pair's Field below leaves box as nullptr; only input fields carry their box.
    Field field{box.column, {matchingName(box.column), matchingName(box.caption)}, std::nullopt, {}, {}, &box};
    for (std::string_view name : tools::namesIn(box.otherNames)) field.names.push_back(matchingName(name));
    fields.push_back(std::move(field));
  }
  if (tool_.option) {
    Field field{tool_.option->column, {matchingName(tool_.option->column)}, std::nullopt, {}, {}};
    for (std::string_view name : tools::namesIn(tool_.option->otherNames)) field.names.push_back(matchingName(name));
    fields.push_back(std::move(field));
  }
  mapFields(fields);

  // A log this program wrote: its result and message columns, which no
  // input has taken, are filled anew.
  const auto ownCell = [&](std::string_view column) -> std::optional<std::size_t> {
    const std::string wanted = matchingName(column);
    for (std::size_t i = 0; i < header_.size(); ++i) {
      const bool input = std::any_of(fields.begin(), fields.end(), [i](const Field& f) { return f.cell == i; });
      if (!input && matchingName(header_[i]) == wanted) return i;
    }
    return std::nullopt;
  };
  for (const tools::Box& box : tool_.results) resultCells_.push_back(ownCell(box.column));
  messageCell_ = ownCell("message");

  for (Field& field : fields) {
    std::optional<std::string_view> start;
    std::optional<std::string> startText;
    if (field.box != nullptr) {
      // May be nothing; mapField then throws unless a constant was given.
      startText = tools::Tool::startText(*field.box, settings_.locale);
    } else {
      startText = std::string(tool_.option->selectedWord);  // the button selected when the window opens
    }
    if (startText) start = *startText;
    mapField(field, start);
  }
  fields_ = std::move(fields);

  // The output header's order is the one row writes: the log's cells, fields without a cell,
  // results the log lacks, then message.
  std::vector<std::string_view> cells(header_.begin(), header_.end());
  for (const Field& field : fields_)
    if (!field.cell) cells.push_back(field.column);
  for (std::size_t r = 0; r < tool_.results.size(); ++r)
    if (!resultCells_[r]) cells.push_back(tool_.results[r].column);
  if (!messageCell_) cells.push_back("message");
  appendRow(out_, cells, delimiter_);
}

void Batch::mapField(Field& field, std::optional<std::string_view> start) {
  const auto constant = settings_.constants.find(field.column);
  const std::string option = "--" + std::string(field.column);
  if (field.cell) {
    // A field with both a column and a constant for every row is an error, whichever the user
    // meant.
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
    // No column, no constant and no start text: nothing to give the input.
    throw CommandError("the header has no column for " + std::string(field.column) + ": name it with --column " +
                       std::string(field.column) + "=HEADER, or give " + option + " for every row");
  }
}

std::string_view Batch::textOf(const Field& field, const CsvReader::Record& record) const {
  if (!field.cell) return field.fixed;
  if (*field.cell < record.size()) return record[*field.cell];
  return {};  // a cell the record lacks is an empty field
}

// What a text that did not read may be: a number with a group separator,
// or, while no row has read yet, one in another notation.
std::string Batch::hintFor(std::string_view text) {
  const std::string t = trimmed(text);
  // The group separator is taken to be the mark the locale does not use as decimal: ',' unless the
  // decimal is ','.
  const char group = settings_.locale.decimal == "," ? '.' : ',';
  const std::size_t firstGroup = t.find(group);
  // Example with decimal '.': "1,234.5" has ',' at 1, "1" before it, "234" after, then '.' at 5,
  // the decimal mark, so it reads as grouped; "12,34" fails because fewer than three digits
  // follow.
  if (firstGroup != std::string_view::npos && firstGroup > 0 && firstGroup <= 3) {
    bool grouped = std::all_of(t.begin(), t.begin() + static_cast<long>(firstGroup),
                               [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    std::size_t at = firstGroup;
    while (grouped && at < t.size() && t[at] == group) {
      grouped = at + 4 <= t.size() && std::all_of(t.begin() + static_cast<long>(at) + 1,
                                                  t.begin() + static_cast<long>(at) + 4,
                                                  [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
      at += 4;
    }
    if (grouped && (at == t.size() || std::string_view(settings_.locale.decimal) == t.substr(at, 1)))
      return " (is " + quoted(std::string(1, group)) + " a thousands separator? write the number without it)";
  }
  // Told once, at the first message, while no row has read.
  if (notationHinted_ || rows_ != rowsWithMessage_) return {};
  calc::NumberLocale other = settings_.locale;
  other.decimal = std::string(1, settings_.locale.decimal == "," ? '.' : ',');
  try {
    // The text is retried with the other decimal mark; only when it reads is the hint given, and
    // notationHinted_ keeps it to once.
    calc::readDouble(text, other);
  } catch (const calc::RuntimeError&) {
    return {};
  }
  notationHinted_ = true;
  return " (it reads with the decimal mark " + quoted(other.decimal) +
         ": give --locale with the notation the log was written in" +
         (other.decimal == "," ? ", de_DE for one)" : ", C for one)");
}

void Batch::row(const CsvReader::Record& record) {
  // A record of all empty cells, or none, is neither counted in rows_ nor written.
  if (std::all_of(record.begin(), record.end(), [](const std::string& c) { return c.empty(); }))
    return;  // a blank line
  ++rows_;
  // The row's own width: empty cells at its end are nothing as far as the
  // header's own empty cells reach.
  std::size_t width = record.size();
  // Example: header "a,b,," has header_ size 2 and headerWidth_ 4; row "1,2,," trims to width 2
  // and fits, while "1,2,,,," keeps width 6 and gets a message.
  if (width <= headerWidth_)
    while (width > 0 && record[width - 1].empty()) --width;

  std::string ownMessage;  // a message of the command line's own
  std::string where;
  bool optionSelected = true;
  if (width > header_.size()) {
    ownMessage = "the row has " + std::to_string(width) + " cells, the header " + std::to_string(header_.size());
  } else if (tool_.option) {
    // An empty cell leaves the option as the window starts with it.
    const Field& field = fields_.back();
    const std::string_view word = textOf(field, record);
    // The other word deselects the option; an empty cell or the selected word keeps it selected;
    // any other word is a message and no calculation.
    if (sameWord(word, tool_.option->otherWord)) {
      optionSelected = false;
    } else if (!word.empty() && !sameWord(word, tool_.option->selectedWord)) {
      where = field.origin + ": " + quoted(word);
      ownMessage = std::string(field.column) + " must be " + std::string(tool_.option->selectedWord) + " or " +
                   std::string(tool_.option->otherWord);
    }
  }

  tools::Outcome outcome;
  std::string_view failedText;
  // A shape or option message skips calculating; outcome stays default-constructed.
  if (ownMessage.empty()) {
    tools::Entries entries(tool_);
    for (const Field& field : fields_)
      if (field.box != nullptr) entries.set(*field.box, textOf(field, record));
    outcome = tool_.calculate(entries.selectOption(optionSelected), settings_.locale);
    for (const Field& field : fields_) {
      // Finds the field whose box the outcome names as failing, so where points at its origin and
      // hintFor gets its text.
      if (outcome.field == nullptr || field.box == nullptr || field.box->name != outcome.field->name) continue;
      failedText = *entries.textOf(*field.box);
      where = field.origin + ": " + quoted(failedText);
    }
  }
  const std::string_view message = ownMessage.empty() ? outcome.messageText : std::string_view(ownMessage);

  // The row's cells in place (a short row filled up with empty cells), the
  // results and message in theirs, then the cells past the header's.
  std::vector<std::string_view> cells;
  cells.reserve(width + fields_.size() + tool_.results.size() + 1);
  // These string_views point into record, fields_ and outcome, all alive until appendRow has
  // written them.
  for (std::size_t c = 0; c < header_.size(); ++c) cells.push_back(c < record.size() ? record[c] : std::string_view());
  for (const Field& field : fields_)
    if (!field.cell) cells.push_back(field.fixed);
  for (std::size_t r = 0; r < tool_.results.size(); ++r) {
    const std::string* text = outcome.textOf(tool_.results[r]);
    const std::string_view result = text != nullptr ? std::string_view(*text) : std::string_view();
    if (resultCells_[r]) {
      // A result column of an earlier output is overwritten in place.
      cells[*resultCells_[r]] = result;
    } else {
      cells.push_back(result);
    }
  }
  if (messageCell_) {
    cells[*messageCell_] = message;
  } else {
    cells.push_back(message);
  }
  // Only a row wider than header_, which has a shape message, has cells here.
  for (std::size_t c = header_.size(); c < width; ++c) cells.push_back(record[c]);
  appendRow(out_, cells, delimiter_);

  if (!message.empty()) {
    ++rowsWithMessage_;
    std::string told(message);
    // The hint is looked for only for a bad entry that names its field.
    if (outcome.message == tools::Outcome::Message::BadEntry && outcome.field != nullptr) told += hintFor(failedText);
    if (report_) report_(records_, where, told);
  }
  // Told of every written row, with or without a message.
  if (observer_) observer_({records_, record, outcome, message});
}

}  // namespace milvane::logs
