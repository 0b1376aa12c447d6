/*
 * Converts engine speed to road speed and back in single precision, each checked step stored
 * before the next; the rounding wrappers call the step functions, so a caller can see the
 * intermediates behind a whole result.
 */
#include "calc/converters.h"

namespace milvane::calc {
namespace {

// The whole-number constant as it takes part in a single-precision step.
constexpr float kSpeedConstantSingle = static_cast<float>(kSpeedConstant);

}  // namespace

RoadSpeedSteps roadSpeedSteps(float engineSpeed, float tireDiameter, float gearRatio,
                              float finalDriveRatio) {
  RoadSpeedSteps steps{};
  steps.p = mul<float>(engineSpeed, tireDiameter);
  steps.q = mul<float>(gearRatio, finalDriveRatio);
  steps.r = div<float>(steps.p, steps.q);
  steps.s = div<float>(steps.r, kSpeedConstantSingle);
  return steps;
}

Whole rpmToMph(float engineSpeed, float tireDiameter, float gearRatio, float finalDriveRatio) {
  return roundWhole(roadSpeedSteps(engineSpeed, tireDiameter, gearRatio, finalDriveRatio).s);
}

EngineSpeedSteps engineSpeedSteps(float roadSpeed, float tireDiameter, float gearRatio,
                                  float finalDriveRatio) {
  EngineSpeedSteps steps{};
  // The constant multiplies before the division by the tire diameter, so an overflow in a, b or c
  // is raised before a zero diameter is.
  steps.a = mul<float>(roadSpeed, gearRatio);
  steps.b = mul<float>(steps.a, finalDriveRatio);
  steps.c = mul<float>(steps.b, kSpeedConstantSingle);
  steps.d = div<float>(steps.c, tireDiameter);
  return steps;
}

Whole mphToRpm(float roadSpeed, float tireDiameter, float gearRatio, float finalDriveRatio) {
  return roundWhole(engineSpeedSteps(roadSpeed, tireDiameter, gearRatio, finalDriveRatio).d);
}

// A next-gear speed above the shift speed gives a negative drop, not an error.
float shiftDrop(float shiftSpeed, float nextGearSpeed) { return sub<float>(shiftSpeed, nextGearSpeed); }

}  // namespace milvane::calc
