#pragma once
// A tool run over every row of a CSV log (runlog/batch.h), read in blocks so
// that memory stays flat however long the log is, each block's rows
// written before the next is read. The options give an input the log
// lacks. Each row with a message is said on the standard error, and at the
// end how many rows had one. With --chart, a tool whose log has a season
// chart draws it once the log is read.

#include "calc/number.h"
#include "milvane3-calc/output.h"
#include "milvane3-calc/tool_options.h"

namespace milvane::cli {

int runLog(const ToolOptions& options, const calc::NumberLocale& locale, Output& out);

}  // namespace milvane::cli
