// The compression ratio fed with arbitrary field texts (see fields.h): bore,
// stroke, chamber, gasket and deck volumes; bit 1 of the first byte chooses
// inches. Every input ends in a finite ratio whose text reads back, or in
// one of the two messages.

#include <cstddef>
#include <cstdint>

#include "calc/compression.h"
#include "fuzz/fields.h"

using namespace milvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Fields<5> f;
  if (!fuzz::split(data, size, f) || !f.filled()) return 0;
  try {
    calc::CompressionInputs in{};
    in.bore = f.single(0);
    in.stroke = f.single(1);
    in.chamberVolume = f.single(2);
    in.gasketVolume = f.single(3);
    in.deckVolume = f.single(4);
    const auto unit = f.firstOption ? calc::LengthUnit::Millimetres : calc::LengthUnit::Inches;
    fuzz::requireSingleText(calc::compressionRatio(in, unit), f.locale);
  } catch (const calc::RuntimeError&) {
  }
  return 0;
}
