// The compression ratio handler fed with arbitrary field texts (see
// fields.h): bore, stroke, chamber, gasket and deck volumes; bit 1 of the
// first byte chooses inches. Every input ends in a finite ratio whose text
// reads back, or in one of the two messages.

#include <cstddef>
#include <cstdint>

#include "fuzz/fields.h"
#include "tools/compression.h"

using namespace milvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0) fuzz::calculate(tools::compression::kTool, data, size);
  return 0;
}
