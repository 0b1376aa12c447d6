#pragma once
// One description of each tool, read by every front end: its input and
// result boxes (the box in the window, the command line's option and CSV
// column, the caption of the label that names it, what it holds with its
// unit, the text it starts with), the option button pair it reads, its
// required-field message, and its calculate handler at the level of texts.
//
// The window definitions take their box names, captions and roles from
// here; the command line takes its options, columns and --help. A box is
// always found by its name, never by its place in a table.
//
// The calculate handler follows the same pattern for every tool, in this
// order: the required-field check over the inputs (a field is empty only
// when it has no characters at all; a blank is text), the readings, the
// arithmetic, the text forms. Any run-time error ends the run with the
// bad-entry message; results produced before it stay produced, which
// happens only in the displacement's inch branch (cubic inches written,
// then the cc value overflows).

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/number.h"

namespace milvane::tools {

inline constexpr std::string_view kBadEntry = "Bad entry, recheck entries";

// The text a window's Load handler puts into an input box: none, or a
// constant in one of the two text forms, in the user's notation.
struct StartText {
  enum class Form { None, Whole, Single };
  Form form = Form::None;
  double value = 0;
};
constexpr StartText wholeStart(double value) { return {StartText::Form::Whole, value}; }
constexpr StartText singleStart(double value) { return {StartText::Form::Single, value}; }

// An input or a result box.
struct Box {
  std::string_view name;     // the text box in the window
  std::string_view column;   // the command line's long option (inputs) and CSV column
  std::string_view caption;  // the caption of the label that names the box in the window
  std::string_view role;     // what the box holds: the tooltip, and the option's help
  std::string_view unit;     // its unit, empty for a ratio or a count
  StartText start{};
  // Other names a log's header gives the box's column, besides its column
  // name and its label's caption: "vehicle weight, vehicle wt".
  std::string_view otherNames{};
};

// A list of other names, one by one.
std::vector<std::string_view> namesIn(std::string_view otherNames);

// A box's caption on one line, runs of blanks taken as one ("Average
// HP" for the label that spreads over two lines in the window).
std::string captionOnOneLine(const Box& box);

// The pair of option buttons a tool reads: only the first is read; its
// other half is selected when it is not.
struct OptionPair {
  std::string_view name;          // the option button the calculation reads
  std::string_view otherButton;   // its other half, selected when the first is not
  std::string_view column;        // the command line's option and CSV column
  std::string_view selectedWord;  // the word for it selected (as when the window opens)
  std::string_view otherWord;     // the word for its other half selected
  std::string_view otherNames{};  // as a box's
};

class Tool;

// What a calculate handler has to go on: the field text of each input box,
// set by the box or by its column name, and whether the option button it
// reads is selected. A box not set holds what a window where nothing was
// typed holds: its start text, or nothing. The texts are not copied; they
// must outlast the calculation.
class Entries {
 public:
  explicit Entries(const Tool& tool);

  // The field text of one of the tool's input boxes.
  Entries& set(const Box& input, std::string_view text);
  // The same by the box's column name ("et").
  Entries& set(std::string_view column, std::string_view text);
  // Whether the option button is selected, as it is when the window opens.
  Entries& selectOption(bool selected) {
    optionSelected_ = selected;
    return *this;
  }

  const Tool& tool() const { return *tool_; }
  bool optionSelected() const { return optionSelected_; }
  // The text set for an input box, or nothing when it was not set.
  std::optional<std::string_view> textOf(const Box& input) const;

 private:
  friend class Tool;
  const Tool* tool_;
  std::vector<std::optional<std::string_view>> texts_;  // one for each input, in the tool's order
  bool optionSelected_ = true;
};

// A result's value in the precision its rule gives it: a whole number or a
// single (no rule writes a double).
using Value = std::variant<calc::Whole, float>;
// The same value as a double, exactly.
double asDouble(const Value& value);

struct Outcome {
  enum class Message { None, RequiredField, BadEntry };

  // A result as the handler computed it, and the text formed from it.
  struct Write {
    const Box* box;
    Value value;
    std::string text;
  };
  std::vector<Write> writes;  // in write order

  Message message = Message::None;
  std::string_view messageText;  // the tool's required-field message or kBadEntry
  // The input the message is about: the first empty field, or the field
  // whose text did not read as a number. Null when a step of the arithmetic
  // failed.
  const Box* field = nullptr;

  // The dyno's count-up runs from 1 to this before the writes (0 or a
  // negative average: none). It is the window's animation, not a result.
  calc::Whole countUpTo = 0;

  // The text written into a result box, or nullptr when it was not written.
  const std::string* textOf(const Box& box) const;
  // The value behind it, or nullptr.
  const Value* valueOf(const Box& box) const;
};

// Reads a tool's field texts by box, noting which one is being read so
// that a text that is no number can be named.
class Readings {
 public:
  Readings(const Entries& entries, const calc::NumberLocale& locale, Outcome& out)
      : entries_(entries), locale_(locale), out_(out) {}
  float single(const Box& box);
  double dbl(const Box& box);
  bool optionSelected() const { return entries_.optionSelected(); }

 private:
  std::string_view textOf(const Box& box);
  const Entries& entries_;
  const calc::NumberLocale& locale_;
  Outcome& out_;
  std::string start_;  // the start text of a box not set, while it is read
};

// Forms result texts in the user's notation and records each write.
class Writes {
 public:
  Writes(const calc::NumberLocale& locale, Outcome& out) : locale_(locale), out_(out) {}
  void whole(const Box& box, calc::Whole value) { out_.writes.push_back({&box, value, calc::wholeText(value, locale_)}); }
  void single(const Box& box, float value) { out_.writes.push_back({&box, value, calc::singleText(value, locale_)}); }

 private:
  const calc::NumberLocale& locale_;
  Outcome& out_;
};

// A tool's calculation between the required-field check and the writes:
// reads, computes and writes; a run-time error may leave it at any step.
using Compute = void (*)(Readings& read, Writes& write, Outcome& out);

// What describes a tool, apart from its handler.
struct ToolDescription {
  std::string_view window;   // the tool window
  std::string_view command;  // the command line's subcommand
  std::string_view summary;  // what it gives, for --help
  // The required-field list: the input boxes in the order they are checked,
  // and the message for an empty one.
  std::span<const Box> inputs;
  std::string_view requiredMessage;
  std::optional<OptionPair> option;  // none for the converters
  std::span<const Box> results;      // in the order of the window's layout
  // Whether a log of the tool's runs can be drawn as a season: the
  // horsepower estimates run by run (charts/season_chart.h).
  bool seasonChart = false;
};

class Tool : public ToolDescription {
 public:
  constexpr Tool(const ToolDescription& description, Compute compute)
      : ToolDescription(description), compute_(compute) {}

  // The calculate handler: required-field check and bad-entry trap around
  // the tool's own steps. Writes nothing anywhere; the outcome says what
  // the window would write and show.
  Outcome calculate(const Entries& entries, const calc::NumberLocale& locale) const;

  // The text the window starts an input box with, in the user's notation,
  // or nothing when it starts empty.
  static std::optional<std::string> startText(const Box& box, const calc::NumberLocale& locale);

  // The input box of that column name, or nullptr.
  const Box* inputByColumn(std::string_view column) const;

 private:
  friend class Entries;
  // The place of an input box in inputs; std::logic_error when it is none.
  std::size_t indexOf(const Box& input) const;

  Compute compute_;  // reached only through calculate, which holds the trap
};

// The five tools, in the project's order.
std::span<const Tool* const> all();
const Tool* findTool(std::string_view command);

}  // namespace milvane::tools
