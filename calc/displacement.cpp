#include "calc/displacement.h"

#include "calc/constants.h"

namespace milvane::calc {
namespace {

constexpr double kCentimetresPerInch = 2.54;
constexpr Whole kDiameterToRadius = 2;

// pi x r^2 x cylinders x stroke, the product left to right in double.
double sweptVolume(float radiusSquared, float cylinders, float stroke) {
  double v = mul<double>(radiusSquared, kPi);
  v = mul<double>(v, cylinders);
  return mul<double>(v, stroke);
}

}  // namespace

Displacement displacement(float bore, float stroke, float cylinders, LengthUnit unit) {
  if (unit == LengthUnit::Millimetres) {
    // The radius in centimetres; the quotient is formed twice, as the same
    // single-precision value.
    const float q = div<float>(bore, kMillimetreDiameterToCentimetreRadius);
    const float s = mul<float>(q, div<float>(bore, kMillimetreDiameterToCentimetreRadius));
    // The stroke enters in millimetres and is turned into centimetres last.
    const double v = div<double>(sweptVolume(s, cylinders, stroke), kMillimetresPerCentimetre);
    return {VolumeMeasure::CubicCentimetres, toSingle(v)};
  }
  const float q = div<float>(bore, kDiameterToRadius);
  const float s = mul<float>(q, div<float>(bore, kDiameterToRadius));
  return {VolumeMeasure::CubicInches, toSingle(sweptVolume(s, cylinders, stroke))};
}

Displacement inOtherMeasure(Displacement first) {
  double v = first.value;
  if (first.measure == VolumeMeasure::CubicCentimetres) {
    for (int i = 0; i < 3; ++i) v = div<double>(v, kCentimetresPerInch);
    return {VolumeMeasure::CubicInches, toSingle(v)};
  }
  for (int i = 0; i < 3; ++i) v = mul<double>(v, kCentimetresPerInch);
  return {VolumeMeasure::CubicCentimetres, toSingle(v)};
}

}  // namespace milvane::calc
