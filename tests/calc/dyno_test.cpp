// The dyno's calculation: the worked runs to the last digit, the bands of
// the weight class and of the two air tables at their edges, and the runs
// that are bad entries.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "calc/dyno.h"

namespace milvane::calc {
namespace {

struct WorkedRun {
  const char* name;
  DynoInputs in;
  Whole etBefore, mphBefore;  // as rounded before the air correction
  Whole et, mph, average;
  const char* powerToWeight;
};
void PrintTo(const WorkedRun& row, std::ostream* os) { *os << row.name; }

// The average of an odd sum is a half and goes to the even neighbour:
// 293.5 -> 294, 270.5 -> 270, 185.5 -> 186.
const WorkedRun kWorkedRuns[] = {
    {"Front3000lb13s", {3000, 200, 13.0f, 105, 2.0f, true, 29.92, 75}, 293, 297, 296, 300, 298, "10.06711"},
    // Rear wheel lowers only the ET estimate.
    {"Rear3000lb13s", {3000, 200, 13.0f, 105, 2.0f, false, 29.92, 75}, 284, 297, 287, 300, 294, "10.20408"},
    {"Front3000lb13s4", {3000, 200, 13.4f, 101.4f, 2.0f, true, 29.92, 75}, 268, 267, 271, 270, 270, "11.11111"},
    // Correction 1.035 x 1.018.
    {"Front2400lbAt85F29in1", {2400, 180, 14.5f, 92, 2.2f, true, 29.1, 85}, 187, 165, 197, 174, 186, "12.90323"},
    // 1500 + 400 lies above 1599, but the class is the car's (6.4, 216.5);
    // the passenger weight enters both estimates and not the ratio.
    {"PassengerOutsideTheClass", {1500, 400, 13, 100, 2.2f, true, 29.92, 75}, 227, 187, 229, 189, 209, "7.177033"},
    // A negative average is no failure: -5.97 corrected is -6.06.
    {"NegativeAverage", {50, 0, 13, 1, 2.2f, false, 29.92, 75}, -6, 0, -6, 0, -3, "-16.66667"},
};

class DynoWorkedRun : public testing::TestWithParam<WorkedRun> {};

TEST_P(DynoWorkedRun, GivesTheFiguresToTheLastDigit) {
  const WorkedRun& w = GetParam();
  const DynoResult r = runDyno(w.in);
  EXPECT_EQ(r.etEstimateUncorrected, w.etBefore);
  EXPECT_EQ(r.mphEstimateUncorrected, w.mphBefore);
  EXPECT_EQ(r.etEstimate, w.et);
  EXPECT_EQ(r.mphEstimate, w.mph);
  EXPECT_EQ(r.averageHorsepower, w.average);
  EXPECT_EQ(singleText(r.powerToWeight, {}), w.powerToWeight);
}

INSTANTIATE_TEST_SUITE_P(Table, DynoWorkedRun, testing::ValuesIn(kWorkedRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DynoWeightClass, StrictThresholdsOnTheCarWeight) {
  struct Row {
    float carWeight;
    double etDivisor;
    float mphDivisor;
  };
  const Row rows[] = {
      {1599, 6.4, 216.5f}, {1599.5f, 6.25, 220}, {1600, 6.25, 220}, {1999, 6.25, 220},
      {2000, 6.13, 223},   {2199, 6.13, 223},    {2200, 6.05, 230}, {2599, 6.05, 230},
      {2600, 5.95, 232},   {-5, 6.4, 216.5f},
  };
  for (const Row& row : rows) {
    const WeightClass c = weightClass(row.carWeight);
    // The ET divisors are double-precision constants stored as single.
    EXPECT_EQ(c.etDivisor, static_cast<float>(row.etDivisor)) << row.carWeight;
    EXPECT_EQ(c.mphDivisor, row.mphDivisor) << row.carWeight;
  }
}

struct FactorRow {
  double reading;
  double factor;  // stored as single precision
};

TEST(DynoAirFactors, BarometricEdgesBelongToTheBandAbove) {
  const FactorRow rows[] = {
      {31, 1},        {29.92, 1},     {29.919, 1.035}, {28.86, 1.035}, {28.85, 1.072},
      {27.82, 1.072}, {27.81, 1.115}, {21.38, 1.4},    {20.85, 1.455}, {20.84, 1.514},
      {19.79, 1.514}, {19.78, 1.57},  {0, 1.57},       {-3, 1.57},
  };
  for (const FactorRow& row : rows)
    EXPECT_EQ(barometricFactor(row.reading), static_cast<float>(row.factor)) << row.reading;
}

TEST(DynoAirFactors, TemperatureEdgesBelongToTheBandAbove) {
  const FactorRow rows[] = {
      {250, 1.126}, {200, 1.126}, {199.9, 1.118}, {190, 1.118}, {80, 1.018}, {75, 1.01},
      {70, 1.01},   {69.9, 1},    {60, 1},        {59, 0.99},   {40, 0.985}, {39, 0.972},
      {-40, 0.972},
  };
  for (const FactorRow& row : rows)
    EXPECT_EQ(temperatureFactor(row.reading), static_cast<float>(row.factor)) << row.reading;
}

struct BadRun {
  const char* name;
  DynoInputs in;
  RuntimeError::Kind kind;
};
void PrintTo(const BadRun& row, std::ostream* os) { *os << row.name; }

const BadRun kBadRuns[] = {
    // Both estimates round to 0, so the ratio divides by an average of 0.
    {"ZeroAverage", {1, 0, 13, 1, 2.2f, true, 29.92, 75}, RuntimeError::Kind::DivisionByZero},
    // ET + 60-ft adjustment is 0.
    {"Et1With60ft3Point2", {3000, 200, 1, 105, 3.2f, true, 29.92, 75}, RuntimeError::Kind::DivisionByZero},
    // A sum of about -4.8e-8: the ET estimate leaves the whole-number range.
    {"Et0With60ft2Point2", {3000, 200, 0, 105, 2.2f, true, 29.92, 75}, RuntimeError::Kind::Overflow},
    // Each corrected estimate is about 20,000; their sum is not a whole number.
    {"SumOutOfRange", {10000, 0, 4.72f, 292, 2.2f, true, 29.92, 75}, RuntimeError::Kind::Overflow},
    {"MphEstimateOutOfRange", {30000, 0, 13, 300, 2.2f, true, 29.92, 75}, RuntimeError::Kind::Overflow},
};

class DynoBadRun : public testing::TestWithParam<BadRun> {};

TEST_P(DynoBadRun, IsARunTimeError) {
  try {
    runDyno(GetParam().in);
    FAIL() << "no run-time error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.kind(), GetParam().kind);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DynoBadRun, testing::ValuesIn(kBadRuns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace milvane::calc
