/*
 * Reads the five compression inputs and the unit option, lets calc::compressionRatio do the
 * arithmetic and writes its one result; kTool ties this run to the window, boxes, option and
 * message declared in the header.
 */
#include "tools/compression.h"

#include "calc/compression.h"

namespace milvane::tools::compression {
namespace {

// One result, written last.
void run(Readings& read, Writes& write, Outcome&) {
  calc::CompressionInputs in{};
  in.bore = read.single(kBore);
  in.stroke = read.single(kStroke);
  in.chamberVolume = read.single(kChamber);
  in.gasketVolume = read.single(kGasket);
  in.deckVolume = read.single(kDeck);
  // optmm, the option's first button, selected means millimetres; optin selected means inches.
  const auto unit = read.optionSelected() ? calc::LengthUnit::Millimetres : calc::LengthUnit::Inches;
  write.single(kRatio, calc::compressionRatio(in, unit));
}

}  // namespace

const Tool kTool{{.window = kWindow,
                  .command = "compression-ratio",
                  .summary = "Static compression ratio of one cylinder",
                  .inputs = kInputs,
                  .requiredMessage = "Enter all data, except CR",
                  .option = kUnits,
                  .results = kResults},
                 run};

}  // namespace milvane::tools::compression
