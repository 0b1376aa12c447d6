// milvane3-calc: the five calculations of the tool windows from the command
// line, one run from long options or a whole CSV log, with the windows'
// rules, result texts and messages. No window, no display.
//
// Exit status: 0 when no run had a message, 1 when one did, 2 when the
// command itself was wrong (an unknown option, a file that cannot be read,
// a header that does not fit the tool, ...).

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "chart/chart.h"
#include "tool_charts/gear_chart.h"
#include "tool_charts/season_chart.h"
#include "cli/formats.h"
#include "cli/output.h"
#include "logs/batch.h"
#include "logs/csv.h"
#include "tools/converters.h"
#include "tools/quoted.h"
#include "tools/tool.h"
#include "notation/character_type.h"
#include "notation/number_locale.h"

#ifndef MILVANE_VERSION
#error "MILVANE_VERSION must be defined by the build"
#endif

namespace milvane::cli {

using logs::appendRow;
using logs::Batch;
using logs::BatchRow;
using logs::BatchSettings;
using logs::CommandError;
using namespace tool_charts;

namespace {

using tools::Box;
using tools::Outcome;
using tools::Tool;

// Exit statuses. kCommandWrong takes precedence over a message status in runBatch, and runInto
// returns it without committing the output.
constexpr int kNoMessage = 0;
constexpr int kSomeMessage = 1;
constexpr int kCommandWrong = 2;
constexpr const char* kProgram = "milvane3-calc";

// Every diagnostic, row message and note goes to the standard error as "milvane3-calc: text",
// apart from the results written through Output.
void say(const std::string& text) { std::fprintf(stderr, "%s: %s\n", kProgram, text.c_str()); }

// The delimiter of the CSV this program writes of its own: a semicolon
// where the decimal mark is a comma, as spreadsheets there expect.
char csvDelimiter(const calc::NumberLocale& locale) { return locale.decimal == "," ? ';' : ','; }

// The options of one tool's subcommand as parsed.
struct Command {
  // Set in run before any parsing; runOnce and runBatch dereference it without a check.
  const Tool* tool = nullptr;
  CLI::App* app = nullptr;
  // Indexed like tool.inputs; an element is empty when its option was not given, which runOnce and
  // runBatch both test.
  std::vector<std::optional<std::string>> inputs;  // per input box
  std::optional<std::string> option;               // the option pair's word
  std::string format = "text";
  std::string csv;
  // Kept so that run can tell from its count whether --csv was given, and so other options can
  // need or exclude it.
  CLI::Option* csvOption = nullptr;
  // Empty when not given; otherwise kOneCharacter has checked that it is exactly one byte, and
  // only that byte is used.
  std::string delimiter;
  // Each entry has passed columnNaming, so it holds an '=' with a header after it.
  std::vector<std::string> columns;  // --column INPUT=HEADER
  std::string locale = "C";
  std::string output;
  std::string chart;  // the dyno's season chart
  // Empty when not given; writeChart then leaves the chart's own size.
  std::string chartSize;
  std::string label;  // the log's column that labels each run on it
};

// Takes a file name ending in .svg or .png.
const CLI::Validator kChartFile(
    [](std::string& path) -> std::string {
      // An empty string tells CLI11 the value is accepted; any other text is the error it shows.
      if (chart::formatOf(path)) return {};
      return "draws an SVG or PNG file: give a name ending in .svg or .png";
    },
    "FILE.svg|FILE.png");

// A chart's size as given, "WIDTHxHEIGHT" in pixels; nothing when the text
// is no such size or the chart cannot have it.
std::optional<std::pair<int, int>> chartSize(const std::string& text) {
  // The trailing %c makes a return of exactly 3 mean nothing follows the height: "960x600" gives
  // 3, "960x600px" gives 4 and is refused, and "960,600" reads ',' into x and is refused.
  int width = 0, height = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x' ||
      !chart::sizeAllowed(width, height))
    return std::nullopt;
  return std::pair{width, height};
}

const CLI::Validator kChartSize(
    [](std::string& text) -> std::string {
      if (chartSize(text)) return {};
      return "takes WIDTHxHEIGHT in pixels, from " + std::to_string(chart::kSmallestWidth) + "x" +
             std::to_string(chart::kSmallestHeight) + " to " + std::to_string(chart::kLargestSide) + "x" +
             std::to_string(chart::kLargestSide);
    },
    "WxH");

// The chart is taken by value so its size can be changed without touching the caller's. The path
// has passed kChartFile, so formatOf yields a format here.
void writeChart(chart::Chart picture, const std::string& path, const std::string& size) {
  // An empty or unreadable size leaves the chart's default width and height.
  if (const auto given = chartSize(size)) std::tie(picture.width, picture.height) = *given;
  chart::write(picture, path, *chart::formatOf(path));
}

// One run from the options: every input box an option fills, the others
// their start text or empty, as in a window where nothing was typed.
int runOnce(const Command& cmd, const calc::NumberLocale& locale, Output& out) {
  const Tool& tool = *cmd.tool;
  // Only boxes whose option was given are set; the others behave as untouched boxes of the window.
  tools::Entries entries(tool);
  std::vector<std::string> texts;  // as used, for the record
  for (std::size_t i = 0; i < tool.inputs.size(); ++i) {
    if (cmd.inputs[i]) entries.set(tool.inputs[i], *cmd.inputs[i]);
    // The text shown in the record for each input: the given text, else the box's start text in
    // this locale, else empty.
    texts.push_back(cmd.inputs[i].value_or(Tool::startText(tool.inputs[i], locale).value_or("")));
  }
  // Without --option the tool's selected word is used; a tool with no option gets an empty word
  // that is never written.
  const std::string word = cmd.option.value_or(tool.option ? std::string(tool.option->selectedWord) : "");
  // True for a tool without an option or when the word is the selected word; otherwise the other
  // word is selected.
  entries.selectOption(!tool.option || word == tool.option->selectedWord);
  const Outcome outcome = tool.calculate(entries, locale);

  // The record: the inputs as used, the option's word, the results, the message.
  std::vector<Named> record;
  // The record's order is the inputs in the tool's order, the option, the results and the message;
  // the CSV header and the JSON keys follow it.
  for (std::size_t i = 0; i < tool.inputs.size(); ++i) record.push_back({tool.inputs[i].column, texts[i]});
  if (tool.option) record.push_back({tool.option->column, word});
  for (const Box& box : tool.results) {
    const std::string* result = outcome.textOf(box);
    // A result the outcome lacks becomes JSON null or an empty CSV cell.
    record.push_back({box.column, result != nullptr ? std::optional<std::string_view>(*result) : std::nullopt});
  }
  record.push_back({"message", outcome.message == Outcome::Message::None
                                   ? std::nullopt
                                   : std::optional<std::string_view>(outcome.messageText)});

  std::string text;
  // The text format lists only the results the outcome has, as "caption: text" lines; inputs are
  // not shown, and the message goes to the standard error below.
  if (cmd.format == "text") {
    for (const Box& box : tool.results)
      if (const std::string* result = outcome.textOf(box)) text += tools::captionOnOneLine(box) + ": " + *result + "\n";
  } else if (cmd.format == "csv") {
    std::vector<std::string_view> header, row;
    for (const Named& field : record) {
      header.push_back(field.name);
      row.push_back(field.text.value_or(""));
    }
    // An explicit --delimiter wins; otherwise the locale decides: ';' with a decimal comma, ','
    // else.
    const char d = cmd.delimiter.empty() ? csvDelimiter(locale) : cmd.delimiter.front();
    appendRow(text, header, d);
    appendRow(text, row, d);
  } else {
    text = jsonObject(record) + "\n";
  }
  // The record is written even when there is a message, so its empty result cells sit beside the
  // message.
  out.write(text);

  if (outcome.message == Outcome::Message::None) return kNoMessage;
  std::string where;
  // The box the message concerns is named as its option, e.g. "--et: ".
  if (outcome.field != nullptr) where = "--" + std::string(outcome.field->column) + ": ";
  say(where + std::string(outcome.messageText));
  return kSomeMessage;
}

// The cell of the log that labels the runs on the season chart: the column
// named with --x, or none for the row number.
std::optional<std::size_t> labelCellOf(const Batch& batch, const std::string& name) {
  // Without --x the runs are labelled by row number.
  if (name.empty()) return std::nullopt;
  const std::optional<std::size_t> cell = batch.headerCell(name);
  // A missing column is a wrong command; runBatch's CommandError handler turns it into exit status
  // 2 and no output.
  if (!cell) throw CommandError("--x " + name + ": the header has no such column");
  return cell;
}

// A whole log, read in blocks: memory stays flat however long it is.
int runBatch(const Command& cmd, const calc::NumberLocale& locale, Output& out) {
  const Tool& tool = *cmd.tool;
  BatchSettings settings;
  settings.tool = &tool;
  settings.locale = locale;
  // Without --delimiter the setting keeps Batch's default, which the help describes as taken from
  // the header line.
  if (!cmd.delimiter.empty()) settings.delimiter = cmd.delimiter.front();
  // Each --column entry is split at its first '='; naming one input twice, as in --column et=A
  // --column et=B, is refused before the log is opened.
  for (const std::string& c : cmd.columns) {
    const std::size_t equals = c.find('=');
    if (!settings.headerNames.emplace(c.substr(0, equals), c.substr(equals + 1)).second) {
      say("--column names the header of " + c.substr(0, equals) + " twice");
      return kCommandWrong;
    }
  }
  // Options given next to --csv become constants by column, which the help describes as the inputs
  // a log lacks.
  for (std::size_t i = 0; i < tool.inputs.size(); ++i)
    if (cmd.inputs[i]) settings.constants[std::string(tool.inputs[i].column)] = *cmd.inputs[i];
  if (tool.option && cmd.option) settings.constants[std::string(tool.option->column)] = *cmd.option;

  const bool fromStdin = cmd.csv == "-";
  const std::string inputName = fromStdin ? "the standard input" : cmd.csv;
  // Opened in binary so the bytes reach the CSV reader unchanged, CRLF line ends included.
  std::FILE* in = fromStdin ? stdin : std::fopen(cmd.csv.c_str(), "rb");
  if (in == nullptr) {
    say("cannot read " + inputName + ": " + std::strerror(errno));
    return kCommandWrong;
  }
  // Batch's output buffer, written out and emptied after every feed so it never holds more than a
  // few batches.
  std::string rows;
  // Prints "row N, column: message", or "row N: message" when the message concerns no column.
  Batch batch(std::move(settings), rows, [](std::size_t row, std::string_view where, std::string_view message) {
    say("row " + std::to_string(row) + (where.empty() ? "" : ", " + std::string(where)) + ": " +
        std::string(message));
  });
  batch.onNote([](std::string_view note) { say("note: " + std::string(note)); });
  std::optional<SeasonChart> season;
  if (!cmd.chart.empty()) {
    // The chart is set up on the first row, when the header has been read and --x can be looked up
    // in it.
    batch.onRow([&](const BatchRow& row) {
      if (!season) season.emplace(labelCellOf(batch, cmd.label));
      season->add(row);
    });
  }
  int status = kNoMessage;
  try {
    // A 64 KiB block keeps memory flat whatever the log's length.
    std::vector<char> block(64 * 1024);
    for (;;) {
      // A read shorter than the block ends the loop, at the end of the file or on an error; a log
      // of exactly 128 KiB gives two full reads, then one of 0 bytes, which is fed as empty.
      const std::size_t n = std::fread(block.data(), 1, block.size(), in);
      batch.feed(std::string_view(block.data(), n));
      out.write(rows);
      rows.clear();
      if (n < block.size()) break;
    }
    // After a short read, ferror tells an error from the end of the file; finish is then not
    // called, and status 2 keeps runInto from committing the output.
    if (std::ferror(in)) {
      say("cannot read " + inputName + ": " + std::strerror(errno));
      status = kCommandWrong;
    } else {
      // finish reads a last record that lacks a line end and leaves every remaining row in rows.
      batch.finish();
      out.write(rows);
      if (batch.rowsWithMessage() > 0) status = kSomeMessage;
      if (!cmd.chart.empty()) {
        // A log with a header only never ran the row callback, so the chart is created here and
        // drawn empty.
        if (!season) season.emplace(labelCellOf(batch, cmd.label));  // a log without runs: an empty chart
        writeChart(season->chart("Horsepower run by run: " + (fromStdin ? std::string("standard input") : cmd.csv),
                                 cmd.label.empty() ? "Run (row of the log)" : "Run (" + cmd.label + ")"),
                   cmd.chart, cmd.chartSize);
      }
    }
  } catch (const CommandError& e) {
    // A CommandError from feed, finish or labelCellOf ends the run with status 2, so runInto
    // discards the output.
    say(inputName + ": " + e.what());
    status = kCommandWrong;
  }
  // Printed even after a command error, counting the rows read until then: 1 of 3 gives "1 of 3
  // rows has a message".
  if (batch.rowsWithMessage() > 0)
    say(std::to_string(batch.rowsWithMessage()) + " of " + std::to_string(batch.rows()) +
        (batch.rows() == 1 ? " row" : " rows") + (batch.rowsWithMessage() == 1 ? " has" : " have") + " a message");
  // Only a file this function opened is closed; the standard input is left open.
  if (!fromStdin) std::fclose(in);
  return status;
}

// The gear chart's options as parsed.
struct GearChartCommand {
  CLI::App* app = nullptr;
  // Filled directly by the options, except the gears and the redline, which runGearChart copies
  // in.
  GearChartEntries entries;
  // The values as given, before gearList splits them.
  std::vector<std::string> gears;
  std::optional<std::string> redline;
  std::string format = "text";
  std::string chart;
  std::string chartSize;
  std::string locale = "C";
  std::string output;
};

// The gears as given: each value, and in a notation whose decimal mark is
// not a comma, each comma-separated item of it.
std::vector<std::string> gearList(const std::vector<std::string>& given, const calc::NumberLocale& locale) {
  std::vector<std::string> gears;
  for (const std::string& value : given) {
    // With a decimal comma each value is one gear, given as separate words.
    if (locale.decimal == ",") {
      gears.push_back(value);
      continue;
    }
    std::size_t start = 0;
    // Otherwise each value is split at every comma: "3.45,1.94,1.29" gives three gears, and empty
    // items such as the middle one of "3.45,,1.29" are kept.
    for (std::size_t comma; (comma = value.find(',', start)) != std::string::npos; start = comma + 1)
      gears.push_back(value.substr(start, comma - start));
    gears.push_back(value.substr(start));
  }
  return gears;
}

int runGearChart(GearChartCommand& cmd, const calc::NumberLocale& locale, Output& out) {
  cmd.entries.gears = gearList(cmd.gears, locale);
  cmd.entries.redline = cmd.redline;
  // The redline is the chart's option, no entry of a converter: a bad one
  // is a wrong command.
  if (cmd.redline) {
    try {
      // Read only to check it; an unreadable redline is a wrong command, so no table is written.
      calc::readSingle(*cmd.redline, locale);
    } catch (const calc::RuntimeError&) {
      say(std::string(kRedlineOption) + ": " + tools::quoted(*cmd.redline) + " is no number");
      return kCommandWrong;
    }
  }
  const ShiftTable table = shiftTable(cmd.entries, locale);
  std::vector<std::vector<std::string>> rows;
  for (std::size_t g = 0; g < table.rows.size(); ++g) {
    const GearRow& r = table.rows[g];
    // Each row has five cells in this order; the JSON branch reads them by index.
    rows.push_back({gearName(g), r.ratio, r.mph, r.nextRpm, r.drop});
  }
  // An empty cell becomes JSON null; used for the next-gear RPM, the drop and the message.
  const auto orNull = [](const std::string& t) { return t.empty() ? std::nullopt : std::optional<std::string_view>(t); };
  std::string text;
  if (cmd.format == "text") {
    // Only the text table has a header row, naming the shift speed as it was given.
    rows.insert(rows.begin(), {"Gear", "Ratio", "MPH at " + cmd.entries.shiftRpm + " rpm", "RPM in next gear", "Drop"});
    text = textTable(rows);
  } else if (cmd.format == "csv") {
    // The gear chart has no --delimiter; its CSV always takes the locale's delimiter.
    const char d = csvDelimiter(locale);
    appendRow(text, std::vector<std::string_view>{"gear", "ratio", "mph", "next-gear-rpm", "drop"}, d);
    for (const auto& row : rows) appendRow(text, std::vector<std::string_view>(row.begin(), row.end()), d);
  } else {
    text = "{\"gears\": [";
    for (const auto& row : rows) {
      const Named fields[] = {{"gear", row[0]}, {"ratio", row[1]}, {"mph", row[2]},
                              {"next-gear-rpm", orNull(row[3])}, {"drop", orNull(row[4])}};
      // The first gear object follows '[' directly, the others come after ", ".
      text += (text.back() == '[' ? "" : ", ") + jsonObject(fields);
    }
    const Named message[] = {{"message", orNull(table.message)}};
    const std::string tail = jsonObject(message);
    // The message object's opening brace is dropped so its field joins the outer object: {"gears":
    // [...], "message": null}.
    text += "], " + tail.substr(1) + "\n";
  }
  out.write(text);
  // With a message the table is still written but no chart is drawn, and the status is 1.
  if (!table.message.empty()) {
    say(table.where + ": " + table.message);
    return kSomeMessage;
  }
  if (!cmd.chart.empty()) writeChart(gearChart(cmd.entries, table, locale), cmd.chart, cmd.chartSize);
  return kNoMessage;
}

// Runs a command in the notation of the named locale, writing to the
// output named (the standard output when none). The output is kept only
// when the command itself was right.
int runInto(const std::string& localeName, const std::string& outputPath,
            const std::function<int(const calc::NumberLocale&, Output&)>& command) {
  // An unknown locale is a wrong command, found before the output is opened.
  const std::optional<calc::NumberLocale> locale = notation::numberLocaleNamed(localeName);
  if (!locale) {
    say("--locale: no locale \"" + localeName + "\" is known");
    return kCommandWrong;
  }
  try {
    // A runtime_error from Output or from the command is reported below as a wrong command.
    Output out(outputPath);
    const int status = command(*locale, out);
    // Returned without a commit, so, as --output's help says, the named file is not replaced.
    if (status == kCommandWrong) return status;
    // A failed commit turns even a successful run into status 2, with the system's reason.
    if (!out.commit()) {
      say("cannot write " + (outputPath.empty() ? std::string("the output") : outputPath) + ": " +
          std::strerror(errno));
      return kCommandWrong;
    }
    return status;
  } catch (const std::runtime_error& e) {
    say(e.what());
    return kCommandWrong;
  }
}

// Takes "INPUT=HEADER" for an input of the tool.
CLI::Validator columnNaming(const Tool& tool) {
  // Holds tool by reference, so the tool must outlive the parser; here it comes from tools::all().
  return CLI::Validator(
      [&tool](std::string& text) -> std::string {
        const std::size_t equals = text.find('=');
        // Refuses text without '=' or with nothing after it, such as "et=".
        if (equals == std::string::npos || equals + 1 == text.size())
          return "takes INPUT=HEADER, for example et=\"ET (s)\"";
        const std::string_view column = std::string_view(text).substr(0, equals);
        for (const Box& box : tool.inputs)
          if (box.column == column) return {};
        // The option's column can be given a header too, like an input.
        if (tool.option && tool.option->column == column) return {};
        return "\"" + std::string(column) + "\" is no input of " + std::string(tool.command);
      },
      "INPUT=HEADER");
}

const CLI::Validator kOneCharacter(
    [](std::string& text) -> std::string {
      // size counts bytes, so a multi-byte UTF-8 character is refused as well as a quote, CR or
      // LF.
      if (text.size() == 1 && text != "\"" && text != "\r" && text != "\n") return {};
      return "takes one character other than a quote or a line end";
    },
    "CHAR");

int run(int argc, char** argv) {
  CLI::App app{"The five calculations of Milvane v1.04 from the command line: one run from its options, or a\n"
               "whole CSV log (--csv), with the same rules, result texts and messages as the windows.",
               kProgram};
  app.set_version_flag("--version", std::string(kProgram) + " " + MILVANE_VERSION);
  // Exactly one subcommand, a tool or gear-chart, must be given.
  app.require_subcommand(1);
  app.footer("Exit status: 0 no message, 1 some run had a message, 2 the command was wrong.\n"
             "See milvane3-calc(1).");

  // Sized before any option binds to it: CLI11 keeps pointers to each Command's members, which a
  // later resize would leave dangling.
  std::vector<Command> commands(tools::all().size());
  for (std::size_t t = 0; t < tools::all().size(); ++t) {
    const Tool& tool = *tools::all()[t];
    Command& cmd = commands[t];
    cmd.tool = &tool;
    cmd.app = app.add_subcommand(std::string(tool.command), std::string(tool.summary));
    // Resized before the input options bind to its elements, for the same reason.
    cmd.inputs.resize(tool.inputs.size());
    for (std::size_t i = 0; i < tool.inputs.size(); ++i) {
      const Box& box = tool.inputs[i];
      std::string help(box.role);
      if (!box.unit.empty()) help += " [" + std::string(box.unit) + "]";
      // The help shows start texts in the default NumberLocale, whatever --locale is given.
      if (auto start = Tool::startText(box, calc::NumberLocale{})) help += " (default " + *start + ")";
      help += "; a log's column also \"" + tools::captionOnOneLine(box) + "\"";
      if (!box.otherNames.empty()) help += ", " + std::string(box.otherNames);
      // Each input's option is "--" plus its column, the same name a log's header uses.
      cmd.app->add_option("--" + std::string(box.column), cmd.inputs[i], help);
    }
    if (tool.option) {
      const std::string selected(tool.option->selectedWord), other(tool.option->otherWord);
      cmd.app->add_option("--" + std::string(tool.option->column), cmd.option,
                          selected + " or " + other + " (default " + selected + ")" +
                              (tool.option->otherNames.empty()
                                   ? std::string()
                                   : "; a log's column also " + std::string(tool.option->otherNames)))
          ->transform(CLI::IsMember({selected, other}, CLI::ignore_case));
    }
    CLI::Option* format = cmd.app->add_option("--format", cmd.format, "output of one run: text (default), csv or json")
                              ->check(CLI::IsMember({"text", "csv", "json"}));
    cmd.csvOption = cmd.app->add_option(
        "--csv", cmd.csv,
        "run every row of a CSV log (- for standard input); the options above give an input the log lacks");
    // With --csv the output is always CSV, so --format is refused next to it.
    format->excludes(cmd.csvOption);
    cmd.app->add_option("--delimiter", cmd.delimiter,
                        "CSV cell delimiter (default: a log's from its header line, comma, semicolon or tab; "
                        "one run's a comma, or a semicolon where the decimal mark is a comma)")
        ->check(kOneCharacter);
    cmd.app->add_option("--column", cmd.columns, "the log's own header for an input, e.g. et=\"ET (s)\"")
        ->check(columnNaming(tool))
        ->needs(cmd.csvOption);
    cmd.app->add_option("--locale", cmd.locale,
                        "the decimal separator and signs of this locale (de_DE, system, ...; default C)");
    cmd.app->add_option("--output", cmd.output, "write to this file, replaced only when the run is complete");
    // Only the dyno gets the chart options.
    if (tool.command == "dyno") {
      CLI::Option* chartOption =
          cmd.app->add_option("--chart", cmd.chart, "draw the log's horsepower run by run into this SVG or PNG file")
              ->check(kChartFile)
              ->needs(cmd.csvOption);
      cmd.app->add_option("--x", cmd.label, "the log's column that labels each run on the chart (default: row number)")
          ->needs(chartOption);
      cmd.app->add_option("--size", cmd.chartSize, "the chart's size in pixels (default 960x600)")
          ->check(kChartSize)
          ->needs(chartOption);
    }
  }

  GearChartCommand gear;
  {
    namespace to_mph = tools::rpm_to_mph;
    // gear-chart is not among tools::all(); it draws on the two speed converters' entries.
    gear.app = app.add_subcommand("gear-chart",
                                  "Road speed at the shift speed in every gear and the engine speed it drops to in "
                                  "the next, as the two speed converters give them");
    gear.app
        ->add_option(std::string(kTireOption), gear.entries.tire,
                     std::string(to_mph::kTire.role) + " [" + std::string(to_mph::kTire.unit) + "]")
        ->required();
    gear.app->add_option(std::string(kFinalDriveOption), gear.entries.finalDrive, std::string(to_mph::kFinalDrive.role))
        ->required();
    gear.app
        ->add_option(std::string(kGearsOption), gear.gears,
                     "the gear ratios, first gear first: 3.45,1.94,1.29 (with a decimal comma: 3,45 1,94 1,29)")
        ->required()
        ->expected(1, -1);
    gear.app->add_option(std::string(kShiftRpmOption), gear.entries.shiftRpm, "the engine speed of every shift [rpm]")
        ->required();
    gear.app->add_option(std::string(kRedlineOption), gear.redline,
                         "marked on the chart, and the top of its axis [rpm]");
    gear.app->add_option("--format", gear.format, "output: text (default), csv or json")
        ->check(CLI::IsMember({"text", "csv", "json"}));
    CLI::Option* gearChartOption =
        gear.app->add_option("--chart", gear.chart, "draw the gear chart into this SVG or PNG file")->check(kChartFile);
    gear.app->add_option("--size", gear.chartSize, "the chart's size in pixels (default 960x600)")
        ->check(kChartSize)
        ->needs(gearChartOption);
    gear.app->add_option("--locale", gear.locale,
                         "the decimal separator and signs of this locale (de_DE, system, ...; default C)");
    gear.app->add_option("--output", gear.output, "write the table to this file, replaced only when complete");
  }

  // CLI11 would only say that a tool is required; name the word it got.
  if (argc > 1 && argv[1][0] != '-' && tools::findTool(argv[1]) == nullptr &&
      std::string_view(argv[1]) != "gear-chart") {
    // A first word that is neither an option nor a tool or gear-chart is reported with the list of
    // names, before CLI11 parses.
    std::string names;
    for (const Tool* tool : tools::all()) names += (names.empty() ? "" : ", ") + std::string(tool->command);
    names += ", gear-chart";
    std::fprintf(stderr, "%s: no tool \"%s\"; the tools are %s\nRun with --help for more information.\n", kProgram,
                 argv[1], names.c_str());
    return kCommandWrong;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    // --help and --version arrive as CLI::Success; app.exit prints them and gives their status.
    return app.exit(e);  // --help, --version
  } catch (const CLI::ParseError& e) {
    // CLI11 prints the parse error; the status is 2 whatever app.exit returns.
    app.exit(e);
    return kCommandWrong;
  }

  // Only one subcommand is parsed, so gear-chart is checked first and the tools after it.
  if (gear.app->parsed())
    return runInto(gear.locale, gear.output,
                   [&gear](const calc::NumberLocale& locale, Output& out) { return runGearChart(gear, locale, out); });
  for (Command& cmd : commands) {
    if (!cmd.app->parsed()) continue;
    return runInto(cmd.locale, cmd.output, [&cmd](const calc::NumberLocale& locale, Output& out) {
      // Whether --csv was given decides between a whole log and one run.
      return cmd.csvOption->count() > 0 ? runBatch(cmd, locale, out) : runOnce(cmd, locale, out);
    });
  }
  // Reached only when no subcommand was parsed.
  return kCommandWrong;
}

}  // namespace
}  // namespace milvane::cli

int main(int argc, char** argv) {
  // Charts are drawn into files, never onto a screen: Qt's offscreen
  // platform whatever display the session has, or none.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  milvane::notation::useUtf8CharacterType();
  try {
    // An exception that escapes run is reported and gives status 2, like a wrong command.
    return milvane::cli::run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "milvane3-calc: %s\n", e.what());
    return 2;
  }
}
