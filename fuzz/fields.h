#pragma once
// What every calculation target shares: the input format and the checks on
// what a calculate handler would write.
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
// message (an empty field) or the bad-entry message (a RuntimeError). Any
// other exception, a crash, undefined behaviour or a result that would show
// "inf", "nan" or text that does not read back is a finding.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calc/number.h"

namespace milvane::fuzz {

template <std::size_t N>
struct Fields {
  calc::NumberLocale locale;
  bool firstOption = true;  // Front Wheel, or Millimetres
  std::array<std::string_view, N> text{};

  // The required-field check: every field has some text, blanks included.
  bool filled() const {
    for (std::string_view t : text)
      if (t.empty()) return false;
    return true;
  }
  float single(std::size_t i) const { return calc::readSingle(text[i], locale); }
  double dbl(std::size_t i) const { return calc::readDouble(text[i], locale); }
};

template <std::size_t N>
bool split(const std::uint8_t* data, std::size_t size, Fields<N>& out) {
  if (size == 0) return false;
  if (data[0] & 1) out.locale = calc::NumberLocale{",", "-", "+"};
  out.firstOption = (data[0] & 2) == 0;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t end = i + 1 == N ? std::string_view::npos : rest.find('\n');
    out.text[i] = rest.substr(0, end);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return true;
}

// A whole-number result as written: its text reads back to the same number,
// in both precisions.
inline void requireWholeText(calc::Whole value, const calc::NumberLocale& locale) {
  const std::string text = calc::wholeText(value, locale);
  if (calc::readSingle(text, locale) != value) std::abort();
  if (calc::readDouble(text, locale) != value) std::abort();
}

// A single-precision result as written: finite, and its seven significant
// digits read back to within their rounding.
inline void requireSingleText(float value, const calc::NumberLocale& locale) {
  if (!std::isfinite(value)) std::abort();
  const float back = calc::readSingle(calc::singleText(value, locale), locale);
  if (std::fabs(static_cast<double>(back) - value) > 6e-7 * std::fabs(static_cast<double>(value)))
    std::abort();
}

}  // namespace milvane::fuzz
