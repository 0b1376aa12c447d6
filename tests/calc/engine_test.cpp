// Engine displacement and compression ratio: the figures of each row are the
// texts the windows show, so a step done in the wrong precision or order
// shows up as a wrong last digit.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "calc/compression.h"
#include "calc/displacement.h"

namespace milvane::calc {
namespace {

using Kind = RuntimeError::Kind;

const NumberLocale kC{};

std::string text(float value) { return singleText(value, kC); }

// The kind of run-time error the call raises; nothing when it raises none.
template <typename Call>
std::optional<Kind> errorOf(Call call) {
  try {
    call();
  } catch (const RuntimeError& e) {
    return e.kind();
  }
  return std::nullopt;
}

// ---- Displacement: the first result in the measure of the unit, then the
// second derived from it, or the overflow of a single step.
struct DisplacementCase {
  const char* name;
  float bore, stroke, cylinders;
  LengthUnit unit;
  const char* first;   // cc for millimetres, cubic inches for inches; nullptr: it overflows
  const char* second;  // the other measure; nullptr: it overflows
};

constexpr auto kMm = LengthUnit::Millimetres;
constexpr auto kIn = LengthUnit::Inches;

const DisplacementCase kDisplacementCases[] = {
    {"mm_100_80_4", 100, 80, 4, kMm, "2513.272", "153.3693"},
    // The double 301.59264 is stored as the single 301.5926514 before its
    // text is made; text from the double would read 301.5926.
    {"in_4_3_8", 4, 3, 8, kIn, "301.5927", "4942.218"},
    // The cc come from the stored single cubic inches; from the double
    // 453.959755 they would read 453.9598 and 7439.068.
    {"in_4p25_4_8", 4.25f, 4, 8, kIn, "453.9597", "7439.067"},
    {"mm_86_86_4", 86, 86, 4, kMm, "1998.227", "121.9393"},
    {"mm_bore_0", 0, 80, 4, kMm, "0", "0"},
    {"mm_cylinders_4p5", 100, 80, 4.5f, kMm, "2827.431", "172.5404"},
    {"in_cylinders_4p5", 4, 3, 4.5f, kIn, "169.6459", "2779.998"},
    // The bore is squared; stroke and cylinders keep their sign.
    {"mm_bore_minus100", -100, 80, 4, kMm, "2513.272", "153.3693"},
    {"mm_stroke_minus80", 100, -80, 4, kMm, "-2513.272", "-153.3693"},
    {"in_cylinders_minus8", 4, 3, -8, kIn, "-301.5927", "-4942.218"},
    // An overflow at each single step. The radius squared: (1e30 / 20)^2 is
    // beyond single precision.
    {"mm_radius_squared_overflows", 1e30f, 80, 4, kMm, nullptr, nullptr},
    // Storing the result: 1e36 x pi x 100 x 100 cubic inches.
    {"in_result_overflows", 2e18f, 100, 100, kIn, nullptr, nullptr},
    // Cubic inches that fit single precision, cc that do not: only the
    // derivation of the second result fails.
    {"in_cc_overflow", 2e18f, 10, 4, kIn, "1.256636E+38", nullptr},
};

class DisplacementTable : public testing::TestWithParam<DisplacementCase> {};

TEST_P(DisplacementTable, FirstResultThenTheOtherMeasure) {
  const DisplacementCase& c = GetParam();
  if (c.first == nullptr) {
    EXPECT_EQ(errorOf([&] { displacement(c.bore, c.stroke, c.cylinders, c.unit); }), Kind::Overflow);
    return;
  }
  const Displacement first = displacement(c.bore, c.stroke, c.cylinders, c.unit);
  EXPECT_EQ(first.measure, c.unit == kMm ? VolumeMeasure::CubicCentimetres : VolumeMeasure::CubicInches);
  EXPECT_EQ(text(first.value), c.first);
  if (c.second == nullptr) {
    EXPECT_EQ(errorOf([&] { inOtherMeasure(first); }), Kind::Overflow);
    return;
  }
  const Displacement second = inOtherMeasure(first);
  EXPECT_EQ(second.measure, c.unit == kMm ? VolumeMeasure::CubicInches : VolumeMeasure::CubicCentimetres);
  EXPECT_EQ(text(second.value), c.second);
}

INSTANTIATE_TEST_SUITE_P(Table, DisplacementTable, testing::ValuesIn(kDisplacementCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The cc fit single precision up to about 2.08E+37 cubic inches: just inside
// that limit, and just past it.
TEST(Displacement, TheOtherMeasureOverflowsPastAbout2E37CubicInches) {
  EXPECT_EQ(text(inOtherMeasure({VolumeMeasure::CubicInches, 2.0e37f}).value), "3.277413E+38");
  EXPECT_EQ(errorOf([] { inOtherMeasure({VolumeMeasure::CubicInches, 2.1e37f}); }), Kind::Overflow);
}

// ---- Compression ratio.
struct CompressionCase {
  const char* name;
  CompressionInputs in;
  LengthUnit unit;
  std::optional<const char*> ratio;  // nullopt: a run-time error
  Kind error = Kind::DivisionByZero;
};

const CompressionCase kCompressionCases[] = {
    {"mm_100_90_50_8_2", {100, 90, 50, 8, 2}, kMm, "12.78096"},
    {"in_4_3p48_64_8_0", {4, 3.48f, 64, 8, 0}, kIn, "10.95308"},
    // The inch factor is the single 25.4; an exact 25.4 would give 8.541226
    // and 9.333558.
    {"in_3p75_3_64_8_0", {3.75f, 3, 64, 8, 0}, kIn, "8.541225"},
    {"in_3p7_3p5_66_8_0", {3.7f, 3.5f, 66, 8, 0}, kIn, "9.333557"},
    {"mm_bore_0", {0, 90, 50, 8, 2}, kMm, "1"},
    {"in_bore_0", {0, 3, 64, 8, 0}, kIn, "1"},
    {"mm_bore_minus100", {-100, 90, 50, 8, 2}, kMm, "12.78096"},
    {"mm_stroke_minus90", {100, -90, 50, 8, 2}, kMm, "-10.78096"},
    {"volumes_0_0_0", {100, 90, 0, 0, 0}, kMm, std::nullopt},
    {"bore_0_volumes_0_0_0", {0, 90, 0, 0, 0}, kMm, std::nullopt},  // 0 / 0
    {"volumes_10_minus10_0", {100, 90, 10, -10, 0}, kMm, std::nullopt},
    // The clearance volume is summed in single precision, where 1e8 + 1 is
    // 1e8, so it comes to zero (in double it would be 1).
    {"volumes_1e8_1_minus1e8", {100, 90, 1e8f, 1, -1e8f}, kMm, std::nullopt},
    {"bore_1e30_overflows", {1e30f, 90, 50, 8, 2}, kMm, std::nullopt, Kind::Overflow},
    {"in_bore_1e19_overflows", {1e19f, 3, 64, 8, 0}, kIn, std::nullopt, Kind::Overflow},
    // Swept volume fits a double but the ratio does not fit a single.
    {"ratio_overflows_single", {1e18f, 1e18f, 1e-3f, 0, 0}, kMm, std::nullopt, Kind::Overflow},
};

class CompressionTable : public testing::TestWithParam<CompressionCase> {};

TEST_P(CompressionTable, RatioOrError) {
  const CompressionCase& c = GetParam();
  if (c.ratio) {
    EXPECT_EQ(text(compressionRatio(c.in, c.unit)), *c.ratio);
    return;
  }
  try {
    compressionRatio(c.in, c.unit);
    ADD_FAILURE() << "expected a run-time error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.kind(), c.error);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CompressionTable, testing::ValuesIn(kCompressionCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace milvane::calc
