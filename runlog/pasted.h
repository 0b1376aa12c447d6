#pragma once
// Text from the clipboard as a log's records: a spreadsheet's copy (cells
// between tabs) or CSV text from the logbook or an editor (its delimiter
// found as in a log's header line), quotes undone.

#include <string_view>
#include <vector>

#include "runlog/log.h"

namespace milvane::runlog {

// CommandError for a quote opened in the text and never closed.
std::vector<Log::Record> pastedRecords(std::string_view text);

}  // namespace milvane::runlog
