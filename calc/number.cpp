#include "calc/number.h"

#include <charconv>
#include <limits>
#include <optional>
#include <span>
#include <system_error>

namespace milvane::calc {
namespace {

[[noreturn]] void notANumber() {
  throw RuntimeError(RuntimeError::Kind::NotANumber, "not a number");
}
[[noreturn]] void overflow() { throw RuntimeError(RuntimeError::Kind::Overflow, "overflow"); }

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Takes a token of the locale's (a sign or the separator) off the front of
// text. The first byte is compared inline: this runs several times for
// every field, and most fields start with a digit.
[[gnu::noinline]] bool consumeRest(std::string_view& text, std::string_view token) {
  if (!text.starts_with(token)) return false;
  text.remove_prefix(token.size());
  return true;
}
inline bool consume(std::string_view& text, std::string_view token) {
  if (token.empty() || text.empty() || text.front() != token.front()) return false;
  if (token.size() > 1) return consumeRest(text, token);
  text.remove_prefix(1);
  return true;
}
inline bool consume(std::string_view& text, char token) {
  if (text.empty() || text.front() != token) return false;
  text.remove_prefix(1);
  return true;
}

// The mantissa's significant digits (from the first non-zero one) as one
// integer while there are at most 19 of them, as they are taken.
struct Digits {
  std::uint64_t value = 0;
  int count = 0;  // significant digits taken; above 19 value is no longer kept

  void take(char c) {
    if (count == 0 && c == '0') return;
    if (++count <= 19) value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
};

std::string_view takeDigits(std::string_view& text, Digits& digits) {
  std::size_t n = 0;
  while (n < text.size() && isDigit(text[n])) digits.take(text[n++]);
  std::string_view taken = text.substr(0, n);
  text.remove_prefix(n);
  return taken;
}

// A number checked against the grammar, its parts left in the caller's text.
struct Scanned {
  bool negative = false;
  std::string_view whole;     // the digits before the separator
  std::string_view fraction;  // the digits after it
  long long exponent = 0;     // saturated far beyond any finite value
  Digits digits;
};

Scanned scan(std::string_view text, const NumberLocale& locale) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);

  Scanned s;
  if (consume(text, '-') || consume(text, locale.minus)) {
    s.negative = true;
  } else if (!consume(text, '+')) {
    consume(text, locale.plus);
  }
  s.whole = takeDigits(text, s.digits);
  if (consume(text, locale.decimal)) s.fraction = takeDigits(text, s.digits);
  if (s.whole.empty() && s.fraction.empty()) notANumber();

  if (!text.empty() && (text.front() == 'E' || text.front() == 'e')) {
    text.remove_prefix(1);
    bool negativeExponent = false;
    if (consume(text, '-')) {
      negativeExponent = true;
    } else {
      consume(text, '+');
    }
    std::size_t n = 0;
    long long exponent = 0;
    for (; n < text.size() && isDigit(text[n]); ++n) {
      // Saturate: an exponent this large is an overflow or underflow anyway.
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[n] - '0');
    }
    if (n == 0) notANumber();
    text.remove_prefix(n);
    s.exponent = negativeExponent ? -exponent : exponent;
  }
  if (!text.empty()) notANumber();
  return s;
}

// The powers of ten that are exact in single precision (5^10 < 2^24) and in
// double precision (5^22 < 2^53).
constexpr float kSinglePowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr double kDoublePowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

template <typename T>
struct Exact;
template <>
struct Exact<float> {
  static constexpr std::uint64_t kLargestDigits = std::uint64_t{1} << 24;
  static constexpr std::span<const float> kPowers = kSinglePowers;
};
template <>
struct Exact<double> {
  static constexpr std::uint64_t kLargestDigits = std::uint64_t{1} << 53;
  static constexpr std::span<const double> kPowers = kDoublePowers;
};

// The correctly rounded value when the significant digits and the power of
// ten that scales them are both exact in T: then one multiplication or
// division, itself correctly rounded to nearest, gives it, and no overflow
// or underflow is possible. Nothing when the text is beyond that.
template <typename T>
std::optional<T> exactValue(const Scanned& s) {
  if (s.digits.count > 19) return std::nullopt;
  std::uint64_t digits = s.digits.value;
  // value = digits * 10^power; trailing zeros move into the power.
  long long power = s.exponent - static_cast<long long>(s.fraction.size());
  if (digits == 0) {
    power = s.exponent;
  } else {
    while (digits % 10 == 0) {
      digits /= 10;
      ++power;
    }
  }
  if (digits > Exact<T>::kLargestDigits) return std::nullopt;
  const long long largestPower = static_cast<long long>(Exact<T>::kPowers.size()) - 1;
  if (power > largestPower || power < -largestPower) return std::nullopt;
  const T value = static_cast<T>(digits);
  if (power >= 0) return value * Exact<T>::kPowers[static_cast<std::size_t>(power)];
  return value / Exact<T>::kPowers[static_cast<std::size_t>(-power)];
}

// Any other number: rewritten in the neutral form that std::from_chars
// reads ("-12.5e3") and rounded by it.
template <typename T>
T readNeutral(const Scanned& s) {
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
  const char* first = neutral.data();
  const char* last = first + neutral.size();
  const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // The text is a number, but the target precision cannot hold it:
    // too large is an overflow, too small rounds to zero. The order is the
    // decimal exponent of the leading significant digit.
    bool zero = true;
    long long order = 0;
    if (std::size_t leading = s.whole.find_first_not_of('0'); leading != std::string_view::npos) {
      zero = false;
      order = static_cast<long long>(s.whole.size() - leading) - 1 + s.exponent;
    } else if (std::size_t first = s.fraction.find_first_not_of('0'); first != std::string_view::npos) {
      zero = false;
      order = -static_cast<long long>(first) - 1 + s.exponent;
    }
    if (!zero && order >= 0) overflow();
    return s.negative ? -T(0) : T(0);
  }
  if (ec != std::errc{} || end != last) notANumber();
  return finite<T>(value);
}

// The common field, read in one loop: digits with at most one separator
// of one byte ("29.92", "3800"), no blank, sign or exponent, short enough
// for its digits to fit 64 bits and exact in T together with the power of
// ten. The same value as the full reading; nothing when the text is not
// such a field or a locale's sign could start it.
template <typename T>
std::optional<T> readPlain(std::string_view text, const NumberLocale& locale) {
  if (text.empty() || text.size() > 19 || locale.decimal.size() != 1) return std::nullopt;
  const char separator = locale.decimal.front();
  if (isDigit(separator) || isBlank(separator)) return std::nullopt;
  if (text.front() == '-' || text.front() == '+') return std::nullopt;
  if (!locale.minus.empty() && locale.minus.front() == text.front()) return std::nullopt;
  if (!locale.plus.empty() && locale.plus.front() == text.front()) return std::nullopt;
  std::uint64_t digits = 0;
  std::size_t fraction = 0;
  bool separated = false;
  for (char c : text) {
    if (isDigit(c)) {
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      fraction += separated;
    } else if (c == separator && !separated) {
      separated = true;
    } else {
      return std::nullopt;
    }
  }
  if (text.size() == 1 && separated) return std::nullopt;  // a separator alone is no number
  if (digits > Exact<T>::kLargestDigits || fraction >= Exact<T>::kPowers.size()) return std::nullopt;
  return static_cast<T>(digits) / Exact<T>::kPowers[fraction];
}

template <typename T>
T read(std::string_view text, const NumberLocale& locale) {
  if (const std::optional<T> value = readPlain<T>(text, locale)) return *value;
  const Scanned s = scan(text, locale);
  if (const std::optional<T> value = exactValue<T>(s)) return s.negative ? -*value : *value;
  return readNeutral<T>(s);
}

// A number text in C's notation ("-1.5e+07") in the locale's: its decimal
// separator and minus sign, and a capital E.
std::string localise(char* first, char* last, const NumberLocale& locale) {
  const std::string_view text(first, static_cast<std::size_t>(last - first));
  if (locale.decimal.size() == 1 && locale.decimal.front() == '.' && locale.minus.size() == 1 &&
      locale.minus.front() == '-') {
    for (char* c = first; c != last; ++c)
      if (*c == 'e') *c = 'E';
    return std::string(text);
  }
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
  return out;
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
  // From 2^52 on every double is whole, and far outside the range.
  if (!(std::fabs(value) < 0x1p52)) overflow();
  // Below 2^52, adding 2^52 leaves no fraction bits: the sum is rounded to
  // a whole number, to nearest with ties to even (2^52 is even) in the
  // default rounding mode, which nothing in this program changes; taking
  // 2^52 away again is exact. The same as nearbyint, without a call.
  const double magnitude = (std::fabs(value) + 0x1p52) - 0x1p52;
  const double rounded = std::signbit(value) ? -magnitude : magnitude;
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
  char buffer[8];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return localise(buffer, result.ptr, locale);
}

std::string singleText(float value, const NumberLocale& locale) {
  if (value == 0) return "0";  // never a negative zero
  char buffer[32];
  // to_chars with chars_format::general and a precision writes what
  // printf's %.7g writes, but in no locale of its own.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                    std::chars_format::general, 7);
  return localise(buffer, result.ptr, locale);
}

void throwOverflow() { overflow(); }
void throwDivisionByZero() {
  throw RuntimeError(RuntimeError::Kind::DivisionByZero, "division by zero");
}

}  // namespace milvane::calc
