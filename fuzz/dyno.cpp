// The dyno run fed with arbitrary field texts (see fields.h), in the order
// of its required-field list: car weight, passenger weight, ET, 60-ft time,
// MPH, temperature, pressure; bit 1 of the first byte chooses Rear Wheel.
// The five run figures are read in single precision and the two air figures
// in double, as the window reads them. Every input ends in four results
// (whole-number texts that read back, a finite ratio whose text reads back,
// an average between the two estimates and never 0, which the count-up and
// the ratio rely on) or in one of the two messages.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "calc/dyno.h"
#include "fuzz/fields.h"

using namespace milvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Fields<7> f;
  if (!fuzz::split(data, size, f) || !f.filled()) return 0;
  try {
    calc::DynoInputs in;
    in.frontWheel = f.firstOption;
    in.carWeight = f.single(0);
    in.passengerWeight = f.single(1);
    in.elapsedTime = f.single(2);
    in.trapSpeed = f.single(4);
    in.sixtyFootTime = f.single(3);
    in.pressure = f.dbl(6);
    in.temperature = f.dbl(5);
    const calc::DynoResult r = calc::runDyno(in);
    fuzz::requireSingleText(r.powerToWeight, f.locale);
    fuzz::requireWholeText(r.averageHorsepower, f.locale);
    fuzz::requireWholeText(r.etEstimate, f.locale);
    fuzz::requireWholeText(r.mphEstimate, f.locale);
    // The average lies between the two estimates (the count-up's bound).
    const int low = r.etEstimate < r.mphEstimate ? r.etEstimate : r.mphEstimate;
    const int high = r.etEstimate < r.mphEstimate ? r.mphEstimate : r.etEstimate;
    if (r.averageHorsepower < low || r.averageHorsepower > high || r.averageHorsepower == 0)
      std::abort();
  } catch (const calc::RuntimeError&) {
  }
  return 0;
}
