/*
 * Maps a log's header onto a tool's inputs, results and message, then turns each record into a
 * calculation and a written row. The constructor builds one field per input box, plus a last one
 * for the option when the tool has one. mapFields matches header cells to fields by normalized
 * names, and mapField gives each unmatched field a constant, the start text, or marks it missing.
 * columns_ then fixes the written layout: the header's own cells first, with any result and
 * message columns in their places, then the inputs the log lacks, then the results and message it
 * lacks. compute runs one record through the tool, and headerCells, writtenCell and rowCells give
 * the cells written by that layout.
 */
#include "runlog/mapping.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "tools/quoted.h"

namespace milvane::runlog {

using tools::cut;
using tools::quoted;

namespace {

// Only space and tab count as blanks here; any other whitespace stays part of a name.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Compares byte by byte ignoring case; the four-iterator std::equal is false when the lengths
// differ.
bool sameWord(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::string trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// Worked example: "Car Weight [lb]" keeps "Car Weight " before the last '[', then gives
// "car-weight". A name that is only brackets, such as "(s)", keeps them because open is 0.
std::string matchingName(std::string_view name) {
  // A unit in brackets at the end: "ET (s)", "Car Weight [lb]".
  std::string_view words = name;
  while (!words.empty() && isBlank(words.back())) words.remove_suffix(1);
  if (!words.empty() && (words.back() == ')' || words.back() == ']')) {
    const std::size_t open = words.find_last_of(words.back() == ')' ? '(' : '[');
    if (open != std::string_view::npos && open > 0) words = words.substr(0, open);
  }
  // Blanks and the like before the first word and after the last one are
  // dropped with the rest: a '-' is written only between two words.
  std::string out;
  bool between = false;
  for (char c : words) {
    // Dots and apostrophes vanish without splitting words: "Avg. E.T." gives "avg-et".
    if (c == '.' || c == '\'') continue;
    if (c == '-' || c == '_' || isBlank(c)) {
      between = true;
      continue;
    }
    // The !out.empty() test keeps a leading separator from becoming a '-'.
    if (between && !out.empty()) out += '-';
    between = false;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// Run 0 stands for the header. The column is named by its trimmed header text when that is not
// blank, else by its 1-based number: cell 2 under a blank header cell gives "column 3".
std::string unclosedQuoteMessage(std::size_t run, std::size_t cell, std::span<const std::string> header) {
  const bool named = cell < header.size() && !trimmed(header[cell]).empty();
  return (run == 0 ? std::string("the header") : "run " + std::to_string(run)) + ", column " + (named ? cut(trimmed(header[cell])) : std::to_string(cell + 1)) +
         ": a quote opened here is never closed";
}

// header_ loses its trailing empty cells, but headerWidth_ keeps the full width, which compute
// uses when it trims a row's own trailing empty cells.
Mapping::Mapping(const tools::Tool& tool, std::span<const std::string> header, const MappingSettings& settings)
    : tool_(tool), header_(header.begin(), header.end()), headerWidth_(header.size()) {
  while (!header_.empty() && header_.back().empty()) header_.pop_back();

  for (const tools::Box& box : tool_.inputs) {
    Field field{box.column, {matchingName(box.column), matchingName(box.caption)}, std::nullopt, {}, {}, &box};
    for (std::string_view name : tools::namesIn(box.otherNames)) field.names.push_back(matchingName(name));
    fields_.push_back(std::move(field));
  }
  // The option field is pushed last and has no box; compute relies on this when it reads
  // fields_.back().
  if (tool_.option) {
    Field field{tool_.option->column, {matchingName(tool_.option->column)}, std::nullopt, {}, {}};
    for (std::string_view name : tools::namesIn(tool_.option->otherNames)) field.names.push_back(matchingName(name));
    fields_.push_back(std::move(field));
  }
  // Inputs are matched first, so ownCell below never picks a cell an input has already taken as a
  // result or message column.
  mapFields(settings);

  // A log this program wrote: its result and message columns, which no
  // input has taken, are filled anew.
  const auto ownCell = [&](std::string_view column) -> std::optional<std::size_t> {
    const std::string wanted = matchingName(column);
    for (std::size_t i = 0; i < header_.size(); ++i) {
      const bool input = std::any_of(fields_.begin(), fields_.end(), [i](const Field& f) { return f.cell == i; });
      if (!input && matchingName(header_[i]) == wanted) return i;
    }
    return std::nullopt;
  };
  for (const tools::Box& box : tool_.results) resultCells_.push_back(ownCell(box.column));
  messageCell_ = ownCell("message");

  // The start text comes from the box in the settings' locale; for the option it is the word of
  // the selected button.
  for (Field& field : fields_) {
    std::optional<std::string> startText;
    if (field.box != nullptr) {
      startText = tools::Tool::startText(*field.box, settings.locale);
    } else {
      startText = std::string(tool_.option->selectedWord);  // the button selected when the window opens
    }
    mapField(field, startText ? std::optional<std::string_view>(*startText) : std::nullopt, settings);
  }

  // Every trimmed header cell gets an Own column, and result and message cells found above
  // overwrite theirs. columns_[0, header_.size()) therefore lines up one-to-one with the header,
  // and the columns the log lacks follow it.
  for (std::size_t c = 0; c < header_.size(); ++c) columns_.push_back({Column::Kind::Own, c});
  for (std::size_t r = 0; r < resultCells_.size(); ++r)
    if (resultCells_[r]) columns_[*resultCells_[r]] = {Column::Kind::Result, r};
  if (messageCell_) columns_[*messageCell_] = {Column::Kind::Message, 0};
  for (std::size_t f = 0; f < fields_.size(); ++f)
    if (!fields_[f].cell) columns_.push_back({Column::Kind::Fixed, f});
  for (std::size_t r = 0; r < resultCells_.size(); ++r)
    if (!resultCells_[r]) columns_.push_back({Column::Kind::Result, r});
  if (!messageCell_) columns_.push_back({Column::Kind::Message, 0});
}

// Takes the first cell whose normalized name matches, with no check for ambiguity. A blank name
// matches the first blank header cell.
std::optional<std::size_t> Mapping::headerCell(std::string_view name) const {
  const std::string wanted = matchingName(name);
  for (std::size_t i = 0; i < header_.size(); ++i)
    if (matchingName(header_[i]) == wanted) return i;
  return std::nullopt;
}

// Compares the exact column string, not a normalized name. It is nullopt both for an unknown
// column and for a field that has no cell.
std::optional<std::size_t> Mapping::cellOf(std::string_view column) const {
  for (const Field& field : fields_)
    if (field.column == column) return field.cell;
  return std::nullopt;
}

// Each header cell names at most one field, and each field at most one
// cell: anything else is a mistake the user must settle.
void Mapping::mapFields(const MappingSettings& settings) {
  // Column numbers in these messages are 1-based.
  const auto both = [this](std::size_t a, std::size_t b) {
    return "columns " + std::to_string(a + 1) + " (" + quoted(header_[a]) + ") and " + std::to_string(b + 1) + " (" +
           quoted(header_[b]) + ")";
  };
  // Records which field owns each cell, so that a second claim on a cell is caught instead of
  // being overwritten.
  std::vector<const Field*> claimedBy(header_.size(), nullptr);
  // Names given for an input first: they win over every other rule.
  for (Field& field : fields_) {
    const auto given = settings.headerNames.find(field.column);
    if (given == settings.headerNames.end()) continue;
    const std::string wanted = matchingName(given->second);
    // Every cell is checked rather than stopping at the first match, so a name given with --column
    // that appears twice in the header is reported as Ambiguous.
    for (std::size_t i = 0; i < header_.size(); ++i) {
      if (matchingName(header_[i]) != wanted) continue;
      if (field.cell)
        throw Ambiguous("the header: " + both(*field.cell, i) + " both name the input " + std::string(field.column),
                        std::string(field.column), *field.cell, i);
      if (claimedBy[i] != nullptr)
        throw CommandError("the header: column " + std::to_string(i + 1) + " (" + quoted(header_[i]) +
                           ") is named for both the input " + std::string(claimedBy[i]->column) + " and the input " +
                           std::string(field.column));
      field.cell = i;
      claimedBy[i] = &field;
    }
    if (!field.cell)
      throw CommandError("--column " + given->first + "=" + given->second + ": the header has no column " +
                         quoted(given->second));
  }
  // Second pass, in header order. Fields with a given name or listed in noColumn are skipped. A
  // cell whose name reads as two fields, or a field named by two cells, throws Ambiguous.
  for (std::size_t i = 0; i < header_.size(); ++i) {
    if (claimedBy[i] != nullptr) continue;
    const std::string name = matchingName(header_[i]);
    // An empty normalized name, such as a blank cell, matches no field.
    if (name.empty()) continue;
    for (Field& field : fields_) {
      if (settings.headerNames.contains(field.column) || settings.noColumn.contains(field.column) ||
          std::find(field.names.begin(), field.names.end(), name) == field.names.end())
        continue;
      if (claimedBy[i] != nullptr)
        throw Ambiguous("the header: column " + std::to_string(i + 1) + " (" + quoted(header_[i]) +
                            ") reads as both the input " + std::string(claimedBy[i]->column) + " and the input " +
                            std::string(field.column) + ": name one with --column",
                        std::string(claimedBy[i]->column), i, i);
      if (field.cell)
        throw Ambiguous("the header: " + both(*field.cell, i) + " both name the input " + std::string(field.column),
                        std::string(field.column), *field.cell, i);
      field.cell = i;
      claimedBy[i] = &field;
    }
  }
  // origin starts the "where" text of a row's message.
  for (Field& field : fields_)
    if (field.cell) field.origin = "column " + cut(trimmed(header_[*field.cell]));
}

// A field with both a cell and a constant is a command error. Otherwise the constant wins over the
// start text, and only the start text adds a note. With neither, the field is marked missing,
// which requireAll and missing report.
void Mapping::mapField(Field& field, std::optional<std::string_view> start, const MappingSettings& settings) {
  const auto constant = settings.constants.find(field.column);
  const std::string option = "--" + std::string(field.column);
  if (field.cell) {
    if (constant != settings.constants.end())
      throw CommandError(option + " gives " + std::string(field.column) + " for every row, but the log has a column " +
                         "for it (" + quoted(header_[*field.cell]) + ", column " + std::to_string(*field.cell + 1) +
                         "): give one or the other");
    return;
  }
  if (constant != settings.constants.end()) {
    field.fixed = constant->second;
    field.origin = option;
  } else if (start) {
    field.fixed = std::string(*start);
    field.origin = "column " + std::string(field.column);
    notes_.push_back(std::string(field.column) + ": no column in the log, every row takes " + field.fixed + " (give " +
                     option + ", or name its column with --column " + std::string(field.column) + "=HEADER)");
  } else {
    field.missing = true;
    field.origin = "column " + std::string(field.column);
  }
}

// Throws for the first missing field, in fields_ order.
void Mapping::requireAll() const {
  for (const Field& field : fields_) {
    if (!field.missing) continue;
    const std::string column(field.column);
    throw MissingColumn(column, "the header has no column for " + column + ": name it with --column " + column +
                                    "=HEADER, or give --" + column + " for every row");
  }
}

std::vector<std::string_view> Mapping::missing() const {
  std::vector<std::string_view> out;
  for (const Field& field : fields_)
    if (field.missing) out.push_back(field.column);
  return out;
}

std::string_view Mapping::fixedOf(std::string_view column) const {
  for (const Field& field : fields_)
    if (field.column == column) return field.fixed;
  return {};
}

// Result and message columns reuse the header's own text when the log has them, so a log written
// back keeps its header's spelling.
std::vector<std::string_view> Mapping::headerCells() const {
  std::vector<std::string_view> cells;
  cells.reserve(columns_.size());
  for (const Column& column : columns_) {
    switch (column.kind) {
      case Column::Kind::Own:
        cells.push_back(header_[column.index]);
        break;
      case Column::Kind::Fixed:
        cells.push_back(fields_[column.index].column);
        break;
      case Column::Kind::Result:
        cells.push_back(resultCells_[column.index] ? std::string_view(header_[*resultCells_[column.index]]) :
                                                     tool_.results[column.index].column);
        break;
      case Column::Kind::Message:
        cells.push_back(messageCell_ ? std::string_view(header_[*messageCell_]) : std::string_view("message"));
        break;
    }
  }
  return cells;
}

std::string_view Mapping::textOf(const Field& field, std::span<const std::string> record) const {
  if (!field.cell) return field.fixed;
  if (*field.cell < record.size()) return record[*field.cell];
  return {};  // a cell the record lacks is an empty field
}

// A record whose cells are all empty, or that has no cells, is blank and is not calculated.
RowResult Mapping::compute(std::span<const std::string> record, const calc::NumberLocale& locale) const {
  RowResult result;
  if (std::all_of(record.begin(), record.end(), [](const std::string& c) { return c.empty(); })) {
    result.blank = true;
    return result;
  }
  // The row's own width: empty cells at its end are nothing as far as the
  // header's own empty cells reach.
  std::size_t width = record.size();
  // Worked example with header "a,b,c": the record "1,2," has 3 cells and trims to width 2. The
  // record "1,2,," has 4 cells, more than headerWidth_, so it is not trimmed and gets "the row has
  // 4 cells, the header 3".
  if (width <= headerWidth_)
    while (width > 0 && record[width - 1].empty()) --width;
  result.width = width;

  bool optionSelected = true;
  if (width > header_.size()) {
    result.ownMessage =
        "the row has " + std::to_string(width) + " cells, the header " + std::to_string(header_.size());
    return result;
  }
  // An option cell equal to otherWord, ignoring case, clears the option. An empty cell or
  // selectedWord keeps it, and any other text stops the row with a message naming both words.
  if (tool_.option) {
    // An empty cell leaves the option as the window starts with it.
    const Field& field = fields_.back();
    const std::string_view word = textOf(field, record);
    if (sameWord(word, tool_.option->otherWord)) {
      optionSelected = false;
    } else if (!word.empty() && !sameWord(word, tool_.option->selectedWord)) {
      result.where = field.origin + ": " + quoted(word);
      result.failedCell = field.cell;
      result.failedText = word;
      result.ownMessage = std::string(field.column) + " must be " + std::string(tool_.option->selectedWord) + " or " +
                          std::string(tool_.option->otherWord);
      return result;
    }
  }

  // Only boxed fields are set as entries; the option reaches the tool through selectOption.
  tools::Entries entries(tool_);
  for (const Field& field : fields_)
    if (field.box != nullptr) entries.set(*field.box, textOf(field, record));
  result.outcome = tool_.calculate(entries.selectOption(optionSelected), locale);
  // The outcome names its failing input by box name, and the matching field fills where,
  // failedText and failedCell; failedCell stays empty when the text was a fixed value.
  for (const Field& field : fields_) {
    if (result.outcome.field == nullptr || field.box == nullptr || field.box->name != result.outcome.field->name)
      continue;
    result.failedText = *entries.textOf(*field.box);
    result.failedCell = field.cell;
    result.where = field.origin + ": " + quoted(result.failedText);
  }
  return result;
}

// A cell past the record's end is written empty, and so is a result the outcome has no text for.
std::string_view Mapping::writtenCell(std::span<const std::string> record, const RowResult& result,
                                     std::size_t column) const {
  const Column& c = columns_[column];
  switch (c.kind) {
    case Column::Kind::Own:
      return c.index < record.size() ? std::string_view(record[c.index]) : std::string_view();
    case Column::Kind::Fixed:
      return fields_[c.index].fixed;
    case Column::Kind::Result: {
      const std::string* text = result.outcome.textOf(tool_.results[c.index]);
      return text != nullptr ? std::string_view(*text) : std::string_view();
    }
    case Column::Kind::Message:
      return result.message();
  }
  return {};
}

// After the layout's columns come the record's cells past the header, up to width. Such a row
// always carries compute's cell-count message.
std::vector<std::string_view> Mapping::rowCells(std::span<const std::string> record, const RowResult& result) const {
  std::vector<std::string_view> cells;
  cells.reserve(columns_.size() + (result.width > header_.size() ? result.width - header_.size() : 0));
  for (std::size_t c = 0; c < columns_.size(); ++c) cells.push_back(writtenCell(record, result, c));
  // record[c] is in range because width never exceeds record.size().
  for (std::size_t c = header_.size(); c < result.width; ++c) cells.push_back(record[c]);
  return cells;
}

}  // namespace milvane::runlog
