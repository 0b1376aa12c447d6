#pragma once
// What a run added in the logbook starts with: the car weight, passenger
// weight and drive of the run above it, and today's date in the form the
// log writes its dates in.

#include <QDate>
#include <QString>

#include <cstddef>
#include <vector>

#include "runlog/log.h"
#include "runlog/mapping.h"

namespace milvane::logbook {

// A new run's cells, as wide as the header; above: the run it goes below,
// or none at the top. Its date cell, when the log has a date column, gets
// today in the form of the date above (ISO 8601 when there is none, or none
// that reads as a date).
runlog::Log::Record newRun(const runlog::Log& log, const runlog::Mapping& mapping, const runlog::Log::Record* above,
                           QDate today);

// A date in the form a column writes its dates in: the first of the forms a
// spreadsheet writes that reads the date given and writes it again as it
// stands, and reads every other date of the column too (so 04/11 and 25/11
// make the day come first); ISO 8601 when none does.
QString inFormOf(const std::vector<runlog::Log::Record>& records, std::size_t cell, const QString& given, QDate date);

}  // namespace milvane::logbook
