/*
 * Binds each speed converter to its run function: run reads four input boxes as floats, passes
 * them in a fixed order to the matching calc conversion and writes the answer through write.whole
 * into the one result box. Neither tool has an option, so both pass std::nullopt.
 */
#include "tools/converters.h"

#include <optional>

#include "calc/converters.h"

namespace milvane::tools {

namespace rpm_to_mph {
namespace {
void run(Readings& read, Writes& write, Outcome&) {
  const float engineSpeed = read.single(kRpm);
  const float tireDiameter = read.single(kTire);
  const float gearRatio = read.single(kGear);
  const float finalDriveRatio = read.single(kFinalDrive);
  write.whole(kMph, calc::rpmToMph(engineSpeed, tireDiameter, gearRatio, finalDriveRatio));
}
}  // namespace

const Tool kTool{{.window = kWindow,
                  .command = "rpm-to-mph",
                  .summary = kSummary,
                  .inputs = kInputs,
                  .requiredMessage = "Enter all data, except MPH",
                  .option = std::nullopt,
                  .results = kResults},
                 run};
}  // namespace rpm_to_mph

namespace mph_to_rpm {
namespace {
// Here kMph is the input and kRpm the result, the reverse of rpm_to_mph, and both names resolve to
// this namespace's boxes txtmph and txtrpm.
void run(Readings& read, Writes& write, Outcome&) {
  const float roadSpeed = read.single(kMph);
  const float tireDiameter = read.single(kTire);
  const float gearRatio = read.single(kGear);
  const float finalDriveRatio = read.single(kFinalDrive);
  write.whole(kRpm, calc::mphToRpm(roadSpeed, tireDiameter, gearRatio, finalDriveRatio));
}
}  // namespace

const Tool kTool{{.window = kWindow,
                  .command = "mph-to-rpm",
                  .summary = kSummary,
                  .inputs = kInputs,
                  .requiredMessage = "Enter all data, except RPM",
                  .option = std::nullopt,
                  .results = kResults},
                 run};
}  // namespace mph_to_rpm

}  // namespace milvane::tools
