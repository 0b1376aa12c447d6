// The MPH-to-RPM handler fed with arbitrary field texts (see fields.h):
// road speed, tire diameter, gear ratio, final drive ratio. Every input
// ends in an engine speed whose text reads back, or in one of the two
// messages.

#include <cstddef>
#include <cstdint>

#include "fuzz/fields.h"
#include "tools/converters.h"

using namespace milvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0) fuzz::calculate(tools::mph_to_rpm::kTool, data, size);
  return 0;
}
