#pragma once
// A tool's subcommand, built from the tool's description: its input
// options, its option pair, the options of a log (--csv, --delimiter,
// --column) and, for a tool whose log has a season chart, the chart's.
// The subcommand's name and summary, and each input's and the option
// pair's --help line, come from the description.

#include "milvane3-calc/tool_options.h"
#include "tools/tool.h"

namespace CLI {
class App;
}  // namespace CLI

namespace milvane::cli {

class ToolCommand {
 public:
  // Adds the tool's subcommand to the program's.
  ToolCommand(CLI::App& program, const tools::Tool& tool);
  ToolCommand(const ToolCommand&) = delete;
  ToolCommand& operator=(const ToolCommand&) = delete;

  // Whether the command line chose this subcommand.
  bool given() const;
  // One run from the options, or every row of the log given with --csv.
  int run() const;

 private:
  ToolOptions options_;
  CLI::App* app_;
};

}  // namespace milvane::cli
