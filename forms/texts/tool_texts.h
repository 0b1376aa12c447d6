#pragma once
// The calculate handlers of the five tools at the level of texts: the
// field texts of a tool's input boxes and the state of the option it reads
// go in; the result texts come out in the order the window writes them,
// with the one message the window would show. Both front ends run this one
// place: the windows read their boxes, call it and write what it gives
// (the dyno's count-up in between); the command line feeds it option values
// and CSV cells.
//
// The pattern is the same for every tool, in this order: the required-field
// check over the inputs (a field is empty only when it has no characters at
// all; a blank is text), the readings, the arithmetic, the text forms. Any
// run-time error ends the run with the bad-entry message; results produced
// before it stay produced, which happens only in the displacement's inch
// branch (cubic inches written, then the cc value overflows).

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/number.h"

namespace milvane::forms {

inline constexpr std::string_view kBadEntry = "Bad entry, recheck entries";

struct Outcome {
  enum class Message { None, RequiredField, BadEntry };

  struct Write {
    std::string_view box;
    std::size_t result = 0;  // the box's place in the tool's results
    std::string text;
  };

  // The result texts, in write order; only the first writeCount are set.
  std::array<Write, 4> writes{};
  std::size_t writeCount = 0;

  Message message = Message::None;
  std::string_view messageText;  // the tool's required-field message or kBadEntry
  // The input the message is about: the first empty field, or the field
  // whose text did not read as a number. Empty when a step of the
  // arithmetic failed.
  std::optional<std::size_t> field;

  // The dyno's count-up runs from 1 to this before the writes (0 or a
  // negative average: none). It is the window's animation, not a result.
  calc::Whole countUpTo = 0;

  std::span<const Write> written() const { return {writes.data(), writeCount}; }
  // The text written into a result box, or nullptr when it was not written.
  const std::string* textOf(std::string_view box) const;
};

struct ToolTexts {
  std::string_view window;
  // The required-field list: the input boxes in the order they are checked
  // and read, and the message for an empty one.
  std::span<const std::string_view> inputs;
  std::string_view requiredMessage;
  // The option button the calculation reads (Front Wheel, Millimetres), or
  // empty for the converters, which have none.
  std::string_view option;
  // The result boxes, in the order of the window's layout.
  std::span<const std::string_view> results;

  // texts holds one text per input, in the order of inputs; firstOption is
  // whether the option button above is selected.
  Outcome calculate(std::span<const std::string_view> texts, bool firstOption,
                    const calc::NumberLocale& locale) const;

  // The text the window's Load handler puts into an input box, in the
  // user's notation, or nothing when the box starts empty.
  std::optional<std::string> startText(std::string_view box, const calc::NumberLocale& locale) const;

  void (*compute)(std::span<const std::string_view> texts, bool firstOption,
                  const calc::NumberLocale& locale, Outcome& out);
  std::optional<std::string> (*start)(std::string_view box, const calc::NumberLocale& locale);
};

extern const ToolTexts kDynoTexts;          // frmdyno
extern const ToolTexts kRpmToMphTexts;      // frmtrans
extern const ToolTexts kMphToRpmTexts;      // frmtrn2
extern const ToolTexts kDisplacementTexts;  // frmdisplace
extern const ToolTexts kCompressionTexts;   // frmcr

}  // namespace milvane::forms
