#pragma once
// The static compression ratio of one cylinder: (swept volume + clearance
// volume) / clearance volume, the clearance volume being the sum of the
// chamber, head gasket and deck height volumes, always typed in cc.
//
// Precision, in the order of the steps:
//   swept, millimetres: bore / 20 x bore / 20 in single precision, then
//     x 3.14159 x stroke / 10 in double;
//   swept, inches: bore x K / 20 x bore x K / 20 in single precision, then
//     x 3.14159 x stroke x K / 10 in double, where K is 25.4 held in single
//     precision (25.399999618530273 once widened). The single factor is part
//     of the rule: an exact 25.4 gives 8.541226 for bore 3.75, stroke 3,
//     volumes 64, 8, 0, where the rule gives 8.541225;
//   total = swept + chamber + gasket + deck, left to right in double;
//   clearance = (chamber + gasket) + deck in single precision;
//   ratio = total / clearance in double, stored as single.

#include "calc/displacement.h"
#include "calc/number.h"

namespace milvane::calc {

struct CompressionInputs {
  float bore;
  float stroke;
  float chamberVolume;  // cc
  float gasketVolume;   // cc
  float deckVolume;     // cc
};

// RuntimeError when the clearance volume is zero (0 / 0 included) or a step
// overflows. No range checks otherwise: zero, negative and fractional entries
// are computed like any other.
float compressionRatio(const CompressionInputs& in, LengthUnit unit);

}  // namespace milvane::calc
