/*
 * Holds a log as a Qt table model whose rows are the log's records and whose columns follow its
 * mapping, plus columns for cells past the header. Loading or remapping computes every row's
 * result through a static pass that touches no member, then apply swaps the log, mapping and
 * results in at once. Every edit, insertion and removal is a QUndoCommand that calls back into
 * setCell, setRecord, insertRecords or removeRecords. Those few members keep log_.records,
 * log_.sources and results_ the same length and the run counts and extra columns current, emitting
 * the model's signals around each change.
 */
#include "milvane3-logbook/document/log_model.h"

#include <QColor>
#include <QUndoCommand>

#include <algorithm>
#include <utility>

#include "milvane3-logbook/document/shown.h"
#include "tools/dyno.h"

namespace milvane::logbook {

using runlog::Log;
using Record = runlog::Log::Record;
using Kind = runlog::Mapping::Column::Kind;


// One cell's text, and back.
class EditCell : public QUndoCommand {
 public:
  // before is kept whole so undo restores exactly what was there, including the empty text of a
  // cell past a short row's end.
  EditCell(LogModel& model, int row, std::size_t cell, std::string before, std::string after)
      : model_(model), row_(row), cell_(cell), before_(std::move(before)), after_(std::move(after)) {
    setText(QStringLiteral("Edit"));
  }
  void redo() override { model_.setCell(row_, cell_, after_); }
  void undo() override { model_.setCell(row_, cell_, before_); }

 private:
  LogModel& model_;
  int row_;
  std::size_t cell_;
  std::string before_, after_;
};

// Runs put in at one place, and taken out again.
class InsertRuns : public QUndoCommand {
 public:
  InsertRuns(LogModel& model, int at, std::vector<Record> records)
      : model_(model), at_(at), runs_{std::move(records), {}} {
    // The new rows get default source entries to stay aligned with the records, which
    // insertRecords needs.
    runs_.sources.resize(runs_.records.size());  // none from the file
    setText(QStringLiteral("Add Run"));
  }
  void redo() override { model_.insertRecords(at_, runs_); }
  // Removing the same count at the same index assumes the rows above at_ are as they were when
  // redo ran, which the undo stack's order ensures.
  void undo() override { model_.removeRecords(at_, static_cast<int>(runs_.records.size())); }

 private:
  LogModel& model_;
  int at_;
  LogModel::Runs runs_;
};

// Runs taken out, each unbroken stretch of rows at once, and put back.
class RemoveRuns : public QUndoCommand {
 public:
  // rows: ascending, without repeats.
  RemoveRuns(LogModel& model, const std::vector<int>& rows) : model_(model) {
    setText(QStringLiteral("Delete Runs"));
    // Groups ascending rows into runs of consecutive indices; rows {2,3,4,7} become stretches (2,
    // 3 rows) and (7, 1 row).
    for (std::size_t i = 0; i < rows.size();) {
      std::size_t j = i + 1;
      while (j < rows.size() && rows[j] == rows[j - 1] + 1) ++j;
      stretches_.push_back({rows[i], static_cast<int>(j - i), {}});
      i = j;
    }
  }
  void redo() override {
    // Removes from the last stretch back, so each earlier stretch's index still points at its
    // rows; for (2,3),(7,1), row 7 goes first, then rows 2 to 4.
    for (auto s = stretches_.rbegin(); s != stretches_.rend(); ++s) s->runs = model_.removeRecords(s->at, s->count);
  }
  void undo() override {
    // Puts stretches back from the first on, so each index is again where its rows stood: rows 2
    // to 4 return before row 7 is inserted.
    for (Stretch& s : stretches_) model_.insertRecords(s.at, std::move(s.runs));
  }

 private:
  struct Stretch {
    int at;
    int count;
    // Filled by redo with the removed records and their sources, and moved back out by undo.
    LogModel::Runs runs;  // while they are out
  };
  LogModel& model_;
  std::vector<Stretch> stretches_;
};

LogModel::LogModel(QObject* parent) : QAbstractTableModel(parent) {}

runlog::RowResult LogModel::compute(const Record& record) const {
  // Uses notation_, the locale the current mapping was applied with, so edited rows read numbers
  // as the loaded rows did.
  runlog::RowResult result = mapping_->compute(record, notation_);
  result.failedText = {};  // it points into the record, which moves as rows come and go
  return result;
}

LogModel::Computed LogModel::mapped(const Log& log, const runlog::MappingSettings& settings,
                                   const runlog::Progress& progress) {
  // The runs computed between two reports of progress.
  constexpr std::size_t kChunk = 4096;
  // A static pass that changes nothing of any model, so a throw from the mapping or a stop from
  // progress leaves the caller's document as it was.
  runlog::Mapping mapping(tools::dyno::kTool, log.header, settings);
  mapping.requireAll();
  std::vector<runlog::RowResult> results;
  const std::size_t count = log.records.size();
  results.reserve(count);
  for (std::size_t r = 0; r < count; ++r) {
    if (progress && r % kChunk == 0 && !progress(r, count)) throw runlog::Cancelled{};
    // Results are produced in record order, one per record, which apply relies on to pair result r
    // with record r.
    results.push_back(mapping.compute(log.records[r], settings.locale));
    results.back().failedText = {};  // it points into the record, which moves as rows come and go
  }
  if (progress && !progress(count, count)) throw runlog::Cancelled{};
  return {std::move(mapping), std::move(results)};
}

void LogModel::apply(runlog::Mapping mapping, std::vector<runlog::RowResult> results,
                     const runlog::MappingSettings& settings, std::optional<Log> log) {
  // Everything between the reset calls replaces the table wholesale, so views drop their indexes
  // rather than follow row or column changes.
  beginResetModel();
  if (log) log_ = std::move(*log);
  // The old mapping is destroyed before the new one is constructed in place, since the optional is
  // assigned by emplace.
  mapping_.reset();
  mapping_.emplace(std::move(mapping));
  results_ = std::move(results);
  // Counts are rebuilt from zero over the new results rather than adjusted.
  counts_ = {};
  for (const runlog::RowResult& result : results_) counts_.count(result, +1);
  settings_ = settings;
  notation_ = settings.locale;
  // extra_ becomes the widest overflow: with a 5-cell header and rows 5, 7 and 6 cells wide, it is
  // 2.
  extra_ = 0;
  const std::size_t header = mapping_->header().size();
  for (const runlog::RowResult& result : results_)
    if (result.width > header) extra_ = std::max(extra_, result.width - header);
  endResetModel();
  emit runsChanged();
}

// Another mapping of the same records, and back.
class Remap : public QUndoCommand {
 public:
  using Computed = LogModel::Computed;
  // The runs computed by the new settings already: the first redo puts
  // them in place, and later ones compute them again.
  Remap(LogModel& model, runlog::MappingSettings before, runlog::MappingSettings after, Computed computed)
      : model_(model), before_(std::move(before)), after_(std::move(after)), computed_(std::move(computed)) {
    setText(QStringLiteral("Columns and Notation"));
  }
  // Each mapping was used before, so it maps again.
  void redo() override {
    // Only the first redo (the one QUndoStack::push runs) finds precomputed results; they are
    // moved out and dropped so they cannot be reused.
    if (computed_) {
      model_.apply(std::move(computed_->first), std::move(computed_->second), after_);
      computed_.reset();
      return;
    }
    // Later redos and every undo recompute through the runner, passing false because an undo or
    // redo may not stop part way.
    use(after_);
  }
  void undo() override { use(before_); }

 private:
  void use(const runlog::MappingSettings& settings) {
    std::optional<Computed> computed;
    model_.runner_([&](const runlog::Progress& progress) { computed.emplace(model_.mapped(model_.log_, settings, progress)); },
                   false);
    // computed is filled inside the work, which the runner must run to its end before this line.
    model_.apply(std::move(computed->first), std::move(computed->second), settings);
  }
  LogModel& model_;
  runlog::MappingSettings before_, after_;
  std::optional<Computed> computed_;
};

// The notation given overrides whatever locale the settings carry, so the mapping reads numbers in
// the log's own notation.
void LogModel::load(Log log, const calc::NumberLocale& notation, const runlog::MappingSettings& settings) {
  // Everything is built before anything is replaced: a log the dyno cannot
  // use leaves the model as it was.
  runlog::MappingSettings withNotation = settings;
  withNotation.locale = notation;
  // Computing first means a throw leaves log_, mapping_ and results_ untouched.
  Computed computed = mapped(log, withNotation);
  put(std::move(log), std::move(computed), withNotation);
}

void LogModel::put(runlog::Log log, Computed computed, const runlog::MappingSettings& settings) {
  apply(std::move(computed.first), std::move(computed.second), settings, std::move(log));
  // A newly loaded log has nothing to undo, and it starts marked clean.
  undo_.clear();
  undo_.setClean();
}

void LogModel::remap(const runlog::MappingSettings& settings) {
  // Throws when the dyno cannot use it, or when the user stops it.
  std::optional<Computed> computed;
  // Runs cancellable; a throw or a stop propagates before the push, so no step is recorded and the
  // table is unchanged.
  runner_([&](const runlog::Progress& progress) { computed.emplace(mapped(log_, settings, progress)); }, true);
  // Pushing runs Remap's first redo, which applies the results just computed.
  undo_.push(new Remap(*this, settings_, settings, std::move(*computed)));
}

void LogModel::loadEmpty(const calc::NumberLocale& notation) {
  Log log;
  // A decimal comma would be quoted in every cell of a comma-separated log.
  log.delimiter = notation.decimal == "," ? ';' : ',';
  // The empty log's header is a date cell, the dyno's input columns, its drive column and a notes
  // cell, in that order.
  log.header.emplace_back("date");
  for (const tools::Box& box : tools::dyno::kInputs) log.header.emplace_back(box.column);
  log.header.emplace_back(tools::dyno::kDrive.column);
  log.header.emplace_back("notes");
  load(std::move(log), notation);
}

std::string LogModel::written(runlog::Added added) const { return runlog::writeLog(log_, *mapping_, results_, added); }

void LogModel::Counts::count(const runlog::RowResult& result, int sign) {
  // sign is +1 or -1; converted to size_t, -1 wraps so the addition subtracts one, e.g. 3 runs
  // plus size_t(-1) gives 2.
  if (!result.blank) runs += static_cast<std::size_t>(sign);
  if (!result.message().empty()) withMessage += static_cast<std::size_t>(sign);
}

void LogModel::putResult(std::size_t row, runlog::RowResult result) {
  // The old result's share of the counts is taken out before the new one is added, so counts stay
  // right whatever the row changed from.
  counts_.count(results_[row], -1);
  counts_.count(result, +1);
  results_[row] = std::move(result);
}

bool LogModel::isOwnColumn(int column) const { return cellOfColumn(column).has_value(); }

std::optional<std::size_t> LogModel::cellOfColumn(int column) const {
  if (!mapping_ || column < 0 || column >= columnCount()) return std::nullopt;
  const auto c = static_cast<std::size_t>(column);
  const auto& columns = mapping_->columns();
  // Columns past the mapping's map to cells past the header: with 8 mapped columns and a 5-cell
  // header, column 9 shows cell 5 + 1 = 6.
  if (c >= columns.size()) return mapping_->header().size() + (c - columns.size());
  // Columns the logbook adds (inputs the log lacks, results, message) have no cell of the log.
  if (columns[c].kind != Kind::Own) return std::nullopt;
  return columns[c].index;
}

void LogModel::fitExtraColumns() {
  const std::size_t header = mapping_->header().size();
  std::size_t extra = 0;
  for (const runlog::RowResult& result : results_)
    if (result.width > header) extra = std::max(extra, result.width - header);
  const auto first = static_cast<int>(mapping_->columns().size());
  if (extra > extra_) {
    // Growing from 1 to 3 extra columns inserts columns first + 1 through first + 2, the ones
    // after those already shown.
    beginInsertColumns({}, first + static_cast<int>(extra_), first + static_cast<int>(extra) - 1);
    extra_ = extra;
    endInsertColumns();
  } else if (extra < extra_) {
    // Shrinking from 3 to 1 removes columns first + 1 through first + 2, keeping the leading extra
    // column.
    beginRemoveColumns({}, first + static_cast<int>(extra), first + static_cast<int>(extra_) - 1);
    extra_ = extra;
    endRemoveColumns();
  }
}

// A whole record's cells, and back: a cell taken out or two joined.
class ReplaceRecord : public QUndoCommand {
 public:
  ReplaceRecord(LogModel& model, int row, Record before, Record after, const QString& what)
      : model_(model), row_(row), before_(std::move(before)), after_(std::move(after)) {
    setText(what);
  }
  // The whole record is swapped, not one cell, because a delete or merge shifts every cell after
  // it.
  void redo() override { model_.setRecord(row_, after_); }
  void undo() override { model_.setRecord(row_, before_); }

 private:
  LogModel& model_;
  int row_;
  Record before_, after_;
};

bool LogModel::deleteCell(int row, int column) {
  const std::optional<std::size_t> cell = cellOfColumn(column);
  if (row < 0 || row >= rowCount() || !cell) return false;
  const Record& record = log_.records[static_cast<std::size_t>(row)];
  // Only a cell the row actually has can be taken out; a column past a short row's end gives
  // false.
  if (*cell >= record.size()) return false;
  Record after = record;
  after.erase(after.begin() + static_cast<std::ptrdiff_t>(*cell));
  undo_.push(new ReplaceRecord(*this, row, record, std::move(after), QStringLiteral("Delete Cell")));
  return true;
}

bool LogModel::mergeWithNext(int row, int column) {
  const std::optional<std::size_t> cell = cellOfColumn(column);
  if (row < 0 || row >= rowCount() || !cell) return false;
  const Record& record = log_.records[static_cast<std::size_t>(row)];
  // There must be a next cell to join; the last cell of the row gives false.
  if (*cell + 1 >= record.size()) return false;
  Record after = record;
  // With a ',' log and cells ["12", "5", "x"], merging cell 0 gives ["12,5", "x"].
  after[*cell] += log_.delimiter;
  after[*cell] += after[*cell + 1];
  after.erase(after.begin() + static_cast<std::ptrdiff_t>(*cell) + 1);
  undo_.push(new ReplaceRecord(*this, row, record, std::move(after), QStringLiteral("Merge Cells")));
  return true;
}

void LogModel::setRecord(int row, const Record& record) {
  log_.records[static_cast<std::size_t>(row)] = record;
  // The source entry is marked changed so the row is known to differ from how it stood in the
  // file.
  log_.sources[static_cast<std::size_t>(row)].changed = true;
  putResult(static_cast<std::size_t>(row), compute(record));
  // A replaced record may be longer or shorter than before, so the overflow columns are fitted
  // after the result is recomputed.
  fitExtraColumns();
  // The whole row is reported changed because its results and message columns depend on every
  // cell.
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  emit runsChanged();
}

int LogModel::columnOfCell(std::size_t cell) const {
  const auto& columns = mapping_->columns();
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].kind == Kind::Own && columns[c].index == cell) return static_cast<int>(c);
  return -1;
}

int LogModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(log_.records.size());
}

int LogModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !mapping_ ? 0 : static_cast<int>(mapping_->columns().size() + extra_);
}

QVariant LogModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  const auto column = static_cast<std::size_t>(index.column());
  const Record& record = log_.records[row];
  const runlog::RowResult& result = results_[row];
  if (column >= mapping_->columns().size()) {
    // A cell past the header's: shown where the row has one, marked strongly.
    const std::size_t cell = *cellOfColumn(index.column());
    switch (role) {
      case Qt::DisplayRole:
        return cell < record.size() ? shown(record[cell]) : QString();
      case Qt::EditRole:
        return cell < record.size() ? text(record[cell]) : QString();
      case Qt::ToolTipRole:
      case Qt::AccessibleDescriptionRole:
        return result.message().empty() ? QVariant() : QVariant(text(result.message()));
      case Qt::BackgroundRole:
        // Strong red marks a cell the header has no place for, and only where this row actually
        // has one.
        return cell < record.size() ? QVariant(QColor(220, 40, 40, 150)) : QVariant();
      default:
        return {};
    }
  }
  const runlog::Mapping::Column& kind = mapping_->columns()[column];
  switch (role) {
    case Qt::DisplayRole:
      // writtenCell gives the cell as the written log would have it, whether the log's own or one
      // the logbook computes.
      return shown(mapping_->writtenCell(record, result, column));
    case Qt::EditRole:
      return text(mapping_->writtenCell(record, result, column));
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
      if (result.message().empty()) return {};
      // The tooltip names where the trouble lies when the result says so, as "where: message".
      return result.where.empty() ? text(result.message()) : text(result.where) + QStringLiteral(": ") + text(result.message());
    case Qt::BackgroundRole: {
      if (result.message().empty()) return {};
      // Translucent, so that it reads on a light and a dark palette alike.
      const bool failed = kind.kind == Kind::Own && result.failedCell == kind.index;
      return QColor(220, 40, 40, failed ? 150 : 50);
    }
    default:
      return {};
  }
}

QVariant LogModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Rows are numbered from 1.
  if (orientation == Qt::Vertical) return section + 1;
  if (!mapping_ || section < 0 || section >= columnCount()) return {};
  const auto c = static_cast<std::size_t>(section);
  if (c >= mapping_->columns().size())
    return QStringLiteral("(cell %1, past the header)").arg(*cellOfColumn(section) + 1);
  return shown(mapping_->headerCells()[c]);
}

Qt::ItemFlags LogModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  // Only columns backed by the log's cells can be edited; computed columns are selectable but
  // read-only.
  return isOwnColumn(index.column()) ? flags | Qt::ItemIsEditable : flags;
}

bool LogModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !isOwnColumn(index.column())) return false;
  const std::size_t cell = *cellOfColumn(index.column());
  const Record& record = log_.records[static_cast<std::size_t>(index.row())];
  // A cell past the row's end counts as empty, so typing nothing there makes no step.
  std::string before = cell < record.size() ? record[cell] : std::string();
  std::string after = value.toString().toStdString();
  // Returns true without a step for unchanged text, so the view treats the edit as accepted.
  if (after == before) return true;
  undo_.push(new EditCell(*this, index.row(), cell, std::move(before), std::move(after)));
  return true;
}

namespace {

// The forms a spreadsheet writes a date in: the log's own is the first that
// reads the date above and writes it again as it stands, and reads every
// other date of the column too (so 04/11 and 25/11 make the day come first).
QString inFormOf(const std::vector<Record>& records, std::size_t cell, const QString& above, QDate today) {
  static const char* const kForms[] = {"yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy", "MM/dd/yyyy", "M/d/yyyy",
                                       "dd/MM/yyyy", "d/M/yyyy",   "yyyy/MM/dd", "dd-MM-yyyy", "yyyyMMdd"};
  const auto reads = [](const QString& text, const QString& form) {
    const QDate date = QDate::fromString(text, form);
    // A form counts only if it reads the text and writes it back identically, so "4/11/2023"
    // passes d/M/yyyy and M/d/yyyy but not dd/MM/yyyy.
    return date.isValid() && date.toString(form) == text;
  };
  for (const char* form : kForms) {
    const QString f = QString::fromLatin1(form);
    // An empty or unreadable date above matches no form, which leads to the ISO fallback below.
    if (!reads(above, f)) continue;
    // Above "04/11/2023" reads as MM/dd/yyyy, but if the column also holds "25/11/2023" that form
    // fails there, so dd/MM/yyyy is chosen instead.
    const bool everyDate = std::all_of(records.begin(), records.end(), [&](const Record& record) {
      return cell >= record.size() || record[cell].empty() || reads(text(record[cell]), f);
    });
    if (everyDate) return today.toString(f);
  }
  return today.toString(Qt::ISODate);
}

}  // namespace

void LogModel::addRun(int after, QDate today) {
  // The new record has as many cells as the header, all empty unless filled below.
  Record record(mapping_->header().size());
  const Record* above = after >= 0 && after < rowCount() ? &log_.records[static_cast<std::size_t>(after)] : nullptr;
  if (above != nullptr) {
    // Car weight, passenger weight and drive are copied from the row above, where the mapping has
    // a cell for them.
    for (std::string_view carried : {tools::dyno::kCarWeight.column, tools::dyno::kPassengerWeight.column,
                                     tools::dyno::kDrive.column}) {
      const std::optional<std::size_t> cell = mapping_->cellOf(carried);
      if (cell && *cell < above->size() && *cell < record.size()) record[*cell] = (*above)[*cell];
    }
  }
  if (const std::optional<std::size_t> date = mapping_->headerCell("date"); date && *date < record.size()) {
    const QString before = above != nullptr && *date < above->size() ? text((*above)[*date]) : QString();
    record[*date] = inFormOf(log_.records, *date, before, today).toStdString();
  }
  std::vector<Record> records;
  records.push_back(std::move(record));
  // after = -1 inserts at row 0; an after at or past the last row inserts at the end.
  undo_.push(new InsertRuns(*this, std::clamp(after + 1, 0, rowCount()), std::move(records)));
}

void LogModel::deleteRuns(std::vector<int> rows) {
  // Sorting, dropping repeats and dropping rows out of range give RemoveRuns the ascending,
  // repeat-free rows it requires.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::erase_if(rows, [this](int r) { return r < 0 || r >= rowCount(); });
  if (rows.empty()) return;
  undo_.push(new RemoveRuns(*this, rows));
}

std::string LogModel::rowsText(std::vector<int> rows, char delimiter) const {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::string out;
  for (int row : rows) {
    if (row < 0 || row >= rowCount()) continue;
    const auto r = static_cast<std::size_t>(row);
    // rowCells gives the cells as the written columns show them, so computed columns are copied
    // too.
    runlog::appendRow(out, mapping_->rowCells(log_.records[r], results_[r]), delimiter);
  }
  return out;
}

namespace {

// The records of a pasted text: tabs separate the cells when the text has
// any (a spreadsheet's copy), else the delimiter is found as in a log's
// header line.
std::vector<Record> recordsOf(std::string_view text) {
  // A tab anywhere in the text makes it a spreadsheet copy split by tabs.
  const char delimiter = text.find('\t') != std::string_view::npos ? '\t' : runlog::detectDelimiter(text);
  runlog::CsvReader reader(delimiter);
  std::vector<Record> pasted;
  reader.feed(text);
  pasted.assign(reader.records().begin(), reader.records().end());
  try {
    // finish delivers a last record that had no line end; an unclosed quote becomes a CommandError
    // before the model is touched.
    reader.finish();
  } catch (const runlog::UnclosedQuote&) {
    throw runlog::CommandError("a quote opened in the text is never closed");
  }
  pasted.insert(pasted.end(), reader.records().begin(), reader.records().end());
  return pasted;
}

}  // namespace

LogModel::Pasted LogModel::paste(int row, int column, std::string_view clip) {
  std::vector<Record> pasted = recordsOf(clip);
  Pasted done;
  if (pasted.empty()) return done;
  const std::vector<std::string_view> written = mapping_->headerCells();
  const std::size_t cells = mapping_->columns().size();
  // The first row is the header if it matches the written column names or the log's own header
  // cells.
  const bool header = std::equal(pasted.front().begin(), pasted.front().end(), written.begin(), written.end()) ||
                      pasted.front() == mapping_->header();
  // Every row having exactly one cell per mapped column is taken as whole runs copied from the
  // table.
  const bool wholeRows = std::all_of(pasted.begin(), pasted.end(), [cells](const Record& r) { return r.size() == cells; });
  if (header || wholeRows) {
    // The text is parsed again by pasteRows, which drops the header row and builds the new
    // records.
    done.runs = pasteRows(row, clip);
    return done;
  }
  // The macro makes all cell edits one undo step.
  undo_.beginMacro(QStringLiteral("Paste"));
  for (std::size_t i = 0; i < pasted.size(); ++i) {
    for (std::size_t j = 0; j < pasted[i].size(); ++j) {
      const QModelIndex at = index(row + static_cast<int>(i), column + static_cast<int>(j));
      // A cell falling below the last row, past the last column or on a computed column is counted
      // as left out.
      if (!at.isValid() || !isOwnColumn(at.column())) {
        ++done.leftOut;
        continue;
      }
      // Each cell goes through setData, so unchanged text adds no command to the macro.
      setData(at, text(pasted[i][j]), Qt::EditRole);
      ++done.cells;
    }
  }
  undo_.endMacro();
  return done;
}

void LogModel::clearCells(const QModelIndexList& cells) {
  std::vector<QModelIndex> filled;
  for (const QModelIndex& cell : cells)
    if (isOwnColumn(cell.column()) && !data(cell, Qt::EditRole).toString().isEmpty()) filled.push_back(cell);
  if (filled.empty()) return;
  undo_.beginMacro(QStringLiteral("Clear"));
  for (const QModelIndex& cell : filled) setData(cell, QString(), Qt::EditRole);
  undo_.endMacro();
}

std::size_t LogModel::pasteRows(int after, std::string_view text) {
  std::vector<Record> pasted = recordsOf(text);
  // The header's row, when the text starts with it, names no run.
  const std::vector<std::string_view> written = mapping_->headerCells();
  if (!pasted.empty() && (std::equal(pasted.front().begin(), pasted.front().end(), written.begin(), written.end()) ||
                          pasted.front() == mapping_->header()))
    pasted.erase(pasted.begin());

  std::vector<Record> records;
  const auto& columns = mapping_->columns();
  for (const Record& cells : pasted) {
    Record record(mapping_->header().size());
    // Pasted cells are placed by position among the mapped columns; cells under computed columns
    // and cells past them are dropped.
    for (std::size_t c = 0; c < columns.size() && c < cells.size(); ++c)
      if (columns[c].kind == Kind::Own) record[columns[c].index] = cells[c];
    // A record left with no text, such as a pasted blank line, adds no run.
    if (std::any_of(record.begin(), record.end(), [](const std::string& cell) { return !cell.empty(); }))
      records.push_back(std::move(record));
  }
  const std::size_t count = records.size();
  if (count > 0) {
    auto* command = new InsertRuns(*this, std::clamp(after + 1, 0, rowCount()), std::move(records));
    // The step is named Paste instead of Add Run in the undo history.
    command->setText(QStringLiteral("Paste"));
    undo_.push(command);
  }
  // Returns 0 when nothing was inserted, and then no step was pushed.
  return count;
}

std::string LogModel::resultsWritten() const {
  const std::optional<std::size_t> dateCell = mapping_->headerCell("date");
  std::string out;
  // A byte order mark is written only if the log had one, in the log's encoding.
  if (log_.byteOrderMark) out += runlog::byteOrderMark(log_.encoding);
  const std::string lineEnd = log_.lineEnd();
  // Header row: run, the log's date header when it has one, the dyno's result columns, then
  // message.
  std::vector<std::string_view> cells{"run"};
  if (dateCell) cells.push_back(mapping_->header()[*dateCell]);
  for (const tools::Box& box : tools::dyno::kResults) cells.push_back(box.column);
  cells.push_back("message");
  runlog::appendNewRow(out, cells, log_.delimiter, log_.encoding, lineEnd);
  std::size_t run = 0;
  for (std::size_t r = 0; r < log_.records.size(); ++r) {
    const runlog::RowResult& result = results_[r];
    // Blank rows are skipped and not numbered, so runs are counted 1, 2, 3 among non-blank rows
    // only.
    if (result.blank) continue;
    const std::string number = std::to_string(++run);
    cells.assign({number});
    // A row too short to reach the date cell gets an empty date.
    if (dateCell) cells.push_back(*dateCell < log_.records[r].size() ? log_.records[r][*dateCell] : std::string_view());
    for (const tools::Box& box : tools::dyno::kResults) {
      const std::string* text = result.outcome.textOf(box);
      cells.push_back(text != nullptr ? std::string_view(*text) : std::string_view());
    }
    cells.push_back(result.message());
    runlog::appendNewRow(out, cells, log_.delimiter, log_.encoding, lineEnd);
  }
  return out;
}

void LogModel::setCell(int row, std::size_t cell, const std::string& text) {
  Record& record = log_.records[static_cast<std::size_t>(row)];
  // Editing cell 6 of a 4-cell row first grows the row to 7 cells, padding the new ones with empty
  // text.
  if (record.size() <= cell) record.resize(cell + 1);  // a short row filled up to the cell
  record[cell] = text;
  log_.sources[static_cast<std::size_t>(row)].changed = true;
  putResult(static_cast<std::size_t>(row), compute(record));
  fitExtraColumns();
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  emit runsChanged();
}

void LogModel::insertRecords(int at, Runs runs) {
  std::vector<Record>& records = runs.records;
  if (records.empty()) return;
  const auto count = static_cast<int>(records.size());
  std::vector<runlog::RowResult> results;
  results.reserve(records.size());
  for (const Record& record : records) {
    // Results are computed and counted before beginInsertRows, so the three vectors grow together
    // inside the insertion.
    results.push_back(compute(record));
    counts_.count(results.back(), +1);
  }
  // at must lie between 0 and rowCount(); callers clamp it or reuse an index the model gave out.
  beginInsertRows({}, at, at + count - 1);
  log_.records.insert(log_.records.begin() + at, std::make_move_iterator(records.begin()),
                      std::make_move_iterator(records.end()));
  log_.sources.insert(log_.sources.begin() + at, std::make_move_iterator(runs.sources.begin()),
                      std::make_move_iterator(runs.sources.end()));
  results_.insert(results_.begin() + at, std::make_move_iterator(results.begin()),
                  std::make_move_iterator(results.end()));
  endInsertRows();
  fitExtraColumns();
  emit runsChanged();
}

LogModel::Runs LogModel::removeRecords(int at, int count) {
  beginRemoveRows({}, at, at + count - 1);
  const auto first = log_.records.begin() + at;
  const auto firstSource = log_.sources.begin() + at;
  // The removed records and sources are moved out before erasing so the undo command can put back
  // exactly these.
  Runs removed{{std::make_move_iterator(first), std::make_move_iterator(first + count)},
               {std::make_move_iterator(firstSource), std::make_move_iterator(firstSource + count)}};
  log_.records.erase(first, first + count);
  log_.sources.erase(firstSource, firstSource + count);
  // Counts lose the removed results before the results are erased.
  for (auto r = results_.begin() + at; r != results_.begin() + at + count; ++r) counts_.count(*r, -1);
  results_.erase(results_.begin() + at, results_.begin() + at + count);
  endRemoveRows();
  fitExtraColumns();
  emit runsChanged();
  return removed;
}

}  // namespace milvane::logbook
