#pragma once
// The gear chart's subcommand: the road speed at the shift speed in every
// gear and the engine speed it drops to in the next, as the two speed
// converters give them (charts/gear_chart.h), as a table in one of the
// record forms and, with --chart, as a picture. A message is said on the
// standard error with the option it is about, and no picture is drawn.

#include <optional>
#include <string>
#include <vector>

#include "calc/number.h"
#include "milvane3-calc/output.h"
#include "charts/gear_chart.h"

namespace CLI {
class App;
}  // namespace CLI

namespace milvane::cli {

class GearChartCommand {
 public:
  // Adds the subcommand to the program's.
  explicit GearChartCommand(CLI::App& program);
  GearChartCommand(const GearChartCommand&) = delete;
  GearChartCommand& operator=(const GearChartCommand&) = delete;

  static constexpr const char* kName = "gear-chart";

  // Whether the command line chose this subcommand.
  bool given() const;
  int run() const;

 private:
  int runIn(const calc::NumberLocale& locale, Output& out) const;

  CLI::App* app_;
  charts::GearChartEntries entries_;  // but the gears
  std::vector<std::string> gears_;         // as given, taken apart in the notation when run
  std::string format_;
  std::string chart_;
  std::string chartSize_;
  std::string locale_ = "C";
  std::string output_;
};

}  // namespace milvane::cli
