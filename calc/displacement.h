#pragma once
// The engine displacement of the displacement window: the swept volume of
// all cylinders, in cubic centimetres and in cubic inches.
//
// The result comes in two steps because the window writes the first result
// before the second exists: the first is computed from the inputs in the
// measure that matches the unit of bore and stroke (cc for millimetres,
// cubic inches for inches), stored as a single-precision value and written;
// only then is the second derived from that stored single value. When that
// derivation fails (cc beyond single precision) the first result is already
// on screen and stays there.
//
// Precision: bore / 20 (or / 2) and the radius squared are single-precision
// steps; from the multiplication by the double constant 3.14159 on, the
// product is formed left to right in double precision, then stored as single.
// The conversion multiplies or divides by the double 2.54 three times rather
// than once by its cube; the rounding of each step is part of the rule.

#include "calc/number.h"

namespace milvane::calc {

// The unit in which bore and stroke are typed.
enum class LengthUnit { Millimetres, Inches };

// The measure of a displacement.
enum class VolumeMeasure { CubicCentimetres, CubicInches };

struct Displacement {
  VolumeMeasure measure;
  float value;  // stored single precision
};

// The first result: cylinders x pi x radius squared x stroke, in cc when bore
// and stroke are millimetres, in cubic inches when they are inches.
// RuntimeError when a step overflows. No range checks: zero, negative and
// fractional entries are computed like any other.
Displacement displacement(float bore, float stroke, float cylinders, LengthUnit unit);

// The same displacement in the other measure, derived from the stored single
// value: cc / 2.54 / 2.54 / 2.54 or ci x 2.54 x 2.54 x 2.54 in double
// precision, stored as single. RuntimeError when it overflows single
// precision (cubic inches above about 2.08E+37).
Displacement inOtherMeasure(Displacement first);

}  // namespace milvane::calc
