#pragma once
// How a log's header meets a tool, and what becomes of each of its rows:
// the one mapping rule and the one shape rule of every front end that
// reads logs (milvane3-calc's batch, the logbook's table).
//
// Map: a header cell names an input when it reads as one of the input's
// names: its column, the caption of its label in the window, or one of the
// other names its description lists (matchingName gives the rule). A name
// given for an input (--column, or the user's choice) is its only name and
// takes its cell before any other rule. Every other column is the user's
// own and passes through, except the result and message columns of a log
// this program wrote, which are computed anew in place. An input the log
// lacks takes the text given for every row, or else the window's start
// text; the option button pair its word, or else the button selected when
// the window opens.
//
// Shape: a row's cells must fit the header. Empty cells past the last named
// column are nothing only when the header itself ends in as many empty
// cells; any other longer row gets a message naming its count and the
// header's, and no results. A record whose cells are all empty is a blank
// line: no row, no message.
//
// Written: the header's own cells (its trailing empty ones left out), the
// inputs the log lacks with the text used, the result columns the log
// lacks and the message; then, for a longer row, its cells past the
// header's.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/number.h"
#include "tools/tool.h"

namespace milvane::runlog {

// The header cannot be used as it is (no header, a header naming an input
// twice, an input with no column and no value, ...).
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An input the header has no column for, with no text given for every row
// and none to start with (Mapping::requireAll): the front end asks for one.
class MissingColumn : public CommandError {
 public:
  MissingColumn(std::string column, const std::string& what) : CommandError(what), column(std::move(column)) {}
  std::string column;  // the tool's name for the input
};

// The header names one input in two columns, or one column reads as two
// inputs: the user must say which.
class Ambiguous : public CommandError {
 public:
  Ambiguous(const std::string& what, std::string input, std::size_t first, std::size_t second)
      : CommandError(what), input(std::move(input)), first(first), second(second) {}
  std::string input;  // the tool's name for the input (the first of two read from one column)
  std::size_t first;   // its cells: two, or the same one twice
  std::size_t second;
};

struct MappingSettings {
  calc::NumberLocale locale;  // for the window's start texts
  // The header's own name for an input's column, by the tool's name for it.
  std::map<std::string, std::string, std::less<>> headerNames;
  // An input's or the option pair's text for every row.
  std::map<std::string, std::string, std::less<>> constants;
  // Inputs that take their text for every row even where a header names
  // them (the logbook's "the same for every run").
  std::set<std::string, std::less<>> noColumn;
};

// A row as the tool computes it.
struct RowResult {
  bool blank = false;     // every cell empty: no row at all
  std::size_t width = 0;  // the row's own width (its trailing empty cells within the header's width left out)
  tools::Outcome outcome;
  std::string ownMessage;  // the row's shape or the option's word did not fit: no results
  // Where the message points (`column ET: "13.4O"`); empty when a step of
  // the arithmetic failed.
  std::string where;
  // The log's cell whose text did not read, or nothing (a text for every
  // row, or no such text).
  std::optional<std::size_t> failedCell;
  std::string_view failedText;  // that text; it points into the record or the mapping

  std::string_view message() const { return ownMessage.empty() ? outcome.messageText : std::string_view(ownMessage); }
};

class Mapping {
 public:
  // header: the log's first record as read, its trailing empty cells
  // included. CommandError when the tool cannot use it. An input with no
  // column, no text given and none to start with is missing: it is empty
  // in every row until requireAll is called.
  Mapping(const tools::Tool& tool, std::span<const std::string> header, const MappingSettings& settings);

  // MissingColumn for the first missing input, in the tool's order.
  void requireAll() const;
  // The inputs missing, by the tool's name for them.
  std::vector<std::string_view> missing() const;

  // A written column: one of the log's own cells, an input's text for every
  // row (the index of the field), a result (its index in the tool's) or
  // the message.
  struct Column {
    enum class Kind { Own, Fixed, Result, Message };
    Kind kind;
    std::size_t index;
  };
  // Every written column, in order.
  const std::vector<Column>& columns() const { return columns_; }
  // The written header row.
  std::vector<std::string_view> headerCells() const;
  // What is worth the user's knowing: an input the log lacks that every
  // row takes from the window's start text.
  const std::vector<std::string>& notes() const { return notes_; }

  // The cell of the header that a name reads as (as an input's column), or nothing.
  std::optional<std::size_t> headerCell(std::string_view name) const;
  // The log's own header, trailing empty cells left out.
  const std::vector<std::string>& header() const { return header_; }
  // The log's cell an input or the option pair reads (by the tool's name
  // for it), or nothing when it takes a text for every row.
  std::optional<std::size_t> cellOf(std::string_view column) const;
  // The text every row takes for an input or the option pair without a
  // cell (empty for one missing).
  std::string_view fixedOf(std::string_view column) const;
  const tools::Tool& tool() const { return tool_; }

  // A record through the tool's calculate handler, with the cells exactly
  // as written (a cell of blanks is a bad entry, as in the window; a cell
  // the record lacks is an empty field).
  RowResult compute(std::span<const std::string> record, const calc::NumberLocale& locale) const;

  // The written row of a record and its result: the cells as columns()
  // gives them, then those past the header's.
  std::vector<std::string_view> rowCells(std::span<const std::string> record, const RowResult& result) const;
  // One of those cells, by its place among columns().
  std::string_view writtenCell(std::span<const std::string> record, const RowResult& result, std::size_t column) const;

 private:
  // An input box or the option pair, and where its text comes from.
  struct Field {
    std::string_view column;          // the tool's name for it
    std::vector<std::string> names;   // the header names it reads as, as matched
    std::optional<std::size_t> cell;  // its cell in the log
    std::string fixed;                // otherwise its text for every row
    std::string origin;               // how a message names it
    const tools::Box* box = nullptr;  // the input box, none for the option pair
    bool missing = false;             // no cell, no text given, none to start with
  };

  void mapFields(const MappingSettings& settings);
  void mapField(Field& field, std::optional<std::string_view> start, const MappingSettings& settings);
  std::string_view textOf(const Field& field, std::span<const std::string> record) const;

  const tools::Tool& tool_;
  std::vector<std::string> header_;
  std::size_t headerWidth_ = 0;  // with the trailing empty cells
  std::vector<Field> fields_;    // the tool's inputs in order, then its option pair
  std::vector<std::optional<std::size_t>> resultCells_;
  std::optional<std::size_t> messageCell_;
  std::vector<Column> columns_;
  std::vector<std::string> notes_;
};

// A header name as it is matched: lower case, without a unit in brackets
// at its end, '.', '\'' and surrounding blanks, with each run of '-', '_'
// and blanks between words as one '-'.
std::string matchingName(std::string_view name);

// A cell as a message names it: without the blanks and tabs around it.
std::string trimmed(std::string_view text);

// The message for a quote that opens a cell and is never closed: its run
// (0 for the header) and the header's name for its column, or its number.
std::string unclosedQuoteMessage(std::size_t run, std::size_t cell, std::span<const std::string> header);

}  // namespace milvane::runlog
