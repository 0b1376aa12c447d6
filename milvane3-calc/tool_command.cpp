/*
 * Builds a CLI11 subcommand for one tool from the tool's description, and runs it. The constructor
 * binds each option directly to a member of options_, so once CLI11 has parsed, options_ holds
 * everything run needs. run hands those options to runInto. It chooses the log run when --csv was
 * given and the single run otherwise. Validators reject a bad --delimiter or --column while
 * parsing. The needs and excludes links keep log-only options, and the chart's options, away from
 * a single run.
 */
#include "milvane3-calc/tool_command.h"

#include <CLI/CLI.hpp>

#include <string_view>

#include "milvane3-calc/log_run.h"
#include "milvane3-calc/one_run.h"
#include "milvane3-calc/options.h"
#include "milvane3-calc/program.h"

namespace milvane::cli {
namespace {

using tools::Box;
using tools::Tool;

// Takes "INPUT=HEADER" for an input of the tool.
CLI::Validator columnNaming(const Tool& tool) {
  return CLI::Validator(
      [&tool](std::string& text) -> std::string {
        const std::size_t equals = text.find('=');
        // Rejects text with no '=' and text with nothing after it, such as "et" or "et=".
        if (equals == std::string::npos || equals + 1 == text.size())
          return "takes INPUT=HEADER, for example et=\"ET (s)\"";
        const std::string_view column = std::string_view(text).substr(0, equals);
        for (const Box& box : tool.inputs)
          if (box.column == column) return {};
        if (tool.option && tool.option->column == column) return {};
        return "\"" + std::string(column) + "\" is no input of " + std::string(tool.command);
      },
      "INPUT=HEADER");
}

const CLI::Validator kOneCharacter(
    [](std::string& text) -> std::string {
      // Exactly one byte is accepted, so a character that takes several UTF-8 bytes is refused as
      // well.
      if (text.size() == 1 && text != "\"" && text != "\r" && text != "\n") return {};
      return "takes one character other than a quote or a line end";
    },
    "CHAR");

// An input box's option: what it holds, its unit, its start text and the
// other names a log's header may give its column.
std::string inputHelp(const Box& box) {
  std::string help(box.role);
  if (!box.unit.empty()) help += " [" + std::string(box.unit) + "]";
  // The default is shown in a default-constructed NumberLocale, because --help text is made before
  // any --locale is parsed.
  if (auto start = Tool::startText(box, calc::NumberLocale{})) help += " (default " + *start + ")";
  help += "; a log's column also \"" + tools::captionOnOneLine(box) + "\"";
  if (!box.otherNames.empty()) help += ", " + std::string(box.otherNames);
  return help;
}

std::string optionPairHelp(const tools::OptionPair& pair) {
  const std::string selected(pair.selectedWord);
  return selected + " or " + std::string(pair.otherWord) + " (default " + selected + ")" +
         (pair.otherNames.empty() ? std::string() : "; a log's column also " + std::string(pair.otherNames));
}

}  // namespace

ToolCommand::ToolCommand(CLI::App& program, const Tool& tool)
    : app_(program.add_subcommand(std::string(tool.command), std::string(tool.summary))) {
  options_.tool = &tool;
  // Sized before any add_option call, because each option binds to an element of this vector. A
  // later resize could move the elements out from under CLI11.
  options_.inputs.resize(tool.inputs.size());
  for (std::size_t i = 0; i < tool.inputs.size(); ++i)
    app_->add_option(optionOf(tool.inputs[i]), options_.inputs[i], inputHelp(tool.inputs[i]));
  if (tool.option) {
    // Used as a transform, IsMember with ignore_case accepts the word in any case and stores it
    // spelled as listed.
    app_->add_option(optionOf(*tool.option), options_.option, optionPairHelp(*tool.option))
        ->transform(CLI::IsMember({std::string(tool.option->selectedWord), std::string(tool.option->otherWord)},
                                  CLI::ignore_case));
  }
  CLI::Option* format = addFormatOption(*app_, options_.format, "output of one run");
  CLI::Option* csv = app_->add_option(
      "--csv", options_.csv,
      "run every row of a CSV log (- for standard input); the options above give an input the log lacks");
  // A single run's --format and a log's --csv cannot be given together.
  format->excludes(csv);
  app_->add_option("--delimiter", options_.delimiter,
                   "CSV cell delimiter (default: a log's from its header line, comma, semicolon or tab; "
                   "one run's a comma, or a semicolon where the decimal mark is a comma)")
      ->check(kOneCharacter);
  app_->add_option("--column", options_.columns, "the log's own header for an input, e.g. et=\"ET (s)\"")
      ->check(columnNaming(tool))
      ->needs(csv);
  addLocaleOption(*app_, options_.locale);
  app_->add_option("--output", options_.output, "write to this file, replaced only when the run is complete");
  if (tool.seasonChart) {
    CLI::Option* chart =
        addChartOption(*app_, options_.chart.path, "draw the log's horsepower run by run into this SVG or PNG file")
            ->needs(csv);
    app_->add_option("--x", options_.chart.label,
                     "the log's column that labels each run on the chart (default: row number)")
        ->needs(chart);
    addSizeOption(*app_, options_.chart.size, chart);
  }
}

// CLI11 marks a subcommand as parsed when it appeared on the command line.
bool ToolCommand::given() const { return app_->parsed(); }

int ToolCommand::run() const {
  return runInto(options_.locale, options_.output, [this](const calc::NumberLocale& locale, Output& out) {
    // An engaged csv, even "-" for standard input, selects the log run.
    return options_.csv ? runLog(options_, locale, out) : runOnce(options_, locale, out);
  });
}

}  // namespace milvane::cli
