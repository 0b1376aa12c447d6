/*
 * Holds a run log, the dyno mapping of its columns and one computed result per row, and keeps all
 * three in step through edits kept on a QUndoStack. Loading goes read, then mapped, then put or
 * load, and each builds the new state before apply replaces the old one. Each edit pushes a Step
 * whose redo and undo call setCell, setRecord, insertRecords or removeRecords. Those recompute the
 * rows they touch, update counts_ and extra_, and emit the signals a table model follows.
 * log_.records, log_.sources and results_ stay index-aligned. The table's columns are the
 * mapping's columns followed by extra_ columns for cells beyond the header.
 */
#include "milvane3-logbook/document/log_document.h"

#include <QCryptographicHash>
#include <QFile>
#include <QUndoCommand>

#include <algorithm>
#include <memory>
#include <utility>

#include "milvane3-logbook/document/new_run.h"
#include "plot/whole_file.h"
#include "runlog/pasted.h"
#include "runlog/results.h"
#include "tools/dyno.h"

namespace milvane::logbook {

using runlog::Log;
using Record = runlog::Log::Record;
using Kind = runlog::Mapping::Column::Kind;

namespace {

// A step to undo that does and undoes what it is given.
class Step : public QUndoCommand {
 public:
  // QUndoStack::push calls redo at once, so the redo given here runs when the step is pushed.
  Step(const QString& what, std::function<void()> redo, std::function<void()> undo)
      : redo_(std::move(redo)), undo_(std::move(undo)) {
    setText(what);
  }
  void redo() override { redo_(); }
  void undo() override { undo_(); }

 private:
  std::function<void()> redo_, undo_;
};

QByteArray hashOf(std::string_view bytes) {
  return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                  QCryptographicHash::Sha256);
}

// The file's bytes, read in pieces that progress follows, into the string
// the log then keeps.
std::string readWhole(const QString& path, const runlog::Progress& progress) {
  // Pieces of 1 MiB, so progress is reported about once per mebibyte.
  constexpr qint64 kPiece = 1 << 20;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw LogDocument::Unreadable(file.errorString().toStdString());
  // A size of 0 or less is treated as 0. The max at the progress call then keeps the total
  // reported from falling below the bytes read.
  const auto total = static_cast<std::size_t>(std::max<qint64>(file.size(), 0));
  std::string bytes;
  bytes.reserve(total);
  while (!file.atEnd()) {
    const QByteArray piece = file.read(kPiece);
    if (file.error() != QFileDevice::NoError) throw LogDocument::Unreadable(file.errorString().toStdString());
    // An empty read ends the loop, even if atEnd has not yet said so.
    if (piece.isEmpty()) break;
    bytes.append(piece.constData(), static_cast<std::size_t>(piece.size()));
    // A false return from progress cancels the read by throwing runlog::Cancelled.
    if (progress && !progress(bytes.size(), std::max(total, bytes.size()))) throw runlog::Cancelled{};
  }
  return bytes;
}

}  // namespace

LogDocument::LogDocument(QObject* parent) : QObject(parent) {}

void LogDocument::push(const QString& what, std::function<void()> redo, std::function<void()> undo) {
  undo_.push(new Step(what, std::move(redo), std::move(undo)));
}

// --- The log, its file and its mapping

LogDocument::Read LogDocument::read(const QString& path, const runlog::Progress& reading,
                                    const runlog::Progress& parsing) {
  std::string bytes = readWhole(path, reading);
  // The hash is taken before the bytes move into the log. diskNow later compares the file against
  // it.
  QByteArray hash = hashOf(bytes);
  return {runlog::readLog(std::move(bytes), std::nullopt, parsing), std::move(hash)};
}

LogDocument::Computed LogDocument::mapped(const Log& log, const runlog::MappingSettings& settings,
                                          const runlog::Progress& progress) {
  // The runs computed between two reports of progress.
  constexpr std::size_t kChunk = 4096;
  runlog::Mapping mapping(tools::dyno::kTool, log.header, settings);
  mapping.requireAll();
  std::vector<runlog::RowResult> results;
  const std::size_t count = log.records.size();
  results.reserve(count);
  for (std::size_t r = 0; r < count; ++r) {
    // Progress is reported at rows 0, 4096, 8192 and so on. The report after the loop covers the
    // end, so even an empty log reports 0 of 0 once.
    if (progress && r % kChunk == 0 && !progress(r, count)) throw runlog::Cancelled{};
    results.push_back(mapping.compute(log.records[r], settings.locale));
    results.back().failedText = {};  // it points into the record, which moves as rows come and go
  }
  if (progress && !progress(count, count)) throw runlog::Cancelled{};
  return {std::move(mapping), std::move(results)};
}

void LogDocument::apply(runlog::Mapping mapping, std::vector<runlog::RowResult> results,
                        const runlog::MappingSettings& settings, std::optional<Log> log) {
  // aboutToReset comes before any member changes and reset after all of them, so views never see a
  // half-replaced state.
  emit aboutToReset();
  if (log) log_ = std::move(*log);
  mapping_.reset();
  mapping_.emplace(std::move(mapping));
  results_ = std::move(results);
  counts_ = {};
  extra_ = 0;
  const std::size_t header = mapping_->header().size();
  for (const runlog::RowResult& result : results_) {
    counts_.count(result, +1);
    // extra_ is how far the widest row goes past the header. A header of 5 cells and a row 7 wide
    // give 2 extra columns.
    if (result.width > header) extra_ = std::max(extra_, result.width - header);
  }
  settings_ = settings;
  emit reset();
  emit runsChanged();
}

void LogDocument::put(Read read, Computed computed, const runlog::MappingSettings& settings, const QString& path) {
  apply(std::move(computed.first), std::move(computed.second), settings, std::move(read.log));
  path_ = path;
  diskHash_ = std::move(read.hash);
  // Steps on the stack refer to the previous log, so they are dropped, and the fresh state counts
  // as saved.
  undo_.clear();
  undo_.setClean();
}

void LogDocument::load(Log log, const calc::NumberLocale& notation, const runlog::MappingSettings& settings) {
  // Everything is built before anything is replaced: a log the dyno cannot
  // use leaves the document as it was.
  runlog::MappingSettings withNotation = settings;
  withNotation.locale = notation;
  Computed computed = mapped(log, withNotation);
  put({std::move(log), {}}, std::move(computed), withNotation, {});
}

void LogDocument::loadEmpty(const calc::NumberLocale& notation) {
  Log log;
  // A decimal comma would be quoted in every cell of a comma-separated log.
  log.delimiter = notation.decimal == "," ? ';' : ',';
  log.header.emplace_back("date");
  for (const tools::Box& box : tools::dyno::kInputs) log.header.emplace_back(box.column);
  log.header.emplace_back(tools::dyno::kDrive.column);
  log.header.emplace_back("notes");
  load(std::move(log), notation);
}

void LogDocument::use(const runlog::MappingSettings& settings) {
  // Each mapping on the stack was used before, so it maps again.
  std::optional<Computed> computed;
  // computed is dereferenced without a check, so runner_ must have run the job by the time it
  // returns, or have thrown.
  runner_([&](const runlog::Progress& progress) { computed.emplace(mapped(log_, settings, progress)); }, false);
  apply(std::move(computed->first), std::move(computed->second), settings);
}

void LogDocument::remap(const runlog::MappingSettings& settings) {
  // Throws when the dyno cannot use it, or when the user stops it.
  std::optional<Computed> computed;
  runner_([&](const runlog::Progress& progress) { computed.emplace(mapped(log_, settings, progress)); }, true);
  // The runs computed already: the first redo puts them in place, later
  // ones compute them again.
  auto first = std::make_shared<std::optional<Computed>>(std::move(computed));
  push(
      QStringLiteral("Columns and Notation"),
      [this, first, settings] {
        if (!*first) return use(settings);
        apply(std::move((*first)->first), std::move((*first)->second), settings);
        first->reset();
      },
      [this, before = settings_] { use(before); });
}

std::string LogDocument::written(runlog::Added added) const {
  // Needs a loaded log, since *mapping_ is dereferenced unchecked.
  return runlog::writeLog(log_, *mapping_, results_, added);
}

std::string LogDocument::resultsWritten() const { return runlog::writeResults(log_, *mapping_, results_); }

void LogDocument::save(const QString& path, runlog::Added added) {
  const std::string bytes = written(added);
  plot::writeWhole(QFile::encodeName(path).toStdString(), bytes);
  path_ = path;
  // The hash is of the bytes just written, so diskNow reports AsRead until someone else changes
  // the file.
  diskHash_ = hashOf(bytes);
  undo_.setClean();
}

LogDocument::Disk LogDocument::diskNow() const {
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) return Disk::Gone;
  const QByteArray bytes = file.readAll();
  // A file that cannot be opened counts as Gone. Any difference in the whole file's SHA-256 counts
  // as Changed.
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) == diskHash_ ? Disk::AsRead : Disk::Changed;
}

// --- The table: rows and columns

int LogDocument::columnCount() const {
  // Gives 0 before any log is loaded.
  return mapping_ ? static_cast<int>(mapping_->columns().size() + extra_) : 0;
}

std::optional<std::size_t> LogDocument::cellOfColumn(int column) const {
  if (!mapping_ || column < 0 || column >= columnCount()) return std::nullopt;
  const auto c = static_cast<std::size_t>(column);
  const auto& columns = mapping_->columns();
  // Columns past the mapping's own map to cells past the header. With a header of 6 cells and 8
  // mapping columns, table column 9 is cell 6 + (9 - 8) = 7.
  if (c >= columns.size()) return mapping_->header().size() + (c - columns.size());
  // A column that is not Own has no cell in the record. Edits on it are refused because the
  // callers check for nullopt.
  if (columns[c].kind != Kind::Own) return std::nullopt;
  return columns[c].index;
}

int LogDocument::columnOfCell(std::size_t cell) const {
  const auto& columns = mapping_->columns();
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].kind == Kind::Own && columns[c].index == cell) return static_cast<int>(c);
  return -1;
}

std::string_view LogDocument::cellText(int row, int column) const {
  const auto r = static_cast<std::size_t>(row);
  const Record& record = log_.records[r];
  const auto c = static_cast<std::size_t>(column);
  // The mapping's columns are shown as writtenCell renders them. Extra columns show the raw cell,
  // or nothing when the row is shorter.
  if (c < mapping_->columns().size()) return mapping_->writtenCell(record, results_[r], c);
  const std::size_t cell = *cellOfColumn(column);
  return cell < record.size() ? std::string_view(record[cell]) : std::string_view();
}

void LogDocument::Counts::count(const runlog::RowResult& result, int sign) {
  // sign -1 converts to the largest size_t. Unsigned addition wraps, so adding it subtracts one.
  if (!result.blank) runs += static_cast<std::size_t>(sign);
  if (!result.message().empty()) withMessage += static_cast<std::size_t>(sign);
}

runlog::RowResult LogDocument::compute(const Record& record) const {
  runlog::RowResult result = mapping_->compute(record, settings_.locale);
  result.failedText = {};  // it points into the record, which moves as rows come and go
  return result;
}

void LogDocument::putResult(std::size_t row, runlog::RowResult result) {
  // The old result's counts come out before the new one's go in, so runs and withMessage stay
  // exact.
  counts_.count(results_[row], -1);
  counts_.count(result, +1);
  results_[row] = std::move(result);
}

void LogDocument::fitExtraColumns() {
  const std::size_t header = mapping_->header().size();
  std::size_t extra = 0;
  for (const runlog::RowResult& result : results_)
    if (result.width > header) extra = std::max(extra, result.width - header);
  // Signals only when the number changes, and passes both counts so a model can add or remove just
  // the difference.
  if (extra == extra_) return;
  const auto before = static_cast<int>(extra_);
  emit extraColumnsAboutToChange(before, static_cast<int>(extra));
  extra_ = extra;
  emit extraColumnsChanged(before, static_cast<int>(extra));
}

// --- Editing: the steps that undo and redo take, each recomputing what it touches

void LogDocument::changed(int row) {
  fitExtraColumns();
  emit rowChanged(row);
  emit runsChanged();
}

void LogDocument::setCell(int row, std::size_t cell, const std::string& text) {
  Record& record = log_.records[static_cast<std::size_t>(row)];
  // Extending the row pads it with empty cells up to the one being set.
  if (record.size() <= cell) record.resize(cell + 1);  // a short row filled up to the cell
  record[cell] = text;
  log_.sources[static_cast<std::size_t>(row)].changed = true;
  putResult(static_cast<std::size_t>(row), compute(record));
  changed(row);
}

void LogDocument::setRecord(int row, const Record& record) {
  log_.records[static_cast<std::size_t>(row)] = record;
  log_.sources[static_cast<std::size_t>(row)].changed = true;
  putResult(static_cast<std::size_t>(row), compute(record));
  changed(row);
}

void LogDocument::insertRecords(int at, Runs runs) {
  std::vector<Record>& records = runs.records;
  // An empty insert is a no-op; otherwise the signals would name the range at to at - 1.
  if (records.empty()) return;
  const auto count = static_cast<int>(records.size());
  std::vector<runlog::RowResult> results;
  results.reserve(records.size());
  for (const Record& record : records) {
    // Results are computed before any signal, so the insert signals bracket only the change to the
    // vectors.
    results.push_back(compute(record));
    counts_.count(results.back(), +1);
  }
  emit rowsAboutToBeInserted(at, at + count - 1);
  log_.records.insert(log_.records.begin() + at, std::make_move_iterator(records.begin()),
                      std::make_move_iterator(records.end()));
  log_.sources.insert(log_.sources.begin() + at, std::make_move_iterator(runs.sources.begin()),
                      std::make_move_iterator(runs.sources.end()));
  results_.insert(results_.begin() + at, std::make_move_iterator(results.begin()),
                  std::make_move_iterator(results.end()));
  emit rowsInserted(at, at + count - 1);
  fitExtraColumns();
  emit runsChanged();
}

LogDocument::Runs LogDocument::removeRecords(int at, int count) {
  emit rowsAboutToBeRemoved(at, at + count - 1);
  const auto first = log_.records.begin() + at;
  const auto firstSource = log_.sources.begin() + at;
  // The removed records and sources are returned, so an undo can put back exactly what was there.
  Runs removed{{std::make_move_iterator(first), std::make_move_iterator(first + count)},
               {std::make_move_iterator(firstSource), std::make_move_iterator(firstSource + count)}};
  log_.records.erase(first, first + count);
  log_.sources.erase(firstSource, firstSource + count);
  // Counts are taken down before the results are erased.
  for (auto r = results_.begin() + at; r != results_.begin() + at + count; ++r) counts_.count(*r, -1);
  results_.erase(results_.begin() + at, results_.begin() + at + count);
  emit rowsRemoved(at, at + count - 1);
  fitExtraColumns();
  emit runsChanged();
  return removed;
}

// --- Editing, each a step to undo

bool LogDocument::setCellText(int row, int column, std::string text) {
  const std::optional<std::size_t> cell = cellOfColumn(column);
  if (row < 0 || row >= rowCount() || !cell) return false;
  const Record& record = log_.records[static_cast<std::size_t>(row)];
  // A cell past the row's end counts as empty, so clearing it changes nothing and pushes no step.
  std::string before = *cell < record.size() ? record[*cell] : std::string();
  if (text == before) return true;
  push(
      QStringLiteral("Edit"), [this, row, c = *cell, text] { setCell(row, c, text); },
      [this, row, c = *cell, before] { setCell(row, c, before); });
  return true;
}

bool LogDocument::deleteCell(int row, int column) {
  const std::optional<std::size_t> cell = cellOfColumn(column);
  if (row < 0 || row >= rowCount() || !cell) return false;
  const Record& record = log_.records[static_cast<std::size_t>(row)];
  // Erasing shifts the rest of the row one cell to the left, so the following cells move into
  // earlier columns.
  if (*cell >= record.size()) return false;
  Record after = record;
  after.erase(after.begin() + static_cast<std::ptrdiff_t>(*cell));
  push(
      QStringLiteral("Delete Cell"), [this, row, after] { setRecord(row, after); },
      [this, row, before = record] { setRecord(row, before); });
  return true;
}

bool LogDocument::mergeWithNext(int row, int column) {
  const std::optional<std::size_t> cell = cellOfColumn(column);
  if (row < 0 || row >= rowCount() || !cell) return false;
  const Record& record = log_.records[static_cast<std::size_t>(row)];
  if (*cell + 1 >= record.size()) return false;
  Record after = record;
  // Joins the two cells with the log's delimiter. With ',' the cells "1" and "5" become "1,5", and
  // the row gets one cell shorter.
  after[*cell] += log_.delimiter;
  after[*cell] += after[*cell + 1];
  after.erase(after.begin() + static_cast<std::ptrdiff_t>(*cell) + 1);
  push(
      QStringLiteral("Merge Cells"), [this, row, after] { setRecord(row, after); },
      [this, row, before = record] { setRecord(row, before); });
  return true;
}

void LogDocument::insertRuns(const QString& what, int after, std::vector<Record> records) {
  // after of -1 inserts at the top. An after past the end clamps to the end.
  const int at = std::clamp(after + 1, 0, rowCount());
  const auto count = static_cast<int>(records.size());
  Runs runs{std::move(records), {}};
  runs.sources.resize(runs.records.size());  // none from the file
  push(
      what, [this, at, runs] { insertRecords(at, runs); }, [this, at, count] { removeRecords(at, count); });
}

void LogDocument::addRun(int after, QDate today) {
  const Record* above = after >= 0 && after < rowCount() ? &log_.records[static_cast<std::size_t>(after)] : nullptr;
  insertRuns(QStringLiteral("Add Run"), after, {newRun(log_, *mapping_, above, today)});
}

void LogDocument::deleteRuns(std::vector<int> rows) {
  // Sorted, deduplicated and trimmed to real rows, so each stretch is a run of increasing indices.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::erase_if(rows, [this](int r) { return r < 0 || r >= rowCount(); });
  if (rows.empty()) return;
  // Each unbroken stretch of rows taken out at once, the last first, and
  // put back with the runs it held while they were out.
  struct Stretch {
    int at, count;
    Runs runs;
  };
  auto stretches = std::make_shared<std::vector<Stretch>>();
  // Rows 2, 3, 4 and 7 become the stretches {at 2, count 3} and {at 7, count 1}.
  for (std::size_t i = 0; i < rows.size();) {
    std::size_t j = i + 1;
    while (j < rows.size() && rows[j] == rows[j - 1] + 1) ++j;
    stretches->push_back({rows[i], static_cast<int>(j - i), {}});
    i = j;
  }
  push(
      QStringLiteral("Delete Runs"),
      [this, stretches] {
        // The last stretch comes out first, so earlier indices still point at the same rows: 7
        // goes, then 2 to 4.
        for (auto s = stretches->rbegin(); s != stretches->rend(); ++s) s->runs = removeRecords(s->at, s->count);
      },
      [this, stretches] {
        // Stretches go back in the order they came out of the list, first one first: 2 to 4 return
        // at 2, which puts the old row 7 back at 7.
        for (Stretch& s : *stretches) insertRecords(s.at, std::move(s.runs));
      });
}

void LogDocument::clearCells(std::span<const Place> cells) {
  std::vector<Place> filled;
  for (const Place& place : cells)
    if (place.row >= 0 && place.row < rowCount() && isOwnColumn(place.column) &&
        !cellText(place.row, place.column).empty())
      filled.push_back(place);
  if (filled.empty()) return;
  // The macro turns each setCellText step into one "Clear" undo.
  undo_.beginMacro(QStringLiteral("Clear"));
  for (const Place& place : filled) setCellText(place.row, place.column, {});
  undo_.endMacro();
}

std::string LogDocument::rowsText(std::vector<int> rows, char delimiter) const {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::string out;
  for (int row : rows) {
    if (row < 0 || row >= rowCount()) continue;
    const auto r = static_cast<std::size_t>(row);
    runlog::appendRow(out, mapping_->rowCells(log_.records[r], results_[r]), delimiter);
  }
  return out;
}

bool LogDocument::isHeader(const Record& cells) const {
  const std::vector<std::string_view> written = mapping_->headerCells();
  // A row counts as a header when it matches the header cells as written, or the log's own header.
  return std::equal(cells.begin(), cells.end(), written.begin(), written.end()) || cells == mapping_->header();
}

std::size_t LogDocument::pasteRows(int after, std::string_view text) {
  std::vector<Record> pasted = runlog::pastedRecords(text);
  // Only the first pasted row is checked against the header and dropped.
  if (!pasted.empty() && isHeader(pasted.front())) pasted.erase(pasted.begin());
  std::vector<Record> records;
  const auto& columns = mapping_->columns();
  for (const Record& cells : pasted) {
    // Pasted cells follow the table's column order. Only Own columns are copied into a record of
    // header width, and values in computed columns are ignored.
    Record record(mapping_->header().size());
    for (std::size_t c = 0; c < columns.size() && c < cells.size(); ++c)
      if (columns[c].kind == Kind::Own) record[columns[c].index] = cells[c];
    // A row that ends up with every cell empty is not added.
    if (std::any_of(record.begin(), record.end(), [](const std::string& cell) { return !cell.empty(); }))
      records.push_back(std::move(record));
  }
  const std::size_t count = records.size();
  if (count > 0) insertRuns(QStringLiteral("Paste"), after, std::move(records));
  return count;
}

LogDocument::Pasted LogDocument::paste(int row, int column, std::string_view clip) {
  const std::vector<Record> pasted = runlog::pastedRecords(clip);
  Pasted done;
  if (pasted.empty()) return done;
  const std::size_t cells = mapping_->columns().size();
  // Whole rows means each pasted row has exactly as many cells as the mapping has columns.
  const bool wholeRows = std::all_of(pasted.begin(), pasted.end(), [cells](const Record& r) { return r.size() == cells; });
  if (isHeader(pasted.front()) || wholeRows) {
    // pasteRows parses clip again and also drops a leading header.
    done.runs = pasteRows(row, clip);
    return done;
  }
  undo_.beginMacro(QStringLiteral("Paste"));
  for (std::size_t i = 0; i < pasted.size(); ++i) {
    for (std::size_t j = 0; j < pasted[i].size(); ++j) {
      const int r = row + static_cast<int>(i);
      const int c = column + static_cast<int>(j);
      // Cells that land off the table, or on a column that is not Own, are counted in leftOut and
      // skipped.
      if (r < 0 || r >= rowCount() || !isOwnColumn(c)) {
        ++done.leftOut;
        continue;
      }
      setCellText(r, c, pasted[i][j]);
      ++done.cells;
    }
  }
  undo_.endMacro();
  return done;
}

}  // namespace milvane::logbook
