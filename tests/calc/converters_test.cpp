// The two speed conversions against their worked examples, step by step, and
// the inputs that must fail.

#include "calc/converters.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

namespace milvane::calc {
namespace {

using Kind = RuntimeError::Kind;

// The worked examples give intermediate values shortened to a few digits;
// each is held to within one part in a million of the step's single value.
void expectStep(float actual, double shortened, const char* step) {
  EXPECT_NEAR(actual, shortened, 1e-6 * std::fmax(1.0, std::fabs(shortened))) << step;
}

// ---- The worked examples, step by step. RPM to MPH: p = rpm x tire,
// q = gear x final drive, r = p / q, s = r / 336. MPH to RPM: a = mph x gear,
// b = a x final drive, c = b x 336, d = c / tire.
enum class Direction { RpmToMph, MphToRpm };
constexpr auto kToMph = Direction::RpmToMph;
constexpr auto kToRpm = Direction::MphToRpm;

struct WorkedCase {
  const char* name;
  Direction direction;
  float speed, tire, gear, finalDrive;
  std::array<double, 4> steps;  // p, q, r, s or a, b, c, d, as the example gives them
  Whole shown;
};

const WorkedCase kWorkedCases[] = {
    {"rpm3000_tire26_direct_373", kToMph, 3000, 26, 1, 3.73f, {78000, 3.73, 20911.527, 62.2367}, 62},
    {"rpm6000_tire25_078_355", kToMph, 6000, 25, 0.78f, 3.55f, {150000, 2.769, 54171.184, 161.2238}, 161},
    {"rpm5500_tire26_5_direct_411", kToMph, 5500, 26.5f, 1, 4.11f, {145750, 4.11, 35462.285, 105.5425}, 106},
    // Exact halves: to the even whole number.
    {"rpm_half_2_5_goes_down", kToMph, 840, 1, 1, 1, {840, 1, 840, 2.5}, 2},
    {"rpm_half_3_5_goes_up", kToMph, 1176, 1, 1, 1, {1176, 1, 1176, 3.5}, 4},
    // Exactly 62.5 in single precision, so 62; carried in double precision the
    // same figures land just above the half and show 63.
    {"single_half_rpm2000_tire25_2_08_3", kToMph, 2000, 25.2f, 0.8f, 3, {50400, 2.4, 21000, 62.5}, 62},
    {"negative_rpm", kToMph, -3000, 26, 1, 3.73f, {-78000, 3.73, -20911.527, -62.2367}, -62},
    // A zero numerator is no error: only the divisor q may not be zero.
    {"rpm_tire_zero", kToMph, 3000, 0, 1, 3.73f, {0, 3.73, 0, 0}, 0},
    {"rpm_zero", kToMph, 0, 26, 1, 3.73f, {0, 3.73, 0, 0}, 0},
    // s = -32768.5 rounds to the even -32768, which is in range.
    {"rpm_lowest_half", kToMph, -11010216, 1, 1, 1, {-11010216, 1, -11010216, -32768.5}, -32768},

    {"mph60_tire26_direct_373", kToRpm, 60, 26, 1, 3.73f, {60, 223.8, 75196.805, 2892.1848}, 2892},
    {"mph60_tire25_078_355", kToRpm, 60, 25, 0.78f, 3.55f, {46.8, 166.14, 55823.04, 2232.9216}, 2233},
    {"mph70_tire26_085_39", kToRpm, 70, 26, 0.85f, 3.9f, {59.5, 232.05, 77968.805, 2998.8003}, 2999},
    {"mph_half_1_5_goes_up", kToRpm, 1, 224, 1, 1, {1, 1, 336, 1.5}, 2},
    {"mph_half_0_5_goes_down", kToRpm, 1, 672, 1, 1, {1, 1, 336, 0.5}, 0},
    // Exactly 1732.5 in single precision, so 1732; in double precision 1733.
    {"single_half_mph55_tire24_06_375", kToRpm, 55, 24, 0.6f, 3.75f, {33, 123.75, 41580, 1732.5}, 1732},
    {"mph_highest_result", kToRpm, 65534, 672, 1, 1, {65534, 65534, 22019424, 32767}, 32767},
    {"mph_lowest_half", kToRpm, -65537, 672, 1, 1, {-65537, -65537, -22020432, -32768.5}, -32768},
    // Zero factors give zero; only the tire diameter divides.
    {"mph_zero", kToRpm, 0, 26, 1, 3.73f, {0, 0, 0, 0}, 0},
    {"mph_gear_zero", kToRpm, 60, 26, 0, 3.73f, {0, 0, 0, 0}, 0},
    {"mph_final_drive_zero", kToRpm, 60, 26, 1, 0, {60, 0, 0, 0}, 0},
    // -0.4 before rounding shows as 0.
    {"mph_small_negative", kToRpm, -0.8f, 672, 1, 1, {-0.8, -0.8, -268.8, -0.4}, 0},
};

class WorkedExample : public testing::TestWithParam<WorkedCase> {};

TEST_P(WorkedExample, EachStepThenTheWholeNumberShown) {
  const WorkedCase& c = GetParam();
  std::array<float, 4> steps;
  std::array<const char*, 4> names;
  Whole shown;
  if (c.direction == kToMph) {
    const RoadSpeedSteps s = roadSpeedSteps(c.speed, c.tire, c.gear, c.finalDrive);
    steps = {s.p, s.q, s.r, s.s};
    names = {"p", "q", "r", "s"};
    shown = rpmToMph(c.speed, c.tire, c.gear, c.finalDrive);
  } else {
    const EngineSpeedSteps s = engineSpeedSteps(c.speed, c.tire, c.gear, c.finalDrive);
    steps = {s.a, s.b, s.c, s.d};
    names = {"a", "b", "c", "d"};
    shown = mphToRpm(c.speed, c.tire, c.gear, c.finalDrive);
  }
  for (std::size_t i = 0; i < steps.size(); ++i) expectStep(steps[i], c.steps[i], names[i]);
  EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, WorkedExample, testing::ValuesIn(kWorkedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The order of the steps is part of the rule: q is the divisor and 336 a
// separate last division. Dividing p by (q x 336) in one step lands on 194.
TEST(RoadSpeedOrder, EachStepRoundedToSingleGives195) {
  const RoadSpeedSteps steps = roadSpeedSteps(5465, 26.6f, 0.67f, 3.32f);
  EXPECT_EQ(steps.s, 194.50002f);
  EXPECT_EQ(rpmToMph(5465, 26.6f, 0.67f, 3.32f), 195);

  const float regrouped = steps.p / (steps.q * 336.0f);
  EXPECT_EQ(roundWhole(regrouped), 194) << "the row no longer tells the two orders apart";
}

// ---- Inputs that are run-time errors, with the kind that the step raises.
struct FailureCase {
  const char* name;
  Direction direction;
  float speed, tire, gear, finalDrive;
  Kind kind;
};

constexpr float kHuge = 1e30f;

const FailureCase kFailureCases[] = {
    {"rpm_gear_zero", kToMph, 3000, 26, 0, 3.73f, Kind::DivisionByZero},
    {"rpm_final_drive_zero", kToMph, 3000, 26, 1, 0, Kind::DivisionByZero},
    {"rpm_zero_over_zero", kToMph, 0, 26, 0, 3.73f, Kind::DivisionByZero},
    // s = 32767.5 rounds to 32768, one past the largest whole number.
    {"rpm_result_32767_5", kToMph, 11009880, 1, 1, 1, Kind::Overflow},
    {"rpm_result_below_lowest", kToMph, -11010552, 1, 1, 1, Kind::Overflow},
    {"rpm_product_overflows", kToMph, kHuge, kHuge, 1, 1, Kind::Overflow},
    {"mph_tire_zero", kToRpm, 60, 0, 1, 3.73f, Kind::DivisionByZero},
    {"mph_zero_over_zero", kToRpm, 0, 0, 1, 3.73f, Kind::DivisionByZero},
    // d = 122572.8: far beyond any whole number.
    {"mph200_tire10_4_456", kToRpm, 200, 10, 4, 4.56f, Kind::Overflow},
    {"mph_result_32767_5", kToRpm, 65535, 672, 1, 1, Kind::Overflow},
    {"mph_product_overflows", kToRpm, kHuge, 1, kHuge, 1, Kind::Overflow},
    // Finite until the constant: b x 336 leaves single precision.
    {"mph_constant_overflows", kToRpm, 1e36f, 1, 1, 1e2f, Kind::Overflow},
};

class ConversionFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ConversionFailure, IsARunTimeError) {
  const FailureCase& c = GetParam();
  try {
    if (c.direction == kToMph)
      rpmToMph(c.speed, c.tire, c.gear, c.finalDrive);
    else
      mphToRpm(c.speed, c.tire, c.gear, c.finalDrive);
    FAIL() << "no run-time error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.kind(), c.kind) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ConversionFailure, testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace milvane::calc
