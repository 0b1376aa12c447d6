// The dyno handler fed with arbitrary field texts (see fields.h), in the
// order of its required-field list: car weight, passenger weight, ET, 60-ft
// time, MPH, temperature, pressure; bit 1 of the first byte chooses Rear
// Wheel. Every input ends in four results (whole-number texts that read
// back, a finite ratio whose text reads back, an average between the two
// estimates and never 0, which the count-up and the ratio rely on, and a
// count-up to that average) or in one of the two messages with nothing
// written.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "fuzz/fields.h"
#include "tools/dyno.h"

using namespace milvane;
namespace d = tools::dyno;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const tools::Outcome out = fuzz::calculate(d::kTool, data, size);
  if (out.message != tools::Outcome::Message::None) {
    if (!out.writes.empty()) std::abort();
    return 0;
  }
  const int et = std::get<calc::Whole>(*out.valueOf(d::kEtHp));
  const int mph = std::get<calc::Whole>(*out.valueOf(d::kMphHp));
  const int average = std::get<calc::Whole>(*out.valueOf(d::kAverageHp));
  // The average lies between the two estimates (the count-up's bound).
  const int low = et < mph ? et : mph;
  const int high = et < mph ? mph : et;
  if (average < low || average > high || average == 0 || out.countUpTo != average) std::abort();
  return 0;
}
