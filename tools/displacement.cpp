#include "tools/displacement.h"

#include "calc/displacement.h"

namespace milvane::tools::displacement {
namespace {

const Box& boxFor(calc::VolumeMeasure measure) {
  return measure == calc::VolumeMeasure::CubicCentimetres ? kCc : kCid;
}

// The first result is written before the second is derived from it, so a
// second result that overflows leaves the first written: millimetres write
// txtcc then txtin, inches txtin then txtcc.
void run(Readings& read, Writes& write, Outcome&) {
  const float bore = read.single(kBore);
  const float stroke = read.single(kStroke);
  const float cylinders = read.single(kCylinders);
  const auto unit = read.optionSelected() ? calc::LengthUnit::Millimetres : calc::LengthUnit::Inches;
  const calc::Displacement first = calc::displacement(bore, stroke, cylinders, unit);
  write.single(boxFor(first.measure), first.value);
  const calc::Displacement second = calc::inOtherMeasure(first);
  write.single(boxFor(second.measure), second.value);
}

}  // namespace

const Tool kTool{{.window = kWindow,
                  .command = "displacement",
                  .summary = "Engine displacement from bore, stroke and cylinders",
                  .inputs = kInputs,
                  .requiredMessage = "Enter all data, except Displacement",
                  .option = kUnits,
                  .results = kResults},
                 run};

}  // namespace milvane::tools::displacement
