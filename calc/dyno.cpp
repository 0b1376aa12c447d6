#include "calc/dyno.h"

#include <cstddef>

namespace milvane::calc {
namespace {

// One row of an air table: the factor applies below the value.
struct AirRow {
  double below;
  double factor;  // a double-precision constant, stored as single precision
};

// Falling pressures; every test runs, so the last one that holds wins. The
// step from 21.38 to 20.85 is about half the others, as the table has it.
constexpr AirRow kBarometric[] = {
    {29.92, 1.035}, {28.86, 1.072}, {27.82, 1.115}, {26.81, 1.158},
    {25.84, 1.2},   {24.89, 1.249}, {23.98, 1.295}, {23.09, 1.345},
    {22.22, 1.4},   {21.38, 1.455}, {20.85, 1.514}, {19.79, 1.57},
};

// Falling whole-number temperatures. The factor of the row 70 is the whole
// number 1; as a double it is the same value.
constexpr AirRow kTemperature[] = {
    {200, 1.118}, {190, 1.11},  {180, 1.101}, {170, 1.092}, {160, 1.083}, {150, 1.074},
    {140, 1.065}, {130, 1.056}, {120, 1.046}, {110, 1.037}, {100, 1.028}, {90, 1.018},
    {80, 1.01},   {70, 1},      {60, 0.99},   {50, 0.985},  {40, 0.972},
};

// The factor of the last row whose value lies strictly above the reading;
// the start value when none does.
template <std::size_t N>
float airFactor(float start, const AirRow (&rows)[N], double value) {
  float factor = start;
  for (const AirRow& row : rows)
    if (value < row.below) factor = toSingle(row.factor);
  return factor;
}

}  // namespace

WeightClass weightClass(float carWeight) {
  // The thresholds are whole numbers, compared in single precision; the ET
  // divisors are double-precision constants stored as single precision.
  WeightClass c{toSingle(6.4), toSingle(216.5)};
  if (carWeight > 1599.0f) c = {toSingle(6.25), 220.0f};
  if (carWeight > 1999.0f) c = {toSingle(6.13), 223.0f};
  if (carWeight > 2199.0f) c = {toSingle(6.05), 230.0f};
  if (carWeight > 2599.0f) c = {toSingle(5.95), 232.0f};
  return c;
}

float barometricFactor(double pressure) { return airFactor(1.0f, kBarometric, pressure); }

float temperatureFactor(double temperature) {
  return airFactor(toSingle(1.126), kTemperature, temperature);
}

DynoResult runDyno(const DynoInputs& in) {
  DynoResult r{};
  const float driveAdjustment = in.frontWheel ? 0.0f : 100.0f;
  // 2.2 is a double-precision constant, so the subtraction is double
  // precision; a 60-ft time of 2.2 leaves about -4.8e-8 once stored.
  const float sixtyFootAdjustment = toSingle(sub<double>(kSixtyFootTime, in.sixtyFootTime));
  const WeightClass divisors = weightClass(in.carWeight);

  const float weight = sub<float>(add<float>(in.carWeight, in.passengerWeight), driveAdjustment);
  const float x = div<float>(add<float>(in.elapsedTime, sixtyFootAdjustment), divisors.etDivisor);
  const float cube = mul<float>(mul<float>(x, x), x);
  r.etEstimateUncorrected = roundWhole(div<float>(weight, cube));

  // The drive adjustment does not enter the trap-speed estimate.
  const float total = add<float>(in.carWeight, in.passengerWeight);
  const float ratio = div<float>(in.trapSpeed, divisors.mphDivisor);
  r.mphEstimateUncorrected =
      roundWhole(mul<float>(mul<float>(mul<float>(total, ratio), ratio), ratio));

  const float correction = mul<float>(barometricFactor(in.pressure), temperatureFactor(in.temperature));
  r.mphEstimate = roundWhole(mul<float>(correction, static_cast<float>(r.mphEstimateUncorrected)));
  r.etEstimate = roundWhole(mul<float>(correction, static_cast<float>(r.etEstimateUncorrected)));

  const Whole sum = addWhole(r.mphEstimate, r.etEstimate);
  r.averageHorsepower = roundWhole(div<float>(static_cast<float>(sum), 2.0f));
  // The passenger weight plays no part in the ratio.
  r.powerToWeight = div<float>(in.carWeight, static_cast<float>(r.averageHorsepower));
  return r;
}

}  // namespace milvane::calc
