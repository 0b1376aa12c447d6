#pragma once
// Constants that more than one calculation uses, in the precision that the
// rules give them.

#include "calc/number.h"

namespace milvane::calc {

// Pi to five decimals, double precision: the displacement and the
// compression ratio both take the swept volume with this value, not a more
// precise one.
inline constexpr double kPi = 3.14159;

// A bore in millimetres divided by this whole number is the radius in
// centimetres.
inline constexpr Whole kMillimetreDiameterToCentimetreRadius = 20;
inline constexpr double kMillimetresPerCentimetre = 10;

}  // namespace milvane::calc
