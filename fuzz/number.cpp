// Number reading and the text forms, fed with arbitrary field texts.
// First byte: the locale (even: C, odd: de_DE); the rest: the field text.
// Every text either reads as a finite number or is a run-time error; whole-
// number text reads back to the same whole number; single-precision text
// reads back within its seven significant digits.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "calc/number.h"

using namespace milvane::calc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const NumberLocale locale = (data[0] & 1) ? NumberLocale{",", "-", "+"} : NumberLocale{};
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  try {
    const float single = readSingle(text, locale);
    if (!std::isfinite(single)) std::abort();
    const float back = readSingle(singleText(single, locale), locale);
    if (std::fabs(static_cast<double>(back) - single) > 6e-7 * std::fabs(static_cast<double>(single)))
      std::abort();
    try {
      const Whole whole = roundWhole(single);
      if (readSingle(wholeText(whole, locale), locale) != whole) std::abort();
    } catch (const RuntimeError&) {
      if (std::fabs(single) < 32767.5f) std::abort();  // only out-of-range fails
    }
  } catch (const RuntimeError&) {
  }
  try {
    if (!std::isfinite(readDouble(text, locale))) std::abort();
  } catch (const RuntimeError&) {
  }
  return 0;
}
