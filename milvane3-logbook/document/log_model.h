#pragma once
// A tuner's log as a table: one row per run, every column of the log in
// its place, then the inputs the log lacks with the text every run takes,
// the four results and the message, exactly as Save writes them. Editing
// a cell of the log's own recomputes that run through the dyno's calculate
// handler; every edit, added run and deleted run goes through the undo
// stack.

#include <QAbstractTableModel>
#include <QDate>
#include <QString>
#include <QUndoStack>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/number.h"
#include "runlog/log.h"
#include "runlog/mapping.h"
#include "tools/tool.h"

namespace milvane::logbook {

class LogModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit LogModel(QObject* parent = nullptr);

  // A log to show, computed in the notation it was written in. Throws
  // runlog::CommandError (or runlog::MissingColumn) when the dyno cannot use its
  // header; the model is left as it was then.
  void load(runlog::Log log, const calc::NumberLocale& notation, const runlog::MappingSettings& mapping = {});
  // The same log read by other columns, values and notation, as one step to
  // undo, computed by the runner. Throws as load does, or runlog::Cancelled
  // when the user stops it, and nothing changes then.
  void remap(const runlog::MappingSettings& settings);
  // How work over every run is run: here and now unless told otherwise (the
  // window runs it on a worker under a bar). The work touches nothing of the
  // model's but reads its log; cancellable: whether it may stop part way (an
  // undo or redo may not).
  using Work = std::function<void(const runlog::Progress& progress)>;
  using Runner = std::function<void(const Work& work, bool cancellable)>;
  void setRunner(Runner runner) { runner_ = std::move(runner); }

  // What the log is read by now; its locale is the log's notation.
  const runlog::MappingSettings& settings() const { return settings_; }

  // A log's runs computed by a mapping the dyno can use, made apart from
  // any model (on a worker, say), and put in place as load puts a log.
  // Throws as load does.
  using Computed = std::pair<runlog::Mapping, std::vector<runlog::RowResult>>;
  static Computed mapped(const runlog::Log& log, const runlog::MappingSettings& settings,
                         const runlog::Progress& progress = {});
  void put(runlog::Log log, Computed computed, const runlog::MappingSettings& settings);

  // An empty log with the dyno's own columns, ready for the first run.
  void loadEmpty(const calc::NumberLocale& notation);

  // The log written back, results refreshed: every run nobody changed as
  // it came, byte for byte; what the logbook adds only as asked.
  std::string written(runlog::Added added = runlog::Added::None) const;

  QUndoStack& undoStack() { return undo_; }
  const calc::NumberLocale& notation() const { return notation_; }
  const runlog::Log& log() const { return log_; }
  const runlog::Mapping& mapping() const { return *mapping_; }
  const runlog::RowResult& result(int row) const { return results_[static_cast<std::size_t>(row)]; }

  // Runs (rows that are not blank) and those of them with a message.
  std::size_t runs() const { return counts_.runs; }
  std::size_t runsWithMessage() const { return counts_.withMessage; }
  // Whether a column holds one of the log's own cells, which the user edits:
  // the header's, and those of a row longer than the header, shown in
  // columns of their own after all the others.
  bool isOwnColumn(int column) const;
  // The log's cell a column shows, or nothing for a column the logbook adds.
  std::optional<std::size_t> cellOfColumn(int column) const;
  // The columns of cells past the header's, which only a longer row has.
  int extraColumns() const { return static_cast<int>(extra_); }

  // A row's cells mended until they fit the header, each as one step to
  // undo: the cell taken out and the ones after it moved left, or the cell
  // joined to the next with the log's delimiter between them (a decimal
  // comma typed into a comma log, split in two). False where there is no
  // such cell.
  bool deleteCell(int row, int column);
  bool mergeWithNext(int row, int column);
  // The model's column of one of the log's cells.
  int columnOfCell(std::size_t cell) const;

  // A new run below row `after` (-1: at the top), carrying over the car
  // weight, passenger weight and drive of the run above; its date cell,
  // when the log has a date column, gets `today` in the form of the date
  // above (ISO 8601 when there is none, or none that reads as a date).
  void addRun(int after, QDate today = QDate::currentDate());
  // The rows given, in any order, as one step to undo.
  void deleteRuns(std::vector<int> rows);

  // The rows given, as the written log has them (without its header), for a
  // spreadsheet: cells between delimiters, quoted where they must be.
  std::string rowsText(std::vector<int> rows, char delimiter) const;
  // Runs from such a text put in below row `after` as one step to undo: each
  // record's cells in the columns of the log's own, by their place among the
  // written columns; the results are computed here. Tabs separate the cells
  // when the text has any (a spreadsheet's copy), else the delimiter is found
  // as in a log's header line. The number of runs put in; runlog::CommandError
  // for a quote never closed, and nothing is put in then.
  std::size_t pasteRows(int after, std::string_view text);

  // A text from a spreadsheet or the logbook pasted at a cell, as one step
  // to undo. Whole runs (a first row that is the header, or every row as
  // many cells as the table has columns) go in as new runs below the row;
  // anything else goes into the cells from this one on, over the log's own
  // columns, as far as the runs go. runlog::CommandError for a quote never
  // closed, and nothing changes then.
  struct Pasted {
    std::size_t runs = 0;     // new runs
    std::size_t cells = 0;    // cells written
    std::size_t leftOut = 0;  // cells outside the runs or over a result
  };
  Pasted paste(int row, int column, std::string_view text);
  // The cells given emptied, those of the log's own columns, as one step to undo.
  void clearCells(const QModelIndexList& cells);

  // The results alone, for a table of their own: the run's number, the
  // log's date when it has a column for it, the four results and the
  // message, in the log's delimiter, byte order mark and notation.
  std::string resultsWritten() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  // Any run added, removed, edited or computed anew.
  void runsChanged();

 private:
  friend class EditCell;
  friend class InsertRuns;
  friend class RemoveRuns;
  friend class Remap;
  friend class ReplaceRecord;

  // Runs with how each stood in the file, as they come and go.
  struct Runs {
    std::vector<runlog::Log::Record> records;
    std::vector<runlog::Log::Source> sources;
  };
  // The steps the undo commands take, each recomputing what it touches.
  void setCell(int row, std::size_t cell, const std::string& text);
  void setRecord(int row, const runlog::Log::Record& record);
  // The extra columns as many as the longest row needs.
  void fitExtraColumns();
  void insertRecords(int at, Runs runs);
  Runs removeRecords(int at, int count);
  runlog::RowResult compute(const runlog::Log::Record& record) const;
  // A row's result in place of the one it had, the counts kept.
  void putResult(std::size_t row, runlog::RowResult result);
  // The mapping and results in place, with a new log or for the one there.
  void apply(runlog::Mapping mapping, std::vector<runlog::RowResult> results, const runlog::MappingSettings& settings,
             std::optional<runlog::Log> log = std::nullopt);

  runlog::Log log_;
  std::optional<runlog::Mapping> mapping_;
  std::vector<runlog::RowResult> results_;  // one for each record
  // The runs among the results, and those with a message, kept as they change.
  struct Counts {
    std::size_t runs = 0, withMessage = 0;
    void count(const runlog::RowResult& result, int sign);
  } counts_;
  std::size_t extra_ = 0;                 // columns of cells past the header's
  calc::NumberLocale notation_;
  runlog::MappingSettings settings_;
  QUndoStack undo_;
  Runner runner_ = [](const Work& work, bool) { work({}); };
};

}  // namespace milvane::logbook
