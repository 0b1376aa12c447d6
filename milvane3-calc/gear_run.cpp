#include "milvane3-calc/gear_run.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "milvane3-calc/options.h"
#include "milvane3-calc/program.h"
#include "milvane3-calc/records.h"
#include "runlog/csv.h"
#include "tools/converters.h"
#include "tools/quoted.h"

namespace milvane::cli {
namespace {

namespace to_mph = tools::rpm_to_mph;
using charts::GearChartEntries;
using charts::GearEntry;
using charts::ShiftTable;

// The tire and the final drive are each one entry of both converters,
// given with the option of the converters' box (its column names the same
// entry in both); the gear ratio is given once for each gear, and the
// engine speed of RPM to MPH at every shift.
const std::string kTireOption = optionOf(to_mph::kTire);
const std::string kFinalDriveOption = optionOf(to_mph::kFinalDrive);
constexpr std::string_view kGearsOption = "--gears";
constexpr std::string_view kShiftRpmOption = "--shift-rpm";
constexpr std::string_view kRedlineOption = "--redline";  // the chart's own

// The gears as given: each value, and in a notation whose decimal mark is
// not a comma, each comma-separated item of it.
std::vector<std::string> gearList(const std::vector<std::string>& given, const calc::NumberLocale& locale) {
  std::vector<std::string> gears;
  for (const std::string& value : given) {
    if (locale.decimal == ",") {
      gears.push_back(value);
      continue;
    }
    std::size_t start = 0;
    for (std::size_t comma; (comma = value.find(',', start)) != std::string::npos; start = comma + 1)
      gears.push_back(value.substr(start, comma - start));
    gears.push_back(value.substr(start));
  }
  return gears;
}

// What the table's message is about: the option whose text did not read
// (`--gears: "x"`), or the gear where a step of the arithmetic failed.
std::string whereOf(const ShiftTable& table, const GearChartEntries& entries) {
  if (table.entry == nullptr) return charts::gearName(table.gear) + " gear";
  const auto given = [](std::string_view option, const std::string& text) {
    return std::string(option) + ": " + tools::quoted(text);
  };
  const std::optional<GearEntry> entry = charts::failedEntry(table);
  if (entry == GearEntry::ShiftRpm) return given(kShiftRpmOption, entries.shiftRpm);
  if (entry == GearEntry::Tire) return given(kTireOption, entries.tire);
  if (entry == GearEntry::FinalDrive) return given(kFinalDriveOption, entries.finalDrive);
  if (entry == GearEntry::Gear) return given(kGearsOption, entries.gears[table.gear]);
  return "gear " + std::to_string(table.gear + 1);
}

// The table in the record forms: a record for each gear, and the message.
std::string tableText(const ShiftTable& table, const GearChartEntries& entries, Format format,
                      const calc::NumberLocale& locale) {
  const auto orNull = [](const std::string& t) { return t.empty() ? std::nullopt : Text(t); };
  std::vector<std::vector<std::string>> cells;
  std::vector<std::vector<Text>> records;
  for (std::size_t g = 0; g < table.rows.size(); ++g) cells.push_back(charts::cellsOf(table, g));
  for (const std::vector<std::string>& row : cells) records.emplace_back(row.begin(), row.end());
  for (std::vector<Text>& record : records)
    for (Text& text : record)
      if (text->empty()) text = std::nullopt;  // the top gear has no next gear and no drop
  const std::vector<std::string> headings = charts::shiftTableHeadings(entries.shiftRpm);
  std::vector<Column> columns;
  for (std::size_t c = 0; c < headings.size(); ++c) columns.push_back({charts::kShiftTableColumns[c], headings[c]});
  const RecordWriter writer(format, std::move(columns), runlog::csvDelimiter(locale));
  return writer.list("gears", records, orNull(table.message));
}

}  // namespace

GearChartCommand::GearChartCommand(CLI::App& program)
    : app_(program.add_subcommand(kName,
                                  "Road speed at the shift speed in every gear and the engine speed it drops to in "
                                  "the next, as the two speed converters give them")) {
  app_->add_option(kTireOption, entries_.tire,
                   std::string(to_mph::kTire.role) + " [" + std::string(to_mph::kTire.unit) + "]")
      ->required();
  app_->add_option(kFinalDriveOption, entries_.finalDrive, std::string(to_mph::kFinalDrive.role))->required();
  app_->add_option(std::string(kGearsOption), gears_,
                   "the gear ratios, first gear first: 3.45,1.94,1.29 (with a decimal comma: 3,45 1,94 1,29)")
      ->required()
      ->expected(1, -1);
  app_->add_option(std::string(kShiftRpmOption), entries_.shiftRpm, "the engine speed of every shift [rpm]")
      ->required();
  app_->add_option(std::string(kRedlineOption), entries_.redline, "marked on the chart, and the top of its axis [rpm]");
  addFormatOption(*app_, format_, "output");
  addSizeOption(*app_, chartSize_, addChartOption(*app_, chart_, "draw the gear chart into this SVG or PNG file"));
  addLocaleOption(*app_, locale_);
  app_->add_option("--output", output_, "write the table to this file, replaced only when complete");
}

bool GearChartCommand::given() const { return app_->parsed(); }

int GearChartCommand::run() const {
  return runInto(locale_, output_, [this](const calc::NumberLocale& locale, Output& out) { return runIn(locale, out); });
}

int GearChartCommand::runIn(const calc::NumberLocale& locale, Output& out) const {
  GearChartEntries entries = entries_;
  entries.gears = gearList(gears_, locale);
  // The redline is the chart's option: a bad one is a wrong command.
  if (!charts::redlineReads(entries, locale)) {
    say(std::string(kRedlineOption) + ": " + tools::quoted(*entries.redline) + " is no number");
    return kCommandWrong;
  }
  const ShiftTable table = shiftTable(entries, locale);
  out.write(tableText(table, entries, formatNamed(format_), locale));
  if (!table.message.empty()) {
    say(whereOf(table, entries) + ": " + table.message);
    return kSomeMessage;
  }
  if (!chart_.empty()) writeChart(charts::gearChart(entries, table, locale), chart_, chartSize_);
  return kNoMessage;
}

}  // namespace milvane::cli
