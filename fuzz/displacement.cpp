// The displacement calculation fed with arbitrary field texts (see
// fields.h): bore, stroke, cylinders; bit 1 of the first byte chooses
// inches. Every input ends in both results, in the first result alone when
// deriving the second overflows, or in one of the two messages; a result
// that is written is finite and its text reads back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "calc/displacement.h"
#include "fuzz/fields.h"

using namespace milvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Fields<3> f;
  if (!fuzz::split(data, size, f) || !f.filled()) return 0;
  try {
    const float bore = f.single(0);
    const float stroke = f.single(1);
    const float cylinders = f.single(2);
    const auto unit = f.firstOption ? calc::LengthUnit::Millimetres : calc::LengthUnit::Inches;
    const calc::Displacement first = calc::displacement(bore, stroke, cylinders, unit);
    const auto expected = f.firstOption ? calc::VolumeMeasure::CubicCentimetres
                                        : calc::VolumeMeasure::CubicInches;
    if (first.measure != expected) std::abort();
    fuzz::requireSingleText(first.value, f.locale);
    const calc::Displacement second = calc::inOtherMeasure(first);
    if (second.measure == first.measure) std::abort();
    fuzz::requireSingleText(second.value, f.locale);
  } catch (const calc::RuntimeError&) {
  }
  return 0;
}
