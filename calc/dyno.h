#pragma once
// The quarter-mile dyno: two horsepower estimates from one drag-strip run,
// one from weight and elapsed time, one from weight and trap speed, both
// corrected for air pressure and temperature, their mean, and the car
// weight per horsepower.
//
// Every value of the run is single precision except where a constant is a
// double-precision one (2.2, the divisors 6.4 to 5.95, the factors of the
// two air tables): such a constant makes its step double precision, or is
// rounded to single precision when it is stored. The order of the steps and
// their grouping are part of the rule, since each intermediate result is
// stored in single precision before the next step uses it.

#include "calc/number.h"

namespace milvane::calc {

// The ET and MPH divisors of a car weight's class. The thresholds are
// strict: 1599 is the lightest class, 1599.5 the next.
struct WeightClass {
  float etDivisor;
  float mphDivisor;
};
WeightClass weightClass(float carWeight);

// The barometric factor of a pressure in inches of mercury: 1 at 29.92 and
// above, rising as the pressure falls below each row of its table (a
// pressure equal to a row's value belongs to the band above it).
float barometricFactor(double pressure);

// The temperature factor of an air temperature in degrees Fahrenheit: 1.126
// at 200 and above, falling with each row below (70 gives 1.01, 69.9 gives 1).
float temperatureFactor(double temperature);

// A run's 60-ft time and air where none were measured, which the dyno
// window starts its boxes with. A 60-ft time of kSixtyFootTime adjusts the
// elapsed time by nothing (but for its single-precision rounding).
inline constexpr double kSixtyFootTime = 2.2;         // seconds
inline constexpr double kBarometricPressure = 29.92;  // inches of mercury
inline constexpr double kAirTemperature = 75;         // degrees Fahrenheit

struct DynoInputs {
  float carWeight = 0;                    // pounds
  float passengerWeight = 0;              // pounds
  float elapsedTime = 0;                  // quarter-mile ET, seconds
  float trapSpeed = 0;                    // miles per hour
  float sixtyFootTime = 0;                // seconds
  bool frontWheel = true;                 // rear-wheel drive takes 100 lb off the ET estimate
  double pressure = kBarometricPressure;  // inches of mercury, as read in double precision
  double temperature = kAirTemperature;   // degrees Fahrenheit, as read in double precision
};

struct DynoResult {
  // The two estimates before the air correction, each already whole.
  Whole etEstimateUncorrected;
  Whole mphEstimateUncorrected;
  // What the window shows.
  Whole etEstimate;
  Whole mphEstimate;
  Whole averageHorsepower;  // the half of an odd sum goes to the even neighbour
  float powerToWeight;      // car weight / average horsepower
};

// The whole run. RuntimeError when any step fails: an ET plus 60-ft
// adjustment of 0 (a division by zero), an estimate, a corrected estimate,
// their sum or the average outside -32768..32767, an average of 0 (the
// ratio divides by it), or a step that overflows. A negative average is no
// failure.
DynoResult runDyno(const DynoInputs& in);

}  // namespace milvane::calc
