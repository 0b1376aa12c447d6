// milvane3-calc: the five calculations of the tool windows from the command
// line, one run from long options or a whole CSV log, with the windows'
// rules, result texts and messages, and the gear chart. No window, no
// display. The exit statuses are in milvane3-calc/program.h.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "milvane3-calc/gear_run.h"
#include "milvane3-calc/program.h"
#include "milvane3-calc/tool_command.h"
#include "startup/character_type.h"
#include "startup/program.h"
#include "tools/tool.h"

namespace milvane::cli {
namespace {

int run(int argc, char** argv) {
  CLI::App app{"The five calculations of Milvane v1.04 from the command line: one run from its options, or a\n"
               "whole CSV log (--csv), with the same rules, result texts and messages as the windows.",
               kProgram};
  app.set_version_flag("--version", std::string(kProgram) + " " + std::string(startup::version()));
  app.require_subcommand(1);
  app.footer("Exit status: 0 no message, 1 some run had a message, 2 the command was wrong.\n"
             "See milvane3-calc(1).");

  std::vector<std::unique_ptr<ToolCommand>> toolCommands;
  for (const tools::Tool* tool : tools::all()) toolCommands.push_back(std::make_unique<ToolCommand>(app, *tool));
  const GearChartCommand gearChart(app);

  // CLI11 would only say that a tool is required; name the word it got.
  if (argc > 1 && argv[1][0] != '-' && tools::findTool(argv[1]) == nullptr &&
      std::string_view(argv[1]) != GearChartCommand::kName) {
    std::string names;
    for (const tools::Tool* tool : tools::all()) names += (names.empty() ? "" : ", ") + std::string(tool->command);
    names += ", " + std::string(GearChartCommand::kName);
    std::fprintf(stderr, "%s: no tool \"%s\"; the tools are %s\nRun with --help for more information.\n", kProgram,
                 argv[1], names.c_str());
    return kCommandWrong;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help, --version
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return kCommandWrong;
  }

  if (gearChart.given()) return gearChart.run();
  for (const auto& tool : toolCommands)
    if (tool->given()) return tool->run();
  return kCommandWrong;
}

}  // namespace
}  // namespace milvane::cli

int main(int argc, char** argv) {
  // No application here: a chart makes its own when it is drawn (offscreen.h).
  milvane::startup::useUtf8CharacterType();
  try {
    return milvane::cli::run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", milvane::cli::kProgram, e.what());
    return milvane::cli::kCommandWrong;
  }
}
