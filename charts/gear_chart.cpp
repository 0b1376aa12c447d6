/*
 * Turns a gear chart's typed entries into a table of shift points and a picture of them.
 * shiftTable runs the RPM-to-MPH converter for each gear at the shift speed. Below the top gear it
 * feeds that road speed's text to the MPH-to-RPM converter for the next gear, stopping at the
 * first message and recording where it came from. failedEntry maps such a message back to an
 * entry; cellsOf, shiftTableHeadings and shiftTableCsv lay the table out as text. gearChart draws
 * a complete table: a line per gear, the drops, the shift and redline marks, and notes when the
 * shift is above the redline or the ratios do not fall.
 */
#include "charts/gear_chart.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "calc/converters.h"
#include "runlog/csv.h"
#include "tools/converters.h"

namespace milvane::charts {
namespace {

// Copies a converter's message, the gear it came in and the box it names into the table, and says
// whether there was one. Callers return the table at once on true, so its rows hold only the gears
// before that one.
bool failed(const tools::Outcome& outcome, std::size_t gear, ShiftTable& table) {
  if (outcome.message == tools::Outcome::Message::None) return false;
  table.message = outcome.messageText;
  table.gear = gear;
  table.entry = outcome.field;
  return true;
}

}  // namespace

// Counts from zero, so gear 0 is "1st". The teens test keeps 11 to 13 on "th": gear 10 gives n =
// 11 and n % 100 = 11, so "11th", while gear 21 gives n = 22 and "22nd".
std::string gearName(std::size_t gear) {
  const std::size_t n = gear + 1;
  const char* suffix = "th";
  if (n % 100 < 11 || n % 100 > 13) {
    if (n % 10 == 1) suffix = "st";
    if (n % 10 == 2) suffix = "nd";
    if (n % 10 == 3) suffix = "rd";
  }
  return std::to_string(n) + suffix;
}

ShiftTable shiftTable(const GearChartEntries& entries, const calc::NumberLocale& locale) {
  namespace to_mph = tools::rpm_to_mph;
  namespace to_rpm = tools::mph_to_rpm;
  ShiftTable table;
  for (std::size_t g = 0; g < entries.gears.size(); ++g) {
    tools::Entries atShift(to_mph::kTool);
    atShift.set(to_mph::kRpm, entries.shiftRpm)
        .set(to_mph::kTire, entries.tire)
        .set(to_mph::kGear, entries.gears[g])
        .set(to_mph::kFinalDrive, entries.finalDrive);
    const tools::Outcome speed = to_mph::kTool.calculate(atShift, locale);
    if (failed(speed, g, table)) return table;
    // The row starts with the ratio as typed and the road speed's text and value. nextRpm and drop
    // stay empty for the top gear, which the branch below skips.
    GearRow row{entries.gears[g], *speed.textOf(to_mph::kMph), {}, {}, tools::asDouble(*speed.valueOf(to_mph::kMph))};
    if (g + 1 < entries.gears.size()) {
      tools::Entries inNext(to_rpm::kTool);
      // The road speed goes over as text, not as its value, so the next gear's engine speed
      // matches what typing that figure into the other window would show.
      inNext.set(to_rpm::kMph, row.mph)
          .set(to_rpm::kTire, entries.tire)
          .set(to_rpm::kGear, entries.gears[g + 1])
          .set(to_rpm::kFinalDrive, entries.finalDrive);
      const tools::Outcome next = to_rpm::kTool.calculate(inNext, locale);
      // A failure here is charged to the next gear, whose ratio this call read.
      if (failed(next, g + 1, table)) return table;
      row.nextRpm = *next.textOf(to_rpm::kRpm);
      row.nextRpmValue = tools::asDouble(*next.valueOf(to_rpm::kRpm));
      try {
        const float shift = calc::readSingle(entries.shiftRpm, locale);
        row.drop = calc::singleText(calc::shiftDrop(shift, static_cast<float>(row.nextRpmValue)), locale);
      } catch (const calc::RuntimeError&) {
        // An arithmetic failure leaves entry null, which failedEntry reports as no entry.
        table.message = tools::kBadEntry;
        table.gear = g;
        return table;
      }
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

// A failed box is told apart by its column, which names the same entry in
// both converters.
static_assert(tools::rpm_to_mph::kTire.column == tools::mph_to_rpm::kTire.column &&
              tools::rpm_to_mph::kFinalDrive.column == tools::mph_to_rpm::kFinalDrive.column &&
              tools::rpm_to_mph::kGear.column == tools::mph_to_rpm::kGear.column);

// Boxes from either converter compare by column, and the static_assert above makes tire, final
// drive and gear name the same entry in both. Any column other than these four gives nothing.
std::optional<GearEntry> failedEntry(const ShiftTable& table) {
  namespace to_mph = tools::rpm_to_mph;
  if (table.entry == nullptr) return std::nullopt;
  const std::string_view column = table.entry->column;
  if (column == to_mph::kRpm.column) return GearEntry::ShiftRpm;
  if (column == to_mph::kTire.column) return GearEntry::Tire;
  if (column == to_mph::kFinalDrive.column) return GearEntry::FinalDrive;
  if (column == to_mph::kGear.column) return GearEntry::Gear;
  return std::nullopt;
}

bool redlineReads(const GearChartEntries& entries, const calc::NumberLocale& locale) {
  // An absent redline counts as reading; a present one must pass readSingle, the same read
  // gearChart applies to it.
  if (!entries.redline) return true;
  try {
    calc::readSingle(*entries.redline, locale);
    return true;
  } catch (const calc::RuntimeError&) {
    return false;
  }
}

std::vector<std::string> shiftTableHeadings(const std::string& shiftRpm) {
  return {"Gear", "Ratio", shiftRpm.empty() ? std::string("MPH at shift") : "MPH at " + shiftRpm + " rpm",
          "RPM in next gear", "Drop"};
}

std::vector<std::string> cellsOf(const ShiftTable& table, std::size_t gear) {
  const GearRow& r = table.rows[gear];
  return {gearName(gear), r.ratio, r.mph, r.nextRpm, r.drop};
}

std::string shiftTableCsv(const ShiftTable& table, const calc::NumberLocale& locale) {
  const char d = runlog::csvDelimiter(locale);
  std::string text;
  runlog::appendRow(text, kShiftTableColumns, d);
  for (std::size_t g = 0; g < table.rows.size(); ++g) {
    const std::vector<std::string> cells = cellsOf(table, g);
    runlog::appendRow(text, std::vector<std::string_view>(cells.begin(), cells.end()), d);
  }
  return text;
}

namespace {

// A whole number of rpm in groups of three ("4,210"; "4.210" where the
// decimal mark is a comma), as the drops are labelled.
std::string grouped(const std::string& digits, const calc::NumberLocale& locale) {
  // The group separator is whichever of '.' and ',' is not the decimal mark. Leading non-digits
  // are skipped so a sign is not grouped: "-12345" has first = 1, one insertion at 3 gives
  // "-12,345", and at = 3 ends the loop.
  const std::string separator = locale.decimal == "," ? "." : ",";
  std::string out = digits;
  std::size_t first = 0;
  while (first < out.size() && (out[first] < '0' || out[first] > '9')) ++first;  // a sign
  for (std::size_t at = out.size(); at > first + 3; at -= 3) out.insert(at - 3, separator);
  return out;
}

// A value and its unit that a wrapped title keeps on one line.
std::string withUnit(const std::string& value, std::string_view unit) {
  return value + "\u00A0" + std::string(unit);
}

// The axes' titles, with their units.
void titleAxes(plot::Chart& c) {
  namespace to_mph = tools::rpm_to_mph;
  c.xTitle = "Road speed (" + std::string(to_mph::kMph.unit) + ")";
  c.yTitle = "Engine speed (" + std::string(to_mph::kRpm.unit) + ")";
}

}  // namespace

plot::Chart emptyGearChart() {
  plot::Chart c;
  c.title = "Gear chart";
  titleAxes(c);
  c.legend = false;
  c.notes.push_back("Give the tire, the final drive, each gear's ratio and the " + std::string(kShiftRpmCaption) +
                    ": the table and the chart follow as you type.");
  return c;
}

plot::Chart gearChart(const GearChartEntries& entries, const ShiftTable& table, const calc::NumberLocale& locale) {
  namespace to_mph = tools::rpm_to_mph;
  const auto value = [&locale](const std::string& text) { return calc::readDouble(text, locale); };
  // The shift speed must read here; an unreadable text throws calc::RuntimeError.
  const double shift = calc::readSingle(entries.shiftRpm, locale);
  const std::string rpm(to_mph::kRpm.unit);
  plot::Chart c;
  std::string gears;
  for (const std::string& g : entries.gears) gears += (gears.empty() ? "" : ", ") + g;
  c.title = "Gear chart: tire " + withUnit(entries.tire, to_mph::kTire.unit) + ", final drive " + entries.finalDrive +
            ", gears " + gears + ", shift at " + withUnit(entries.shiftRpm, rpm);
  titleAxes(c);
  c.legend = false;
  // A line per gear, then the drop at each shift, labelled with the engine
  // speed it lands on.
  for (std::size_t g = 0; g < table.rows.size(); ++g) {
    plot::Line line;
    line.label = gearName(g) + " " + table.rows[g].ratio;
    // In one gear the engine speed is proportional to road speed, so two points, rest and the
    // shift point, draw the whole gear.
    line.points = {plot::Point{0, 0}, plot::Point{table.rows[g].mphValue, shift}};
    c.lines.push_back(std::move(line));
  }
  for (const GearRow& row : table.rows) {
    if (row.nextRpm.empty()) continue;
    plot::Line drop;
    drop.label = "\u2192 " + grouped(row.nextRpm, locale) + " " + rpm;
    // Vertical at the shift's road speed, from the shift speed down to the next gear's engine
    // speed. The top gear's row has no nextRpm and is skipped above.
    drop.points = {plot::Point{row.mphValue, shift}, plot::Point{row.mphValue, row.nextRpmValue}};
    drop.dash = plot::Dash::Solid;
    drop.light = true;
    c.lines.push_back(std::move(drop));
  }
  c.marks.push_back({shift, "Shift " + entries.shiftRpm + " " + rpm});
  if (entries.redline) {
    const double redline = calc::readSingle(*entries.redline, locale);
    c.marks.push_back({redline, "Redline " + *entries.redline + " " + rpm});
    c.yMax = redline;
    if (shift > redline)
      c.notes.push_back("The shift speed, " + entries.shiftRpm + " " + rpm + ", is above the redline, " +
                        *entries.redline + " " + rpm + ".");
  }
  // Written as !(a < b) so equal ratios are noted too: 3.20 after 3.20 is not falling.
  for (std::size_t g = 1; g < table.rows.size(); ++g)
    if (!(value(table.rows[g].ratio) < value(table.rows[g - 1].ratio)))
      c.notes.push_back("The gears are not in falling order: " + gearName(g) + " " + table.rows[g].ratio +
                        " after " + gearName(g - 1) + " " + table.rows[g - 1].ratio + ".");
  return c;
}

}  // namespace milvane::charts
