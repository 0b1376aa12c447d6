#pragma once
// One run of a tool from its options: every input box an option fills, the
// others their start text or empty, as in a window where nothing was typed.
// The record written holds the inputs as used, the option pair's word, the
// results and the message; the text form, the results alone. A message is
// said on the standard error, with the option it is about.

#include "calc/number.h"
#include "milvane3-calc/output.h"
#include "milvane3-calc/tool_options.h"

namespace milvane::cli {

int runOnce(const ToolOptions& options, const calc::NumberLocale& locale, Output& out);

}  // namespace milvane::cli
