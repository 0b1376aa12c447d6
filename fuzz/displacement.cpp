// The displacement handler fed with arbitrary field texts (see fields.h):
// bore, stroke, cylinders; bit 1 of the first byte chooses inches. Every
// input ends in both results, in the first result alone when deriving the
// second overflows, or in one of the two messages; a result that is
// written is finite and its text reads back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fields.h"
#include "tools/displacement.h"

using namespace milvane;
namespace d = tools::displacement;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const tools::Outcome out = fuzz::calculate(d::kTool, data, size);
  if (out.writes.empty()) return 0;
  // The chosen unit's volume first, then the other.
  const tools::Box& first = (data[0] & 2) == 0 ? d::kCc : d::kCid;
  const tools::Box& second = (data[0] & 2) == 0 ? d::kCid : d::kCc;
  if (out.writes[0].box->name != first.name) std::abort();
  if (out.writes.size() == 2 ? out.writes[1].box->name != second.name
                             : out.message != tools::Outcome::Message::BadEntry)
    std::abort();
  return 0;
}
