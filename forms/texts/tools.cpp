/*
 * Holds the five tools in one fixed order and finds a tool by its command, returning the first
 * whose command equals the text given.
 */
#include <span>
#include <string_view>

#include "forms/texts/compression.h"
#include "forms/texts/converters.h"
#include "forms/texts/displacement.h"
#include "forms/texts/dyno.h"
#include "forms/texts/tool.h"

namespace milvane::forms {

std::span<const Tool* const> tools() {
  // A function-local static array, so the span returned refers to storage that outlives each call.
  static const Tool* const kTools[] = {&dyno::kTool, &rpm_to_mph::kTool, &mph_to_rpm::kTool,
                                       &displacement::kTool, &compression::kTool};
  return kTools;
}

const Tool* findTool(std::string_view command) {
  for (const Tool* t : tools())
    if (t->command == command) return t;
  return nullptr;
}

}  // namespace milvane::forms
