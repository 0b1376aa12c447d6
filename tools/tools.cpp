/*
 * Holds the fixed list of the five tools and finds a tool by its command-line subcommand.
 */
#include <span>
#include <string_view>

#include "tools/compression.h"
#include "tools/converters.h"
#include "tools/displacement.h"
#include "tools/dyno.h"
#include "tools/tool.h"

namespace milvane::tools {

std::span<const Tool* const> all() {
  // The static array gives the returned span a lifetime that lasts the whole program.
  static const Tool* const kTools[] = {&dyno::kTool, &rpm_to_mph::kTool, &mph_to_rpm::kTool,
                                       &displacement::kTool, &compression::kTool};
  return kTools;
}

// Returns the first tool with that command, or nullptr.
const Tool* findTool(std::string_view command) {
  for (const Tool* t : all())
    if (t->command == command) return t;
  return nullptr;
}

}  // namespace milvane::tools
