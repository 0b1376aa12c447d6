/*
 * Turns pasted text into records with one CsvReader: the records feed yields are copied first,
 * then whatever finish completes is appended.
 */
#include "runlog/pasted.h"

#include "runlog/csv.h"
#include "runlog/mapping.h"

namespace milvane::runlog {

std::vector<Log::Record> pastedRecords(std::string_view text) {
  // A single tab anywhere picks tab; otherwise detectDelimiter decides.
  const char delimiter = text.find('\t') != std::string_view::npos ? '\t' : detectDelimiter(text);
  CsvReader reader(delimiter);
  std::vector<Log::Record> pasted;
  reader.feed(text);
  pasted.assign(reader.records().begin(), reader.records().end());
  try {
    reader.finish();
  } catch (const UnclosedQuote&) {
    throw CommandError("a quote opened in the text is never closed");
  }
  pasted.insert(pasted.end(), reader.records().begin(), reader.records().end());
  return pasted;
}

}  // namespace milvane::runlog
