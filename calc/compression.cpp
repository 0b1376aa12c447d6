/*
 * Computes a compression ratio: the swept volume of one cylinder in cc, from bore and stroke in
 * millimetres or inches, plus the chamber, gasket and deck volumes, all over the sum of those
 * three volumes.
 */
#include "calc/compression.h"

#include "calc/constants.h"

namespace milvane::calc {
namespace {

// Millimetres per inch, deliberately held in single precision.
const float kMillimetresPerInch = static_cast<float>(25.4);

// Swept volume of one cylinder in cc.
double sweptVolume(float bore, float stroke, LengthUnit unit) {
  // The bore is scaled by the same constant before and after it is squared, and each step is held
  // in float or double as its template argument names, so reordering steps changes the last
  // digits.
  if (unit == LengthUnit::Millimetres) {
    const float a = div<float>(bore, kMillimetreDiameterToCentimetreRadius);
    const float b = mul<float>(a, bore);
    const float c = div<float>(b, kMillimetreDiameterToCentimetreRadius);
    double swept = mul<double>(c, kPi);
    swept = mul<double>(swept, stroke);
    return div<double>(swept, kMillimetresPerCentimetre);
  }
  // Both bore factors and the stroke are each multiplied by k to turn inches into millimetres, so
  // the same formula applies.
  const float k = kMillimetresPerInch;
  const float a = mul<float>(bore, k);
  const float b = div<float>(a, kMillimetreDiameterToCentimetreRadius);
  const float c = mul<float>(b, bore);
  const float d = mul<float>(c, k);
  const float e = div<float>(d, kMillimetreDiameterToCentimetreRadius);
  double swept = mul<double>(e, kPi);
  swept = mul<double>(swept, stroke);
  swept = mul<double>(swept, k);
  return div<double>(swept, kMillimetresPerCentimetre);
}

}  // namespace

float compressionRatio(const CompressionInputs& in, LengthUnit unit) {
  double total = sweptVolume(in.bore, in.stroke, unit);
  total = add<double>(total, in.chamberVolume);
  total = add<double>(total, in.gasketVolume);
  total = add<double>(total, in.deckVolume);
  // The clearance is summed in float, while the total above is summed in double.
  const float clearance =
      add<float>(add<float>(in.chamberVolume, in.gasketVolume), in.deckVolume);
  return toSingle(div<double>(total, clearance));
}

}  // namespace milvane::calc
