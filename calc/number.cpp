#include "calc/number.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace milvane::calc {
namespace {

[[noreturn]] void notANumber() {
  throw RuntimeError(RuntimeError::Kind::NotANumber, "not a number");
}
[[noreturn]] void overflow() { throw RuntimeError(RuntimeError::Kind::Overflow, "overflow"); }

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kDigits = "0123456789";

// Takes a token (a sign or the decimal separator) off the front of text.
bool take(std::string_view& text, std::string_view token) {
  if (token.empty() || !text.starts_with(token)) return false;
  text.remove_prefix(token.size());
  return true;
}

// Takes the leading decimal digits, possibly none, off the front of text.
std::string_view takeDigits(std::string_view& text) {
  const std::string_view digits =
      text.substr(0, std::min(text.find_first_not_of(kDigits), text.size()));
  text.remove_prefix(digits.size());
  return digits;
}

// A number checked against the grammar, its parts left in the caller's text.
struct Scanned {
  bool negative = false;
  std::string_view whole;     // the digits before the separator
  std::string_view fraction;  // the digits after it
  long long exponent = 0;     // saturated far beyond any finite value
};

Scanned scan(std::string_view text, const NumberLocale& locale) {
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  text.remove_suffix(text.size() - (text.find_last_not_of(kBlanks) + 1));

  Scanned s;
  if (take(text, "-") || take(text, locale.minus)) {
    s.negative = true;
  } else if (!take(text, "+")) {
    take(text, locale.plus);
  }
  s.whole = takeDigits(text);
  if (take(text, locale.decimal)) s.fraction = takeDigits(text);
  if (s.whole.empty() && s.fraction.empty()) notANumber();

  if (take(text, "E") || take(text, "e")) {
    const bool negativeExponent = take(text, "-");
    if (!negativeExponent) take(text, "+");
    const std::string_view digits = takeDigits(text);
    if (digits.empty()) notANumber();
    for (const char c : digits) {
      // Saturate: an exponent this large is an overflow or underflow anyway.
      if (s.exponent < 1'000'000'000) s.exponent = s.exponent * 10 + (c - '0');
    }
    if (negativeExponent) s.exponent = -s.exponent;
  }
  if (!text.empty()) notANumber();
  return s;
}

// Checks the text against the grammar, rewrites it in the neutral form that
// std::from_chars reads ("-12.5e3") and lets that round it once, correctly,
// to T.
template <typename T>
T read(std::string_view text, const NumberLocale& locale) {
  const Scanned s = scan(text, locale);
  std::string neutral;
  if (s.negative) neutral += '-';
  neutral.append(s.whole.empty() ? "0" : s.whole);
  if (!s.fraction.empty()) {
    neutral += '.';
    neutral.append(s.fraction);
  }
  neutral += 'e';
  neutral += std::to_string(s.exponent);

  T value{};
  const char* last = neutral.data() + neutral.size();
  const auto [end, ec] = std::from_chars(neutral.data(), last, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // The text is a number, but T cannot hold it: too large is an
    // overflow, too small becomes zero of its sign. Every number of 1 or
    // more has a leading significant digit of decimal exponent 0 or more.
    long long order = -1;
    if (const std::size_t lead = s.whole.find_first_not_of('0'); lead != std::string_view::npos) {
      order = static_cast<long long>(s.whole.size() - lead) - 1 + s.exponent;
    } else if (const std::size_t lead = s.fraction.find_first_not_of('0');
               lead != std::string_view::npos) {
      order = -static_cast<long long>(lead) - 1 + s.exponent;
    }
    if (order >= 0) overflow();
    return s.negative ? -T(0) : T(0);
  }
  if (ec != std::errc{} || end != last) notANumber();
  return finite<T>(value);
}

}  // namespace

float readSingle(std::string_view text, const NumberLocale& locale) {
  return read<float>(text, locale);
}

double readDouble(std::string_view text, const NumberLocale& locale) {
  return read<double>(text, locale);
}

Whole roundWhole(double value) {
  if (std::isnan(value)) notANumber();
  // nearbyint rounds in the current rounding mode: the default, to nearest
  // with ties to even, which nothing in this program changes.
  const double rounded = std::nearbyint(value);
  if (rounded < std::numeric_limits<Whole>::min() || rounded > std::numeric_limits<Whole>::max())
    overflow();
  return static_cast<Whole>(rounded);
}

Whole addWhole(Whole a, Whole b) {
  const int sum = int{a} + int{b};
  if (sum < std::numeric_limits<Whole>::min() || sum > std::numeric_limits<Whole>::max())
    overflow();
  return static_cast<Whole>(sum);
}

std::string wholeText(Whole value, const NumberLocale& locale) {
  const std::string digits = std::to_string(std::abs(int{value}));
  return value < 0 ? locale.minus + digits : digits;
}

std::string singleText(float value, const NumberLocale& locale) {
  if (value == 0) return "0";  // never a negative zero
  char buffer[32];
  // to_chars with chars_format::general and a precision writes what
  // printf's %.7g writes, but in no locale of its own.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                    std::chars_format::general, 7);
  // Into the locale's notation: its minus sign and decimal separator, and
  // a capital E.
  std::string text;
  for (const char* c = buffer; c != result.ptr; ++c) {
    if (*c == '-' && c == buffer) {
      text += locale.minus;
    } else if (*c == '.') {
      text += locale.decimal;
    } else if (*c == 'e') {
      text += 'E';
    } else {
      text += *c;
    }
  }
  return text;
}

void throwOverflow() { overflow(); }
void throwDivisionByZero() {
  throw RuntimeError(RuntimeError::Kind::DivisionByZero, "division by zero");
}

}  // namespace milvane::calc
