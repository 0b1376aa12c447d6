#include "calc/number.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace milvane::calc {
namespace {

[[noreturn]] void notANumber() {
  throw RuntimeError(RuntimeError::Kind::NotANumber, "not a number");
}
[[noreturn]] void overflow() { throw RuntimeError(RuntimeError::Kind::Overflow, "overflow"); }

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool consume(std::string_view& text, std::string_view token) {
  if (token.empty() || !text.starts_with(token)) return false;
  text.remove_prefix(token.size());
  return true;
}

std::string_view takeDigits(std::string_view& text) {
  std::size_t n = 0;
  while (n < text.size() && isDigit(text[n])) ++n;
  std::string_view digits = text.substr(0, n);
  text.remove_prefix(n);
  return digits;
}

// A number checked against the grammar and rewritten in the neutral form
// that std::from_chars reads ("-12.5e3"), with what is needed to tell an
// overflow from an underflow when the target precision cannot hold it.
struct Scanned {
  std::string neutral;
  bool negative = false;
  bool zero = true;     // every digit of the mantissa is 0
  long long order = 0;  // decimal exponent of the leading significant digit
};

Scanned scan(std::string_view text, const NumberLocale& locale) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);

  Scanned s;
  if (consume(text, "-") || consume(text, locale.minus)) {
    s.negative = true;
  } else if (!consume(text, "+")) {
    consume(text, locale.plus);
  }
  std::string_view whole = takeDigits(text);
  std::string_view fraction;
  if (consume(text, locale.decimal)) fraction = takeDigits(text);
  if (whole.empty() && fraction.empty()) notANumber();

  long long exponent = 0;
  if (!text.empty() && (text.front() == 'E' || text.front() == 'e')) {
    text.remove_prefix(1);
    bool negativeExponent = false;
    if (consume(text, "-")) {
      negativeExponent = true;
    } else {
      consume(text, "+");
    }
    std::string_view digits = takeDigits(text);
    if (digits.empty()) notANumber();
    for (char c : digits) {
      // Saturate: an exponent this large is an overflow or underflow anyway.
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (c - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (!text.empty()) notANumber();

  if (s.negative) s.neutral += '-';
  s.neutral.append(whole.empty() ? "0" : whole);
  if (!fraction.empty()) {
    s.neutral += '.';
    s.neutral.append(fraction);
  }
  s.neutral += 'e';
  s.neutral += std::to_string(exponent);

  std::size_t leading = whole.find_first_not_of('0');
  if (leading != std::string_view::npos) {
    s.zero = false;
    s.order = static_cast<long long>(whole.size() - leading) - 1 + exponent;
  } else if (std::size_t first = fraction.find_first_not_of('0');
             first != std::string_view::npos) {
    s.zero = false;
    s.order = -static_cast<long long>(first) - 1 + exponent;
  }
  return s;
}

template <typename T>
T read(std::string_view text, const NumberLocale& locale) {
  const Scanned s = scan(text, locale);
  T value{};
  const char* first = s.neutral.data();
  const char* last = first + s.neutral.size();
  const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // The text is a number, but the target precision cannot hold it:
    // too large is an overflow, too small rounds to zero.
    if (!s.zero && s.order >= 0) overflow();
    return s.negative ? -T(0) : T(0);
  }
  if (ec != std::errc{} || end != last) notANumber();
  return finite<T>(value);
}

void localise(std::string& text, const NumberLocale& locale) {
  std::string out;
  for (char c : text) {
    if (c == '.') {
      out += locale.decimal;
    } else if (c == '-' && out.empty()) {
      out += locale.minus;
    } else if (c == 'e') {
      out += 'E';
    } else {
      out += c;
    }
  }
  text = std::move(out);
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
  // nearbyint rounds half to even in the default rounding mode, which
  // nothing in this program changes.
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
  std::string text = std::to_string(value);
  localise(text, locale);
  return text;
}

std::string singleText(float value, const NumberLocale& locale) {
  if (value == 0) return "0";  // never a negative zero
  char buffer[32];
  // to_chars with chars_format::general and a precision writes what
  // printf's %.7g writes, but in no locale of its own.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                    std::chars_format::general, 7);
  std::string text(buffer, result.ptr);
  localise(text, locale);
  return text;
}

float toSingle(double value) {
  finite(value);
  return finite(static_cast<float>(value));
}

}  // namespace milvane::calc
