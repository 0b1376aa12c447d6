#pragma once
// The shared number rules: reading a field text as a number, the checked
// arithmetic every calculation uses, whole-number rounding and the two text
// forms in which results are written.
//
// Number reading accepts exactly this grammar and nothing else:
//
//   text     = blanks sign? mantissa exponent? blanks
//   blanks   = zero or more spaces or tabs
//   sign     = "-" | "+" | the locale's own minus or plus sign
//   mantissa = digits (decimal digits?)? | decimal digits
//   decimal  = the locale's decimal separator
//   exponent = ("E" | "e") ("-" | "+")? digits
//   digits   = one or more of 0-9
//
// Anything else is not a number: group separators, the decimal mark of
// another locale, currency signs, parentheses, hexadecimal, "inf" and "nan"
// are refused rather than guessed at. The decimal text is rounded once,
// correctly (to nearest, ties to even), straight to the target precision; a
// single-precision reading never passes through a double. A number whose
// magnitude is beyond the largest finite value of the target precision is an
// overflow; one too small to represent becomes zero.
//
// The locale is always passed in: nothing here reads a global locale, so the
// rules behave the same in every process and every test.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "single-precision steps must be evaluated in single precision (FLT_EVAL_METHOD 0)"
#endif

namespace milvane::calc {

// The separators and signs of the user's locale, as UTF-8 text.
struct NumberLocale {
  std::string decimal = ".";
  std::string minus = "-";
  std::string plus = "+";
};

// A failed step of a calculation. Its kind is for tests and diagnostics; the
// user only ever sees the one bad-entry message.
class RuntimeError : public std::runtime_error {
 public:
  enum class Kind { NotANumber, Overflow, DivisionByZero };
  RuntimeError(Kind kind, const char* what) : std::runtime_error(what), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// Reads a field text as a single-precision value; RuntimeError when it is
// not a number or overflows.
float readSingle(std::string_view text, const NumberLocale& locale);
// The same grammar, read into a double-precision value.
double readDouble(std::string_view text, const NumberLocale& locale);

// A whole number: a signed 16-bit integer.
using Whole = std::int16_t;

// Rounds to the nearest whole number, halves to the even one
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2); RuntimeError (overflow) when the rounded
// value lies outside -32768..32767. A float widens to double exactly, so one
// function serves both precisions.
Whole roundWhole(double value);

// The sum of two whole numbers; RuntimeError when it leaves -32768..32767.
Whole addWhole(Whole a, Whole b);

// Whole-number text: the decimal digits with a leading minus sign for a
// negative value; no blank, plus sign, group separator or leading zero.
std::string wholeText(Whole value, const NumberLocale& locale);

// Single-precision text: at most seven significant digits, written as C's
// "%.7G" writes them (trailing zeros and a bare separator dropped; exponent
// form "1E+07", "1.234568E+07", "1E-05" when the decimal exponent is below -4
// or at least 7), with the locale's decimal separator and minus sign. A
// negative zero is written as "0".
std::string singleText(float value, const NumberLocale& locale);

// Checked arithmetic. Every operation of a calculation goes through these so
// that no infinity or not-a-number can leave a step: a division by zero
// (0 / 0 included) and a result beyond the largest finite value of its
// precision are run-time errors. The operand type is the precision of the
// operation; a single-precision step is done in float, never widened.
//
// They are inline, and called for every step of every run: the throw is
// kept out of line so that what is inlined is only the test.
[[noreturn]] void throwOverflow();
template <typename T>
T finite(T value) {
  if (!std::isfinite(value)) [[unlikely]] throwOverflow();
  return value;
}
template <typename T>
T add(T a, T b) { return finite<T>(a + b); }
template <typename T>
T sub(T a, T b) { return finite<T>(a - b); }
template <typename T>
T mul(T a, T b) { return finite<T>(a * b); }
[[noreturn]] void throwDivisionByZero();
template <typename T>
T div(T a, T b) {
  if (b == 0) [[unlikely]] throwDivisionByZero();
  return finite<T>(a / b);
}

// Stores a double-precision value into a single-precision variable, rounded
// to nearest; RuntimeError when it overflows single precision.
inline float toSingle(double value) {
  finite(value);
  return finite(static_cast<float>(value));
}

}  // namespace milvane::calc
