// The RPM-to-MPH calculation fed with arbitrary field texts (see fields.h):
// engine speed, tire diameter, gear ratio, final drive ratio. Every input
// ends in a road speed whose text reads back, or in one of the two messages.

#include <cstddef>
#include <cstdint>

#include "calc/converters.h"
#include "fuzz/fields.h"

using namespace milvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Fields<4> f;
  if (!fuzz::split(data, size, f) || !f.filled()) return 0;
  try {
    const float engineSpeed = f.single(0);
    const float tireDiameter = f.single(1);
    const float gearRatio = f.single(2);
    const float finalDriveRatio = f.single(3);
    fuzz::requireWholeText(calc::rpmToMph(engineSpeed, tireDiameter, gearRatio, finalDriveRatio),
                           f.locale);
  } catch (const calc::RuntimeError&) {
  }
  return 0;
}
