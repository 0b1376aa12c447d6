#pragma once
// What a tool's subcommand was given (milvane3-calc/tool_command.h), for its one run
// and its run of a log.

#include <optional>
#include <string>
#include <vector>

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
  std::string format;              // one of formatNames(); empty: the default
  std::optional<std::string> csv;  // the log, "-" for the standard input
  std::string delimiter;
  std::vector<std::string> columns;  // --column INPUT=HEADER
  std::string locale = "C";
  std::string output;
  SeasonChartOptions chart;  // path empty: none
};

}  // namespace milvane::cli
