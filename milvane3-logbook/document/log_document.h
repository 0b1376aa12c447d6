#pragma once
// A tuner's log open in the logbook: the log held whole, the mapping it is
// read by, each run's results, the file it came from and the steps to undo.
// Editing one of the log's cells recomputes that run through the dyno's
// calculate handler; every edit, added run and deleted run is a step on the
// undo stack. Views follow it through its signals: the table (log_table.h)
// and the season chart.
//
// The table's columns are the written log's (runlog/mapping.h): the log's
// own cells, the inputs it lacks with the text every run takes, the four
// results and the message; then the cells of a row longer than the header,
// in columns of their own after all the others.

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>
#include <QUndoStack>

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/number.h"
#include "runlog/log.h"
#include "runlog/mapping.h"

namespace milvane::logbook {

class LogDocument : public QObject {
  Q_OBJECT

 public:
  explicit LogDocument(QObject* parent = nullptr);

  // --- The log, its file and its mapping

  // A file that cannot be read, and the system's reason.
  class Unreadable : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };
  // A log file read, and its bytes' fingerprint, made apart from any
  // document (on a worker, say). reading counts the bytes read, parsing
  // those parsed. Throws Unreadable, runlog::Cancelled, or what readLog
  // throws for bytes that are no log.
  struct Read {
    runlog::Log log;
    QByteArray hash;
  };
  static Read read(const QString& path, const runlog::Progress& reading = {}, const runlog::Progress& parsing = {});

  // A log's runs computed by a mapping the dyno can use, made apart from
  // any document, and put in place with the file it was read from (an
  // absolute path). Throws runlog::CommandError (or runlog::MissingColumn)
  // when the dyno cannot use the header, runlog::Cancelled when progress
  // says stop.
  using Computed = std::pair<runlog::Mapping, std::vector<runlog::RowResult>>;
  static Computed mapped(const runlog::Log& log, const runlog::MappingSettings& settings,
                         const runlog::Progress& progress = {});
  void put(Read read, Computed computed, const runlog::MappingSettings& settings, const QString& path);

  // A log to show, computed in the notation it was written in, from no
  // file. Throws as mapped does; the document is left as it was then.
  void load(runlog::Log log, const calc::NumberLocale& notation, const runlog::MappingSettings& mapping = {});
  // An empty log with the dyno's own columns, ready for the first run.
  void loadEmpty(const calc::NumberLocale& notation);

  // The same log read by other columns, values and notation, as one step to
  // undo, computed by the runner. Throws as load does, or runlog::Cancelled
  // when the user stops it, and nothing changes then.
  void remap(const runlog::MappingSettings& settings);
  // How work over every run is run: here and now unless told otherwise (the
  // window runs it on a worker under a bar). The work touches nothing of the
  // document's but reads its log; cancellable: whether it may stop part way
  // (an undo or redo may not).
  using Work = std::function<void(const runlog::Progress& progress)>;
  using Runner = std::function<void(const Work& work, bool cancellable)>;
  void setRunner(Runner runner) { runner_ = std::move(runner); }

  // The log written back, results refreshed: every run nobody changed as
  // it came, byte for byte; what the logbook adds only as asked.
  // runlog::Unwritable for a cell the log's encoding cannot hold.
  std::string written(runlog::Added added = runlog::Added::None) const;
  // The results alone, for a table of their own (runlog/results.h).
  std::string resultsWritten() const;
  // The log written into a file, replaced only when written whole; it is the
  // document's file from then on, saved as it stands. Throws as written
  // does, or plot::WriteError.
  void save(const QString& path, runlog::Added added);

  // The file the log was read from or saved to last (absolute), or empty.
  const QString& path() const { return path_; }
  // The file on disk now, against the bytes read or saved here last.
  enum class Disk { AsRead, Changed, Gone };
  Disk diskNow() const;

  QUndoStack& undoStack() { return undo_; }
  // What the log is read by now; its locale is the log's notation.
  const runlog::MappingSettings& settings() const { return settings_; }
  const calc::NumberLocale& notation() const { return settings_.locale; }
  const runlog::Log& log() const { return log_; }
  const runlog::Mapping& mapping() const { return *mapping_; }
  const runlog::RowResult& result(int row) const { return results_[static_cast<std::size_t>(row)]; }

  // --- The table: rows and columns

  // Rows: the log's records, blank lines included.
  int rowCount() const { return static_cast<int>(log_.records.size()); }
  int columnCount() const;
  // Runs (rows that are not blank) and those of them with a message.
  std::size_t runs() const { return counts_.runs; }
  std::size_t runsWithMessage() const { return counts_.withMessage; }
  // Whether a column holds one of the log's own cells, which the user edits:
  // the header's, and those past it.
  bool isOwnColumn(int column) const { return cellOfColumn(column).has_value(); }
  // The log's cell a column shows, or nothing for a column the logbook adds.
  std::optional<std::size_t> cellOfColumn(int column) const;
  // The column of one of the header's cells.
  int columnOfCell(std::size_t cell) const;
  // The columns of cells past the header's, which only a longer row has.
  int extraColumns() const { return static_cast<int>(extra_); }
  // A cell as written, or as the logbook computes it; empty for a cell
  // past the row's end.
  std::string_view cellText(int row, int column) const;

  // --- Editing, each a step to undo

  // One of the log's own cells given a text; false for a column the logbook
  // computes. The same text again is no step.
  bool setCellText(int row, int column, std::string text);
  // A row's cells mended until they fit the header: the cell taken out and
  // the ones after it moved left, or the cell joined to the next with the
  // log's delimiter between them (a decimal comma typed into a comma log,
  // split in two). False where there is no such cell.
  bool deleteCell(int row, int column);
  bool mergeWithNext(int row, int column);
  // A new run below row `after` (-1: at the top), as new_run.h fills it.
  void addRun(int after, QDate today = QDate::currentDate());
  // The rows given, in any order.
  void deleteRuns(std::vector<int> rows);
  // The cells given emptied, those of the log's own columns.
  struct Place {
    int row, column;
  };
  void clearCells(std::span<const Place> cells);

  // The rows given, as the written log has them (without its header), for a
  // spreadsheet: cells between delimiters, quoted where they must be.
  std::string rowsText(std::vector<int> rows, char delimiter) const;
  // Runs from such a text put in below row `after`: each record's cells in
  // the columns of the log's own, by their place among the written columns;
  // a first row that is the header names no run. The number of runs put
  // in; runlog::CommandError for a quote never closed, and nothing is put
  // in then.
  std::size_t pasteRows(int after, std::string_view text);
  // A text from a spreadsheet or the logbook pasted at a cell. Whole runs (a
  // first row that is the header, or every row as many cells as the table
  // has columns) go in as new runs below the row; anything else goes into
  // the cells from this one on, over the log's own columns, as far as the
  // runs go. runlog::CommandError for a quote never closed, and nothing
  // changes then.
  struct Pasted {
    std::size_t runs = 0;     // new runs
    std::size_t cells = 0;    // cells written
    std::size_t leftOut = 0;  // cells outside the runs or over a result
  };
  Pasted paste(int row, int column, std::string_view text);

 signals:
  // Another log, or the same one by another mapping: everything anew.
  void aboutToReset();
  void reset();
  // Rows first to last put in or taken out.
  void rowsAboutToBeInserted(int first, int last);
  void rowsInserted(int first, int last);
  void rowsAboutToBeRemoved(int first, int last);
  void rowsRemoved(int first, int last);
  // A row's cells and results changed in place.
  void rowChanged(int row);
  // The columns past the header's, as many as the longest row needs.
  void extraColumnsAboutToChange(int before, int after);
  void extraColumnsChanged(int before, int after);
  // After any of the above: runs added, removed, edited or computed anew.
  void runsChanged();

 private:
  // Runs with how each stood in the file, as they come and go.
  struct Runs {
    std::vector<runlog::Log::Record> records;
    std::vector<runlog::Log::Source> sources;
  };
  // A step to undo, doing and undoing through the members below.
  void push(const QString& what, std::function<void()> redo, std::function<void()> undo);
  void setCell(int row, std::size_t cell, const std::string& text);
  void setRecord(int row, const runlog::Log::Record& record);
  void insertRecords(int at, Runs runs);
  Runs removeRecords(int at, int count);
  void insertRuns(const QString& what, int after, std::vector<runlog::Log::Record> records);
  void fitExtraColumns();
  runlog::RowResult compute(const runlog::Log::Record& record) const;
  // A row's result in place of the one it had, the counts kept.
  void putResult(std::size_t row, runlog::RowResult result);
  void changed(int row);
  // The mapping and results in place, with a new log or for the one there.
  void apply(runlog::Mapping mapping, std::vector<runlog::RowResult> results, const runlog::MappingSettings& settings,
             std::optional<runlog::Log> log = std::nullopt);
  // The runs computed by a mapping through the runner, and put in place.
  void use(const runlog::MappingSettings& settings);
  // Whether a pasted first row is the header, as written or as the log has it.
  bool isHeader(const runlog::Log::Record& cells) const;

  runlog::Log log_;
  std::optional<runlog::Mapping> mapping_;
  std::vector<runlog::RowResult> results_;  // one for each record
  // The runs among the results, and those with a message, kept as they change.
  struct Counts {
    std::size_t runs = 0, withMessage = 0;
    void count(const runlog::RowResult& result, int sign);
  } counts_;
  std::size_t extra_ = 0;  // columns of cells past the header's
  runlog::MappingSettings settings_;
  QString path_;
  QByteArray diskHash_;  // the file's bytes as last read or written here, hashed
  QUndoStack undo_;
  Runner runner_ = [](const Work& work, bool) { work({}); };
};

}  // namespace milvane::logbook
