/*
 * Declares frmdyno's seven inputs, four results and drive option; three inputs take their start
 * values from constants in calc/dyno.h, which is why that header is included here.
 */
#pragma once
// The quarter-mile dyno, frmdyno: horsepower from one drag-strip run.

#include "calc/dyno.h"
#include "tools/tool.h"

namespace milvane::tools::dyno {

inline constexpr Box kCarWeight{"txtcarwt", "car-weight", "Car Weight (lbs.)", "Car weight in pounds", "lb", {},
                                "vehicle weight, vehicle wt, car wt"};
inline constexpr Box kPassengerWeight{"txtpasswt", "passenger-weight", "Passenger Weight (lbs.)",
                                      "Weight of driver and passengers in pounds", "lb", {},
                                      "driver, driver weight, rider, passenger wt"};
inline constexpr Box kEt{"txtet", "et", "Elapsed Time (ET sec.)", "Quarter-mile elapsed time in seconds", "s", {},
                         "elapsed time, e.t."};
// Sixty-foot time and, below, pressure start from single values, while temperature starts from a
// whole one, each taken from calc/dyno.h.
inline constexpr Box kSixtyFoot{"txt60ft", "sixty-foot", "60 ft. time (sec.)", "60-ft time in seconds", "s",
                                singleStart(calc::kSixtyFootTime), "60 ft, 60ft, 60', sixty foot, 60 foot"};
// txtmph is also a control name in the speed windows, but each window keeps its own name-to-widget
// map, so the names do not clash.
inline constexpr Box kMph{"txtmph", "mph", "MPH", "Trap speed in miles per hour", "mph", {},
                         "trap speed, trap mph, trap"};
inline constexpr Box kTemperature{"txttemp", "temperature", "Temp (F.)", "Air temperature in degrees Fahrenheit",
                                  "°F", wholeStart(calc::kAirTemperature), "temp, air temp, air temperature"};
inline constexpr Box kPressure{"txtbar", "pressure", "Bar Pressure (in. Hg)",
                               "Barometric pressure in inches of mercury", "inHg", singleStart(calc::kBarometricPressure),
                               "baro, barometer, bar pressure, barometric pressure"};
// The required-field list.
inline constexpr Box kInputs[] = {kCarWeight, kPassengerWeight, kEt, kSixtyFoot, kMph, kTemperature, kPressure};

inline constexpr Box kEtHp{"txtethp", "et-hp", "ET HP", "Result: horsepower estimated from the elapsed time", "hp"};
inline constexpr Box kMphHp{"txtmphhp", "mph-hp", "MPH HP", "Result: horsepower estimated from the trap speed",
                            "hp"};
inline constexpr Box kPowerToWeight{"txtwtpwr", "pwr-to-wt", "PWR to WT",
                                    "Result: pounds of car weight per horsepower", "lb/hp"};
inline constexpr Box kAverageHp{"txtavghp", "average-hp", "Average        HP", "Result: average horsepower", "hp"};
// This order, ET HP first, differs from run's write order, which writes power-to-weight first and
// average horsepower second.
inline constexpr Box kResults[] = {kEtHp, kMphHp, kPowerToWeight, kAverageHp};

// Front Wheel, selected when the window opens, or Rear Wheel.
inline constexpr OptionPair kDrive{"optfwd", "optrwd", "drive", "front", "rear", "drive wheels, driven wheels"};

// The name the toolkit loads this window by, and the one screenshots passes to show.
inline constexpr std::string_view kWindow = "frmdyno";
extern const Tool kTool;

}  // namespace milvane::tools::dyno
