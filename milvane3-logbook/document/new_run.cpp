/*
 * Builds the cells of a run added in the logbook. newRun starts from a record as wide as the
 * header and copies three columns from the run above. It fills the date column through inFormOf,
 * which tries a fixed list of spreadsheet date forms against the date above and every other date
 * in the column.
 */
#include "milvane3-logbook/document/new_run.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "milvane3-logbook/document/shown.h"
#include "tools/dyno.h"

namespace milvane::logbook {

using Record = runlog::Log::Record;

QString inFormOf(const std::vector<Record>& records, std::size_t cell, const QString& given, QDate date) {
  static const char* const kForms[] = {"yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy", "MM/dd/yyyy", "M/d/yyyy",
                                       "dd/MM/yyyy", "d/M/yyyy",   "yyyy/MM/dd", "dd-MM-yyyy", "yyyyMMdd"};
  const auto reads = [](const QString& written, const QString& form) {
    const QDate read = QDate::fromString(written, form);
    // A form counts only when it writes the read date back exactly. For example, "04.11.2024"
    // reads with d.M.yyyy, but is written back as "4.11.2024", so that form is passed over.
    return read.isValid() && read.toString(form) == written;
  };
  for (const char* form : kForms) {
    const QString f = QString::fromLatin1(form);
    if (!reads(given, f)) continue;
    const bool everyDate = std::all_of(records.begin(), records.end(), [&](const Record& record) {
      return cell >= record.size() || record[cell].empty() || reads(text(record[cell]), f);
    });
    if (everyDate) return date.toString(f);
  }
  // The fallback also covers an empty given text, which no form reads.
  return date.toString(Qt::ISODate);
}

Record newRun(const runlog::Log& log, const runlog::Mapping& mapping, const Record* above, QDate today) {
  Record record(mapping.header().size());
  if (above != nullptr) {
    for (std::string_view carried : {tools::dyno::kCarWeight.column, tools::dyno::kPassengerWeight.column,
                                     tools::dyno::kDrive.column}) {
      const std::optional<std::size_t> cell = mapping.cellOf(carried);
      // A carried cell is copied only when both the run above and the new record are long enough
      // to have it.
      if (cell && *cell < above->size() && *cell < record.size()) record[*cell] = (*above)[*cell];
    }
  }
  if (const std::optional<std::size_t> date = mapping.headerCell("date"); date && *date < record.size()) {
    const QString before = above != nullptr && *date < above->size() ? text((*above)[*date]) : QString();
    record[*date] = inFormOf(log.records, *date, before, today).toStdString();
  }
  return record;
}

}  // namespace milvane::logbook
