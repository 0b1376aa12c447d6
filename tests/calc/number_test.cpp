/*
 * Tests the number layer that the calculations rest on: reading field text as single or double
 * precision under a locale's decimal mark and minus sign, rounding to 16-bit whole numbers with
 * halves going to even, writing singles as seven-digit text, and checked arithmetic that raises a
 * RuntimeError instead of passing on infinity or not-a-number. Most groups are tables, with one
 * parameterized test run on each row and named after that row. Three locales, looked up by name,
 * stand for the C, German and Swedish conventions.
 */
#include "calc/number.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace milvane::calc {
namespace {

using Kind = RuntimeError::Kind;

const NumberLocale kC{".", "-", "+"};
const NumberLocale kGerman{",", "-", "+"};
// A minus sign of its own, U+2212, three bytes in UTF-8.
const NumberLocale kSwedish{",", "\xE2\x88\x92", "+"};

// Any name other than de_DE and sv_SE gives the C locale, including "C" itself, so a misspelt
// locale in a row is quietly tested as C.
const NumberLocale& localeNamed(std::string_view name) {
  if (name == "de_DE") return kGerman;
  if (name == "sv_SE") return kSwedish;
  return kC;
}

// ---- Number reading: each row a field text, the locale, and the single and
// double values it reads as (nullopt: a run-time error).
struct ReadCase {
  const char* name;
  const char* locale;
  const char* text;
  std::optional<float> single;
  std::optional<double> dbl;
};

// This value is both the largest text that still reads as a single and the operand that the
// overflow checks further down push past the limit.
constexpr float kMaxSingle = std::numeric_limits<float>::max();

// The two readers fail independently: "1e39" overflows a single but fits a double. A value too
// small for either precision reads as zero with its sign kept, not as an error. Refused texts show
// that only the locale's own decimal mark is accepted, with no group separators.
const ReadCase kReadCases[] = {
    {"plain_whole", "C", "12", 12.0f, 12.0},
    {"blanks_around", "C", "  12  ", 12.0f, 12.0},
    {"tab_before", "C", "\t7", 7.0f, 7.0},
    {"minus_five", "C", "-5", -5.0f, -5.0},
    {"plus_sign", "C", "+2.5", 2.5f, 2.5},
    {"decimal_C", "C", "29.92", 29.92f, 29.92},
    {"decimal_de", "de_DE", "29,92", 29.92f, 29.92},
    {"leading_separator", "C", ".5", 0.5f, 0.5},
    {"trailing_separator", "C", "5.", 5.0f, 5.0},
    {"exponent", "C", "1.5E3", 1500.0f, 1500.0},
    {"exponent_lower_negative", "C", "25e-1", 2.5f, 2.5},
    {"exponent_de", "de_DE", "2,5E+2", 250.0f, 250.0},
    {"own_minus_sv", "sv_SE", "\xE2\x88\x92" "5,5", -5.5f, -5.5},
    {"ascii_minus_sv", "sv_SE", "-5,5", -5.5f, -5.5},
    // Just below the tie between 1 + 2^-23 and 1 + 2^-22: read straight to
    // single it goes down; through a double it would land on the tie and
    // then round to even, upward.
    {"single_not_via_double", "C", "1.00000017881393432617187499", 1.00000011920928955078125f,
     1.000000178813934326171875},
    {"largest_single", "C", "3.4028234e38", kMaxSingle, 3.4028234e38},
    {"beyond_single_within_double", "C", "1e39", std::nullopt, 1e39},
    {"beyond_double", "C", "1e309", std::nullopt, std::nullopt},
    {"too_small_is_zero", "C", "1e-50", 0.0f, 1e-50},
    {"too_small_keeps_its_sign", "C", "-1e-50", -0.0f, -1e-50},
    {"too_small_for_double", "C", "1e-400", 0.0f, 0.0},
    {"huge_exponent_digits", "C", "1e99999999999999999999", std::nullopt, std::nullopt},
    {"zero_with_huge_exponent", "C", "0e99999", 0.0f, 0.0},
    // Not numbers.
    {"empty", "C", "", std::nullopt, std::nullopt},
    {"single_blank", "C", " ", std::nullopt, std::nullopt},
    {"letters", "C", "abc", std::nullopt, std::nullopt},
    {"two_numbers", "C", "1 2", std::nullopt, std::nullopt},
    {"sign_only", "C", "-", std::nullopt, std::nullopt},
    {"separator_only", "C", ".", std::nullopt, std::nullopt},
    {"exponent_without_digits", "C", "1E", std::nullopt, std::nullopt},
    {"trailing_letter", "C", "12a", std::nullopt, std::nullopt},
    {"two_signs", "C", "--5", std::nullopt, std::nullopt},
    {"infinity_word", "C", "inf", std::nullopt, std::nullopt},
    {"nan_word", "C", "nan", std::nullopt, std::nullopt},
    {"hexadecimal", "C", "0x1A", std::nullopt, std::nullopt},
    // A text that could be misread is refused, never guessed at.
    {"group_separator_C", "C", "1,000", std::nullopt, std::nullopt},
    {"other_decimal_mark_de", "de_DE", "29.92", std::nullopt, std::nullopt},
    {"group_separator_de", "de_DE", "1.000,5", std::nullopt, std::nullopt},
    {"currency", "C", "$5", std::nullopt, std::nullopt},
    {"parentheses", "C", "(5)", std::nullopt, std::nullopt},
    {"sign_after", "C", "5-", std::nullopt, std::nullopt},
    {"part_of_own_minus_sv", "sv_SE", "\xE2\x88" "5", std::nullopt, std::nullopt},
    {"own_minus_in_exponent_sv", "sv_SE", "5E\xE2\x88\x92" "1", std::nullopt, std::nullopt},
};

class NumberReading : public testing::TestWithParam<ReadCase> {};

// Each row is checked in both precisions. The single is compared by bit pattern, so -0.0f is told
// apart from 0.0f (== treats them as equal), and the one-step rounding difference in the
// single_not_via_double row must match exactly.
TEST_P(NumberReading, ReadsOrFails) {
  const ReadCase& c = GetParam();
  const NumberLocale& locale = localeNamed(c.locale);
  if (c.single) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(readSingle(c.text, locale)),
              std::bit_cast<std::uint32_t>(*c.single));
  } else {
    EXPECT_THROW(readSingle(c.text, locale), RuntimeError);
  }
  if (c.dbl) {
    EXPECT_EQ(readDouble(c.text, locale), *c.dbl);
  } else {
    EXPECT_THROW(readDouble(c.text, locale), RuntimeError);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, NumberReading, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// EXPECT_THROW in the table checks only the exception type; this test pins the kind. Out-of-range
// text is Overflow, and text that is not a number at all is NotANumber.
TEST(NumberReading, ErrorKindsTellOverflowFromNotANumber) {
  try {
    readSingle("1e39", kC);
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.kind(), Kind::Overflow);
  }
  try {
    readSingle("x", kC);
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.kind(), Kind::NotANumber);
  }
}

// ---- Whole-number rounding: halves to even, the 16-bit range.
struct RoundCase {
  const char* name;
  double value;
  std::optional<int> whole;
};

// Halves go to the even neighbour for both signs. 32767.5 would go to 32768, one past the range,
// so it fails, while -32768.5 goes to the even -32768, which is inside the range. NaN and infinity
// both fail.
const RoundCase kRoundCases[] = {
    {"two_and_a_half", 2.5, 2},        {"three_and_a_half", 3.5, 4},
    {"minus_two_and_a_half", -2.5, -2}, {"one_half", 0.5, 0},
    {"minus_point_four", -0.4, 0},      {"just_above_half", 0.5000001, 1},
    {"top_of_range", 32767.4, 32767},   {"half_above_top", 32767.5, std::nullopt},
    {"bottom_half", -32768.5, -32768},  {"below_bottom", -32768.6, std::nullopt},
    {"nan", std::nan(""), std::nullopt},       {"infinity", INFINITY, std::nullopt},
};

class WholeRounding : public testing::TestWithParam<RoundCase> {};

TEST_P(WholeRounding, RoundsOrFails) {
  const RoundCase& c = GetParam();
  if (c.whole) {
    EXPECT_EQ(roundWhole(c.value), *c.whole);
  } else {
    EXPECT_THROW(roundWhole(c.value), RuntimeError);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, WholeRounding, testing::ValuesIn(kRoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sums are held to the 16-bit range: 32767 + 1 and -32768 - 1 raise an error instead of wrapping
// around.
TEST(WholeNumbers, SumsStayInRange) {
  EXPECT_EQ(addWhole(32000, 767), 32767);
  EXPECT_EQ(addWhole(-32768, 0), -32768);
  EXPECT_THROW(addWhole(32767, 1), RuntimeError);
  EXPECT_THROW(addWhole(-32768, -1), RuntimeError);
}

TEST(WholeNumbers, Text) {
  EXPECT_EQ(wholeText(62, kC), "62");
  EXPECT_EQ(wholeText(-2892, kC), "-2892");
  EXPECT_EQ(wholeText(0, kC), "0");
  EXPECT_EQ(wholeText(-32768, kGerman), "-32768");
  // A negative whole number is written with the locale's own minus sign, here the three-byte
  // Swedish one.
  EXPECT_EQ(wholeText(-5, kSwedish), "\xE2\x88\x92" "5");
  // -0.4 rounds to zero, and zero is written with no minus sign.
  EXPECT_EQ(wholeText(roundWhole(-0.4), kC), "0");
}

// ---- Single-precision text: seven significant digits, %.7G's exponent form.
struct TextCase {
  const char* name;
  const char* locale;
  float value;
  const char* text;
};

// %.7G switches to the exponent form once the exponent would be below -4 or at least 7. So 9999999
// and 0.0001 stay plain, while 1e7 becomes 1E+07 and 0.00001 becomes 1E-05. An eighth digit is
// rounded away: 12345678 becomes 1.234568E+07.
const TextCase kTextCases[] = {
    {"two_and_a_half", "C", 2.5f, "2.5"},
    {"two_and_a_half_de", "de_DE", 2.5f, "2,5"},
    {"three", "C", 3.0f, "3"},
    {"one_third", "C", 1.0f / 3.0f, "0.3333333"},
    {"seven_digits", "C", 2513.272f, "2513.272"},
    {"negative", "C", -50.0f / 3.0f, "-16.66667"},
    {"negative_de", "de_DE", -50.0f / 3.0f, "-16,66667"},
    // The locale's minus leads; the exponent keeps C's sign.
    {"negative_exponent_sv", "sv_SE", -0.00001f, "\xE2\x88\x92" "1E-05"},
    {"ten_million", "C", 1e7f, "1E+07"},
    {"eight_digits", "C", 12345678.0f, "1.234568E+07"},
    {"eight_digits_de", "de_DE", 12345678.0f, "1,234568E+07"},
    {"largest_plain", "C", 9999999.0f, "9999999"},
    {"small_plain", "C", 0.0001f, "0.0001"},
    {"small_exponent", "C", 0.00001f, "1E-05"},
    {"negative_zero", "C", -0.0f, "0"},
    {"stored_single_not_double", "C", 301.5926514f, "301.5927"},
    {"largest_single", "C", kMaxSingle, "3.402823E+38"},
};

class SingleText : public testing::TestWithParam<TextCase> {};

TEST_P(SingleText, Writes) {
  const TextCase& c = GetParam();
  EXPECT_EQ(singleText(c.value, localeNamed(c.locale)), c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, SingleText, testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Text written and read back under the German locale gives the same single as the round trip
// through C, so the locales differ only in their marks and not in the digits.
TEST(SingleText, ReadsBackThroughNumberReading) {
  for (const float v : {2.2f, 29.92f, -16.66667f, 1e7f, 1.234568e-9f}) {
    EXPECT_EQ(readSingle(singleText(v, kGerman), kGerman), readSingle(singleText(v, kC), kC));
  }
}

// ---- Checked arithmetic: no infinity or not-a-number leaves a step.
TEST(Arithmetic, FailsOnZeroDivisorAndOverflow) {
  // A zero divisor fails even for 0 / 0, which unchecked would give NaN rather than infinity.
  EXPECT_EQ(div(1.0f, 4.0f), 0.25f);
  EXPECT_THROW(div(1.0f, 0.0f), RuntimeError);
  EXPECT_THROW(div(0.0f, 0.0f), RuntimeError);
  EXPECT_THROW(mul(kMaxSingle, 2.0f), RuntimeError);
  EXPECT_THROW(add(kMaxSingle, kMaxSingle), RuntimeError);
  EXPECT_THROW(sub(-kMaxSingle, kMaxSingle), RuntimeError);
  // A double result beyond single precision fails when it is stored as single.
  EXPECT_EQ(toSingle(2.2), 2.2f);
  EXPECT_THROW(toSingle(1e39), RuntimeError);
  // There are double overloads with the same check at the double limit: 1e301 fits, but 1e310 does
  // not.
  EXPECT_EQ(mul(1e300, 10.0), 1e301);
  EXPECT_THROW(mul(1e300, 1e10), RuntimeError);
}

TEST(Arithmetic, SingleStepsStaySingle) {
  // 2.2 - 2.2f in double is the famous -4.8e-8 that a single-only
  // subtraction would lose.
  EXPECT_NE(toSingle(sub(2.2, static_cast<double>(2.2f))), 0.0f);
  EXPECT_EQ(sub(2.2f, 2.2f), 0.0f);
  // 16777216 + 1 in single precision stays 16777216.
  EXPECT_EQ(add(16777216.0f, 1.0f), 16777216.0f);
}

}  // namespace
}  // namespace milvane::calc
