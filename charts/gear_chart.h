#pragma once
// The gear chart: engine speed against road speed in every gear, from rest
// to the shift speed, with the drop at each shift. Every figure is one the
// speed converter windows give for the same entries: the road speed at the
// shift speed by the RPM-to-MPH handler, the next gear's engine speed by
// the MPH-to-RPM handler on that road speed's text, as a user would type it
// across from one window to the other.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/number.h"
#include "plot/chart.h"
#include "tools/converters.h"

namespace milvane::charts {

// The entries as typed, in the user's notation.
struct GearChartEntries {
  std::string tire;
  std::string finalDrive;
  std::vector<std::string> gears;  // first gear first
  std::string shiftRpm;
  std::optional<std::string> redline;
};

struct GearRow {
  std::string ratio;  // as typed
  std::string mph;    // the road speed at the shift speed
  // In the next gear at that road speed, and the drop from the shift speed
  // to it; empty in the top gear.
  std::string nextRpm;
  std::string drop;
  // The values of the converters behind mph and nextRpm, for the picture.
  double mphValue = 0;
  double nextRpmValue = 0;
};

// The road speed at each gear's shift and the engine speed it drops to in
// the next gear (not the windows' menu of gear tables).
struct ShiftTable {
  std::vector<GearRow> rows;  // every gear, or those before a message about a gear
  // The windows' message, empty when there is none; the gear it came in
  // and the converter's input box it is about: the box whose text did not
  // read, or none when a step of the arithmetic failed.
  std::string message;
  std::size_t gear = 0;
  const tools::Box* entry = nullptr;
};

ShiftTable shiftTable(const GearChartEntries& entries, const calc::NumberLocale& locale);

// The entry a table's message is about, when a converter's box did not
// read: the tire and the final drive are one entry of both converters, a
// gear's ratio is table.gear's. Nothing when a step of table.gear's
// arithmetic failed, or for a text the table carries from one converter to
// the other (the road speed at the shift).
enum class GearEntry { Tire, FinalDrive, Gear, ShiftRpm };
std::optional<GearEntry> failedEntry(const ShiftTable& table);

// The redline is the chart's alone, no converter's entry, so the table
// says nothing of it: none, or one that reads as an engine speed.
bool redlineReads(const GearChartEntries& entries, const calc::NumberLocale& locale);

// The table's columns: their headings ("MPH at 6500 rpm", "MPH at shift"
// while no shift speed is given) and their names in a CSV file, and a
// row's cells in that order (the last two empty in the top gear).
std::vector<std::string> shiftTableHeadings(const std::string& shiftRpm);
inline constexpr std::string_view kShiftTableColumns[] = {"gear", "ratio", "mph", "next-gear-rpm", "drop"};
std::vector<std::string> cellsOf(const ShiftTable& table, std::size_t gear);

// The table as a CSV file: the column names, then a row per gear.
std::string shiftTableCsv(const ShiftTable& table, const calc::NumberLocale& locale);

// The captions of the entries that are no converter's box: the engine
// speed of every shift, and the redline that only the chart reads.
inline constexpr std::string_view kShiftRpmCaption = "Shift RPM";
inline constexpr std::string_view kShiftRpmRole = "Engine speed of every shift, in revolutions per minute";
inline constexpr std::string_view kRedlineCaption = "Redline RPM";
inline constexpr std::string_view kRedlineRole = "Marked on the chart, and the top of its axis; may stay empty";

// The picture of a complete table: a line per gear from rest to its shift
// point, the drop at each shift, the shift speed (and redline) marked.
plot::Chart gearChart(const GearChartEntries& entries, const ShiftTable& table, const calc::NumberLocale& locale);
// The chart's axes before any entry is given, with a note on what to give.
plot::Chart emptyGearChart();

// "1st", "2nd", "3rd", "4th", ...
std::string gearName(std::size_t gear);

}  // namespace milvane::charts
