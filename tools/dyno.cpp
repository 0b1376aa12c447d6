#include "tools/dyno.h"

#include "calc/dyno.h"

namespace milvane::tools::dyno {
namespace {

// Everything that can fail, the power-to-weight ratio included, is computed
// before the first write, so a bad entry writes nothing.
void run(Readings& read, Writes& write, Outcome& out) {
  calc::DynoInputs in;
  in.frontWheel = read.optionSelected();
  in.carWeight = read.single(kCarWeight);
  in.passengerWeight = read.single(kPassengerWeight);
  in.elapsedTime = read.single(kEt);
  in.trapSpeed = read.single(kMph);
  in.sixtyFootTime = read.single(kSixtyFoot);
  // Pressure and temperature are read last, in double precision, for the
  // tests of the two air tables.
  in.pressure = read.dbl(kPressure);
  in.temperature = read.dbl(kTemperature);
  const calc::DynoResult r = calc::runDyno(in);
  out.countUpTo = r.averageHorsepower;
  write.single(kPowerToWeight, r.powerToWeight);
  write.whole(kAverageHp, r.averageHorsepower);
  write.whole(kEtHp, r.etEstimate);
  write.whole(kMphHp, r.mphEstimate);
}

}  // namespace

const Tool kTool{{.window = kWindow,
                  .command = "dyno",
                  .summary = "Horsepower from one quarter-mile run",
                  .inputs = kInputs,
                  .requiredMessage = "Enter all data, except HP & PWR WT",
                  .option = kDrive,
                  .results = kResults,
                  .seasonChart = true},
                 run};

}  // namespace milvane::tools::dyno
