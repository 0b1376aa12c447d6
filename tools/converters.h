/*
 * Declares the boxes of the two speed windows in two namespaces that use the same member names, so
 * each kTool and run pick up their own window's boxes without qualification. The tire, gear and
 * final drive boxes carry the same captions, descriptions and alternative names in both namespaces
 * and differ only in control name.
 */
#pragma once
// The two speed converters: frmtrans (RPM to MPH) and frmtrn2 (MPH to RPM).
// Each has one result box, written last, and no option.

#include "tools/tool.h"

namespace milvane::tools {

namespace rpm_to_mph {
// Control names in frmtrans end in 1 (txtrpm1, txttire1, txtrp1); the same inputs in frmtrn2 lack
// it, so the two sets cannot be swapped.
inline constexpr Box kRpm{"txtrpm1", "rpm", "RPM", "Engine speed in revolutions per minute", "rpm", {},
                         "engine speed, engine rpm"};
inline constexpr Box kTire{"txttire1", "tire", "Tire Diameter (in.)", "Tire diameter in inches", "in", {},
                          "tire diameter, tire dia, tyre, tyre diameter"};
inline constexpr Box kGear{"txtgear1", "gear", "Gear Ratio", "Gear ratio, the transmission gear's ratio to one", "", {},
                          "transmission ratio, trans ratio"};
inline constexpr Box kFinalDrive{"txtrp1", "final-drive", "Final Drive Ratio",
                                 "Final drive ratio, the axle's ratio to one", "", {},
                                 "final drive, rear end ratio, rear end, axle ratio, diff ratio"};
inline constexpr Box kInputs[] = {kRpm, kTire, kGear, kFinalDrive};
// Result boxes pass only five fields: no start value and no alternative names.
inline constexpr Box kMph{"txtmph1", "mph", "MPH", "Result: road speed in miles per hour", "mph"};
inline constexpr Box kResults[] = {kMph};
inline constexpr std::string_view kWindow = "frmtrans";
inline constexpr std::string_view kSummary = "Road speed from engine speed";
extern const Tool kTool;
}  // namespace rpm_to_mph

namespace mph_to_rpm {
// kMph is an input here, with its own description and alternative names, while in rpm_to_mph the
// box of the same name is the result.
inline constexpr Box kMph{"txtmph", "mph", "MPH", "Road speed in miles per hour", "mph", {},
                         "road speed, speed"};
inline constexpr Box kTire{"txttire", "tire", "Tire Diameter (in.)", "Tire diameter in inches", "in", {},
                          "tire diameter, tire dia, tyre, tyre diameter"};
inline constexpr Box kGear{"txtgear", "gear", "Gear Ratio", "Gear ratio, the transmission gear's ratio to one", "", {},
                          "transmission ratio, trans ratio"};
inline constexpr Box kFinalDrive{"txtrp", "final-drive", "Final Drive Ratio",
                                 "Final drive ratio, the axle's ratio to one", "", {},
                                 "final drive, rear end ratio, rear end, axle ratio, diff ratio"};
inline constexpr Box kInputs[] = {kMph, kTire, kGear, kFinalDrive};
inline constexpr Box kRpm{"txtrpm", "rpm", "RPM", "Result: engine speed in revolutions per minute", "rpm"};
inline constexpr Box kResults[] = {kRpm};
inline constexpr std::string_view kWindow = "frmtrn2";
inline constexpr std::string_view kSummary = "Engine speed from road speed";
extern const Tool kTool;
}  // namespace mph_to_rpm

}  // namespace milvane::tools
