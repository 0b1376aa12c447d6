#pragma once
// The engine speed / road speed conversions of the two converter windows.
//
// Both are single-precision calculations with a fixed order of steps: every
// product and quotient is stored into a single-precision value before the
// next step uses it, so the grouping below is part of the rule, not a
// matter of style. Regrouping (for instance dividing by gear x final drive x
// 336 in one step) changes results at the rounding boundary: 5465 rpm on a
// 26.6 in. tire with 0.67 and 3.32 gives 194.50002 and so 195 mph in this
// order, 194 in the other.

#include "calc/number.h"

namespace milvane::calc {

// The speed constant: engine rpm x tire diameter in inches over overall gear
// ratio, divided by it, gives miles per hour. Its true value is
// 63360 / 60 pi (about 336.13); the rule uses exactly the whole number 336,
// which enters each formula as a whole number and is converted to single
// precision there.
inline constexpr Whole kSpeedConstant = 336;

// Road speed from engine speed, step by step:
//   p = engine speed x tire diameter;  q = gear ratio x final drive ratio;
//   r = p / q;  s = r / 336.
struct RoadSpeedSteps {
  float p, q, r, s;
};
// RuntimeError when q is zero (0 / 0 included) or a step overflows.
RoadSpeedSteps roadSpeedSteps(float engineSpeed, float tireDiameter, float gearRatio,
                              float finalDriveRatio);
// The road speed in miles per hour: whole-number rounding of s; RuntimeError
// as above, or when s rounds outside -32768..32767.
Whole rpmToMph(float engineSpeed, float tireDiameter, float gearRatio, float finalDriveRatio);

// Engine speed from road speed, step by step:
//   a = road speed x gear ratio;  b = a x final drive ratio;  c = b x 336;
//   d = c / tire diameter.
struct EngineSpeedSteps {
  float a, b, c, d;
};
// RuntimeError when the tire diameter is zero or a step overflows.
EngineSpeedSteps engineSpeedSteps(float roadSpeed, float tireDiameter, float gearRatio,
                                  float finalDriveRatio);
// The engine speed in revolutions per minute: whole-number rounding of d;
// RuntimeError as above, or when d rounds outside -32768..32767.
Whole mphToRpm(float roadSpeed, float tireDiameter, float gearRatio, float finalDriveRatio);

// The engine speed a shift drops by: the shift speed less the next gear's
// engine speed at the same road speed, in single precision; RuntimeError
// when it overflows.
float shiftDrop(float shiftSpeed, float nextGearSpeed);

}  // namespace milvane::calc
