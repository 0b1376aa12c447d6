#pragma once
// The logbook's window: the log as a table beside its season chart, a
// menu bar with the usual shortcuts and a status line counting the runs.
// Opening and saving never change the log in the window when they fail:
// a message box names the file and says why.

#include <QByteArray>
#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "milvane3-logbook/document/log_document.h"
#include "milvane3-logbook/recent_files.h"
#include "runlog/log.h"
#include "runlog/mapping.h"

#include "calc/number.h"

class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QMenu;
class QSettings;
class QSplitter;
class QTableView;

namespace milvane::logbook {

class LogDocument;
class LogTable;
class MappingDialog;
class WorkProgress;
class SeasonView;
class GearPage;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // notation: the user's own, in which a log is read and its results
  // written. settings: where the window's size and place, the splitter and
  // the recent files are kept, or none.
  explicit MainWindow(const calc::NumberLocale& notation, QSettings* settings = nullptr, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The log in the file, or a message box naming it and why it was not
  // read; false then, and the window keeps what it had. A long log shows
  // its progress once it takes longer than a moment; Cancel there, or
  // another open while one runs, is false too and changes nothing. keep:
  // the columns and notation to read it by, when they still fit it.
  bool open(const QString& path, const std::optional<runlog::MappingSettings>& keep = std::nullopt);
  // The log into the file, replaced only when written whole; a message box
  // and false when it cannot be. Every run nobody changed is written as it
  // came. The columns the logbook adds (the inputs the log lacks, the
  // results, the message) go in only when the user says so, asked once for
  // each file. A file that changed on disk since it was read or saved here
  // is never written over without asking.
  bool saveTo(const QString& path);
  // The results alone, or the season chart (SVG or PNG by the name's
  // extension), into a file, in the same way.
  bool exportResultsTo(const QString& path);
  bool exportChartTo(const QString& path);
  // The logs opened or saved last, the latest first.
  QStringList recentFiles() const { return recent_.files(); }

  // How the mapping dialog is answered: by the user (exec), or by a test.
  // Nothing for Cancel.
  using MappingAnswer = std::function<std::optional<runlog::MappingSettings>(MappingDialog&)>;
  void answerMappingWith(MappingAnswer answer) { answerMapping_ = std::move(answer); }

  LogDocument& document() { return *document_; }
  // The table's model over the document.
  LogTable& model() { return *rows_; }
  QTableView& table() { return *table_; }
  const QString& path() const { return document_->path(); }

 public slots:
  void openChosen();
  bool save();
  bool saveAs();
  void addRun();
  void deleteRuns();
  // The selected cells emptied, as one step to undo; whole runs selected
  // are deleted.
  void clearCells();
  void copyRuns();
  void pasteRuns();
  void exportResults();
  void exportChart();
  // The gear chart page, in a window of its own.
  void showGearChart();
  // The mapping dialog for the log in the window; its answer as one step to undo.
  void chooseColumns();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildTable();
  QWidget* buildChartPane();
  void buildMenus();
  void buildFileMenu();
  void buildEditMenu();
  // A menu item's words and keys, as a text names it.
  QString itemNamed(const char* item) const;
  void showCounts();
  void fillXColumns();
  void fitColumns();
  void showTitle();
  // Asks what becomes of unsaved changes; false to keep the log open.
  bool mayDiscard();
  void refuse(const QString& what, const QString& path, const QString& why);
  // How a log just read is to be read: the columns kept from before where
  // they fit, else found, else asked (the bar paused meanwhile); nothing
  // for Cancel.
  std::optional<runlog::MappingSettings> settingsFor(const runlog::Log& log,
                                                     const std::optional<runlog::MappingSettings>& keep,
                                                     WorkProgress& progress);
  // Bytes into a file, replaced only when written whole; a message box
  // naming it and false when that fails.
  bool writeWhole(const QString& path, const std::string& bytes, const QString& what);
  // Why a cell keeps the log from being saved: its run, its column and the character.
  QString unwritable(const runlog::Unwritable& e) const;
  // Whether the logbook's own columns go into the file: asked once for
  // each file and remembered; nothing for Cancel.
  std::optional<runlog::Added> addedColumnsFor(const QString& path);
  using Disk = LogDocument::Disk;
  void watch();
  void fileChangedOnDisk();
  // Asks what to do about a file that changed on disk or is gone; false
  // when the save (or the editing) should not go on as it was.
  bool settleDisk(Disk disk, bool saving);
  void fillRecent();
  std::vector<int> selectedRows() const;

  calc::NumberLocale notation_;
  LogDocument* document_;
  LogTable* rows_;
  QTableView* table_;
  SeasonView* season_;
  GearPage* gears_ = nullptr;
  QSplitter* splitter_;
  QLabel* counts_;
  QComboBox* xColumn_;
  QMenu* recentMenu_ = nullptr;
  QSettings* settings_;
  RecentFiles recent_;
  MappingAnswer answerMapping_;
  QFileSystemWatcher* watcher_;
  bool settling_ = false;  // a question about the file on disk is open
  QMap<QString, QString> addedColumns_;  // the answers, without settings
  bool busy_ = false;  // a log read or its runs computed on a worker
};

}  // namespace milvane::logbook
