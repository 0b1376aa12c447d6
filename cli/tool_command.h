#pragma once
// A tool's subcommand, built from the tool's description: its input
// options, its option pair, the options of a log (--csv, --delimiter,
// --column) and, for a tool whose log has a season chart, the chart's.
// Every --help line comes from the description.

#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "calc/number.h"
#include "cli/output.h"
#include "tools/tool.h"

namespace milvane::cli {

// The season chart of a log: its file, the log's column that labels each
// run on it (empty for the row number) and its size.
struct SeasonChartOptions {
  std::string path;
  std::string label;
  std::string size;
};

// The options of one tool's subcommand as parsed.
struct ToolOptions {
  const tools::Tool* tool = nullptr;
  std::vector<std::optional<std::string>> inputs;  // per input box
  std::optional<std::string> option;               // the option pair's word
  std::string format;
  std::optional<std::string> csv;  // the log, "-" for the standard input
  std::string delimiter;
  std::vector<std::string> columns;  // --column INPUT=HEADER
  std::string locale = "C";
  std::string output;
  SeasonChartOptions chart;  // path empty: none
};

class ToolCommand {
 public:
  // Adds the tool's subcommand to the program's.
  ToolCommand(CLI::App& program, const tools::Tool& tool);
  ToolCommand(const ToolCommand&) = delete;
  ToolCommand& operator=(const ToolCommand&) = delete;

  bool given() const { return app_->parsed(); }
  // One run from the options, or every row of the log given with --csv.
  int run() const;

 private:
  ToolOptions options_;
  CLI::App* app_;
};

}  // namespace milvane::cli
