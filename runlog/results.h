#pragma once
// A log's results as a table of their own, for a spreadsheet: a row for
// each run (blank lines are none) with the run's number, the log's date
// when it has a column for it, the tool's results and the message; in the
// log's encoding, byte order mark, delimiter and line end, the figures as
// computed in the log's notation.

#include <span>
#include <string>

#include "runlog/log.h"
#include "runlog/mapping.h"

namespace milvane::runlog {

// results: one for each of the log's records, as the mapping computed them.
// CannotEncode for a date the log's encoding cannot hold.
std::string writeResults(const Log& log, const Mapping& mapping, std::span<const RowResult> results);

}  // namespace milvane::runlog
