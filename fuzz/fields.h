#pragma once
// What every calculation target shares: the input format, the run of a
// tool's own calculate handler on it, and the checks on what the handler
// would write.
//
// Input: the first byte chooses the locale (bit 0: C, or de_DE with its
// decimal comma) and the tool's option (bit 1: clear for the option selected
// when the window opens, Front Wheel or Millimetres; set for the other one).
// The rest is split on '\n' into the tool's field texts in the order of its
// required-field list; missing fields are empty, and the last field keeps
// any further lines as part of its text. A seed file is therefore readable:
// "0" then one field per line.
//
// A handler ends in one of three ways: its results, the required-field
// message (an empty field, nothing written) or the bad-entry message (a
// step that failed). Any other exception, a crash, undefined behaviour or a
// result that would show "inf", "nan" or text that does not read back is a
// finding.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "calc/number.h"
#include "tools/tool.h"

namespace milvane::fuzz {

// A whole-number result as written: its text reads back to the same number,
// in both precisions.
inline void requireWholeText(calc::Whole value, const std::string& text, const calc::NumberLocale& locale) {
  if (text != calc::wholeText(value, locale)) std::abort();
  if (calc::readSingle(text, locale) != value) std::abort();
  if (calc::readDouble(text, locale) != value) std::abort();
}

// A single-precision result as written: finite, and its seven significant
// digits read back to within their rounding.
inline void requireSingleText(float value, const std::string& text, const calc::NumberLocale& locale) {
  if (!std::isfinite(value)) std::abort();
  if (text != calc::singleText(value, locale)) std::abort();
  const float back = calc::readSingle(text, locale);
  if (std::fabs(static_cast<double>(back) - value) > 6e-7 * std::fabs(static_cast<double>(value)))
    std::abort();
}

// The tool's calculate handler on the input's texts, checked for what every
// handler promises: only its two messages, nothing written for an empty
// field, every result written without a message, and each written text the
// text form of its value that reads back.
inline tools::Outcome calculate(const tools::Tool& tool, const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  calc::NumberLocale locale;
  if (data[0] & 1) locale = calc::NumberLocale{",", "-", "+"};
  tools::Entries entries(tool);
  entries.selectOption((data[0] & 2) == 0);
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  for (std::size_t i = 0; i < tool.inputs.size(); ++i) {
    const bool last = i + 1 == tool.inputs.size();
    const std::size_t end = last ? std::string_view::npos : rest.find('\n');
    entries.set(tool.inputs[i], rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }

  const tools::Outcome out = tool.calculate(entries, locale);
  switch (out.message) {
    case tools::Outcome::Message::None:
      if (out.writes.size() != tool.results.size()) std::abort();
      break;
    case tools::Outcome::Message::RequiredField:
      if (out.messageText != tool.requiredMessage || !out.writes.empty() || out.field == nullptr ||
          !entries.textOf(*out.field)->empty())
        std::abort();
      break;
    case tools::Outcome::Message::BadEntry:
      if (out.messageText != tools::kBadEntry || out.countUpTo != 0) std::abort();
      break;
  }
  for (const tools::Outcome::Write& w : out.writes) {
    if (const auto* whole = std::get_if<calc::Whole>(&w.value))
      requireWholeText(*whole, w.text, locale);
    else
      requireSingleText(std::get<float>(w.value), w.text, locale);
  }
  return out;
}

}  // namespace milvane::fuzz
