#include "milvane3-logbook/main_window.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "milvane3-logbook/document/log_document.h"
#include "milvane3-logbook/document/log_table.h"
#include "milvane3-logbook/document/shown.h"
#include "milvane3-logbook/mapping_dialog.h"
#include "milvane3-logbook/questions.h"
#include "milvane3-logbook/views/gear_page.h"
#include "milvane3-logbook/views/season_view.h"
#include "milvane3-logbook/work_progress.h"
#include "plot/chart.h"
#include "plot/whole_file.h"
#include "runlog/log.h"
#include "tools/dyno.h"

namespace milvane::logbook {
namespace {

const QString kTitle = QStringLiteral("Milvane Logbook");

// Settings keys hold no path: the answers for each file are kept in one map.
const QString kAddedColumnsKey = QStringLiteral("addedColumns");
const QString kAddAll = QStringLiteral("all");
const QString kAddNone = QStringLiteral("none");


}  // namespace

MainWindow::MainWindow(const calc::NumberLocale& notation, QSettings* settings, QWidget* parent)
    : QMainWindow(parent),
      notation_(notation),
      document_(new LogDocument(this)),
      rows_(new LogTable(*document_, this)),
      settings_(settings),
      recent_(settings),
      answerMapping_([](MappingDialog& dialog) -> std::optional<runlog::MappingSettings> {
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.settings();
      }),
      watcher_(new QFileSystemWatcher(this)) {
  setObjectName(QStringLiteral("logbook"));
  document_->loadEmpty(notation_);
  // Every run computed anew (a new mapping, its undo and redo) off the
  // window's thread, under a bar.
  document_->setRunner([this](const LogDocument::Work& work, bool cancellable) {
    WorkProgress progress(this, kTitle, QStringLiteral("Computing the runs..."), QStringLiteral("dlgComputing"));
    if (!cancellable) progress.withoutCancel();
    progress.run([&] { work(progress.part(0, WorkProgress::kSteps)); });
  });

  buildTable();
  splitter_ = new QSplitter(Qt::Vertical);
  splitter_->setObjectName(QStringLiteral("splitter"));
  splitter_->addWidget(table_);
  splitter_->addWidget(buildChartPane());
  splitter_->setStretchFactor(0, 3);
  splitter_->setStretchFactor(1, 2);
  setCentralWidget(splitter_);

  counts_ = new QLabel;
  counts_->setObjectName(QStringLiteral("counts"));
  statusBar()->addWidget(counts_);

  buildMenus();
  // Empty axes say where the runs come from, naming the menus' items and keys.
  season_->setEmptyNote(QStringLiteral("No runs yet: Edit > %1 adds the first, File > %2 opens a log.")
                            .arg(itemNamed("mnuAddRun"), itemNamed("mnuOpen"))
                            .toStdString());
  fitColumns();
  fillXColumns();
  connect(document_, &LogDocument::runsChanged, this, &MainWindow::showCounts);
  connect(&document_->undoStack(), &QUndoStack::cleanChanged, this, &MainWindow::showTitle);
  showCounts();
  showTitle();
  setAcceptDrops(true);
  // An editor saves in steps (written, renamed): the file is looked at once
  // they are done.
  connect(watcher_, &QFileSystemWatcher::fileChanged, this,
          [this] { QTimer::singleShot(300, this, &MainWindow::fileChangedOnDisk); });
  resize(1000, 720);
  if (settings_ != nullptr) {
    restoreGeometry(settings_->value(QStringLiteral("window/geometry")).toByteArray());
    splitter_->restoreState(settings_->value(QStringLiteral("window/splitter")).toByteArray());
  }
}

void MainWindow::buildTable() {
  table_ = new QTableView;
  table_->setObjectName(QStringLiteral("runs"));
  table_->setAccessibleName(QStringLiteral("Runs"));
  table_->setModel(rows_);
  table_->setSelectionBehavior(QAbstractItemView::SelectItems);
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  connect(rows_, &QAbstractItemModel::modelReset, this, &MainWindow::fitColumns);
}

// The season chart under the choice of what runs along its x axis.
QWidget* MainWindow::buildChartPane() {
  season_ = new SeasonView(*document_);
  connect(season_, &SeasonView::runClicked, this, [this](int row) {
    table_->selectRow(row);
    table_->scrollTo(rows_->index(row, 0));
  });

  // The runs along the chart's x axis: by a column of the log, or by row.
  xColumn_ = new QComboBox;
  xColumn_->setObjectName(QStringLiteral("xcolumn"));
  xColumn_->setAccessibleName(QStringLiteral("Runs along the chart by"));
  auto* xLabel = new QLabel(QStringLiteral("Runs &by:"));
  xLabel->setBuddy(xColumn_);
  connect(xColumn_, &QComboBox::activated, this, [this] {
    const int cell = xColumn_->currentData().toInt();
    season_->setLabelCell(cell < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(cell)));
  });
  // The choice follows the chart's, which starts by the date again for each log.
  connect(season_, &SeasonView::labelCellReset, this, &MainWindow::fillXColumns);
  auto* chartPane = new QWidget;
  auto* chartLayout = new QVBoxLayout(chartPane);
  chartLayout->setContentsMargins(0, 0, 0, 0);
  auto* xRow = new QHBoxLayout;
  // The row keeps the style's margin from the window's edge; the chart below
  // it is drawn with a margin of its own.
  const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
  xRow->setContentsMargins(margin, margin / 2, margin, 0);
  xRow->addWidget(xLabel);
  xRow->addWidget(xColumn_);
  xRow->addStretch(1);
  chartLayout->addLayout(xRow);
  chartLayout->addWidget(season_, 1);
  return chartPane;
}

QString MainWindow::itemNamed(const char* item) const {
  const QAction* action = findChild<QAction*>(QString::fromLatin1(item));
  QString words = action->text().remove(QLatin1Char('&')).remove(QStringLiteral("..."));
  if (!action->shortcut().isEmpty())
    words += QStringLiteral(" (%1)").arg(action->shortcut().toString(QKeySequence::NativeText));
  return words;
}

// The document and its undo stack go with the window's children, after the
// window itself has stopped being one: the stack's last word (clean again)
// must not reach it.
MainWindow::~MainWindow() {
  document_->undoStack().disconnect(this);
  document_->disconnect(this);
}

namespace {

// A menu item by its name, words and keys, doing what it says.
QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& keys, QObject* context,
                 const std::function<void()>& does) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(keys);
  QObject::connect(action, &QAction::triggered, context, [does] { does(); });
  return action;
}

}  // namespace

void MainWindow::buildMenus() {
  buildFileMenu();
  buildEditMenu();
  QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
  tools->setObjectName(QStringLiteral("mnuTools"));
  addItem(tools, "mnuGearChart", QStringLiteral("&Gear Chart..."), QKeySequence(Qt::CTRL | Qt::Key_G), this,
          [this] { showGearChart(); });
}

void MainWindow::buildFileMenu() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("mnuFile"));
  addItem(file, "mnuOpen", QStringLiteral("&Open..."), QKeySequence::Open, this, [this] { openChosen(); });
  recentMenu_ = file->addMenu(QStringLiteral("Open &Recent"));
  recentMenu_->setObjectName(QStringLiteral("mnuRecent"));
  connect(recentMenu_, &QMenu::aboutToShow, this, &MainWindow::fillRecent);
  addItem(file, "mnuSave", QStringLiteral("&Save"), QKeySequence::Save, this, [this] { save(); });
  // Save As and Quit have no key of their own on every desktop: these are
  // the ones the other desktop editors give them.
  addItem(file, "mnuSaveAs", QStringLiteral("Save &As..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this,
          [this] { saveAs(); });
  file->addSeparator();
  addItem(file, "mnuExportResults", QStringLiteral("Export &Results..."), QKeySequence(), this,
          [this] { exportResults(); });
  addItem(file, "mnuExportChart", QStringLiteral("Export &Chart..."), QKeySequence(), this, [this] { exportChart(); });
  file->addSeparator();
  addItem(file, "mnuQuit", QStringLiteral("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), this, [this] { close(); });
}

void MainWindow::buildEditMenu() {
  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  edit->setObjectName(QStringLiteral("mnuEdit"));
  QAction* undo = document_->undoStack().createUndoAction(this, QStringLiteral("&Undo"));
  undo->setObjectName(QStringLiteral("mnuUndo"));
  undo->setShortcut(QKeySequence::Undo);
  QAction* redo = document_->undoStack().createRedoAction(this, QStringLiteral("&Redo"));
  redo->setObjectName(QStringLiteral("mnuRedo"));
  redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence::Redo});
  edit->addAction(undo);
  edit->addAction(redo);
  edit->addSeparator();
  // Copy, Paste, Clear and Delete Runs belong to the table; an editor open
  // in a cell keeps its own keys.
  const auto ofTheTable = [this](QAction* action) {
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    table_->addAction(action);
  };
  ofTheTable(addItem(edit, "mnuCopy", QStringLiteral("&Copy"), QKeySequence::Copy, this, [this] { copyRuns(); }));
  ofTheTable(addItem(edit, "mnuPaste", QStringLiteral("&Paste"), QKeySequence::Paste, this, [this] { pasteRuns(); }));
  edit->addSeparator();
  addItem(edit, "mnuColumns", QStringLiteral("Columns and &Notation..."), QKeySequence(), this,
          [this] { chooseColumns(); });
  edit->addSeparator();
  addItem(edit, "mnuAddRun", QStringLiteral("&Add Run"), QKeySequence(Qt::CTRL | Qt::Key_Return), this,
          [this] { addRun(); });
  // Delete empties the cells selected, as in a spreadsheet; whole runs go
  // with Delete Runs, on the keys a spreadsheet deletes rows with.
  ofTheTable(addItem(edit, "mnuClear", QStringLiteral("C&lear"), QKeySequence::Delete, this, [this] { clearCells(); }));
  ofTheTable(addItem(edit, "mnuDeleteRuns", QStringLiteral("&Delete Runs"), QKeySequence(Qt::CTRL | Qt::Key_Minus), this,
                     [this] { deleteRuns(); }));
  // A row longer than the header is mended cell by cell until it fits.
  edit->addSeparator();
  addItem(edit, "mnuMergeCells", QStringLiteral("&Merge Cell with Next"), QKeySequence(), this, [this] {
    const QModelIndex at = table_->currentIndex();
    if (!document_->mergeWithNext(at.row(), at.column()))
      statusBar()->showMessage(QStringLiteral("No cell after it in the run to merge with"), 5000);
  });
  addItem(edit, "mnuDeleteCell", QStringLiteral("Delete C&ell"), QKeySequence(), this, [this] {
    const QModelIndex at = table_->currentIndex();
    if (!document_->deleteCell(at.row(), at.column()))
      statusBar()->showMessage(QStringLiteral("No cell of the log there to delete"), 5000);
  });
}

// The gear chart in a window of its own beside the log's, made once and
// kept with its entries while the logbook is open. The page sits in a main
// window, which assistive technology announces as a window by its title;
// the page alone would be a nameless pane's "Gear chart".
void MainWindow::showGearChart() {
  if (gears_ == nullptr) {
    auto* frame = new QMainWindow(this);
    frame->setObjectName(QStringLiteral("gearchart"));
    frame->setWindowTitle(QStringLiteral("Gear Chart \u2014 ") + kTitle);
    gears_ = new GearPage(notation_);
    frame->setCentralWidget(gears_);
    frame->resize(1000, 640);
  }
  QWidget* frame = gears_->window();
  frame->show();
  frame->raise();
  frame->activateWindow();
}

// Each column as wide as its heading and the runs in view, so no heading
// is cut; a column of long notes no wider than about forty characters,
// which the user may still widen.
void MainWindow::fitColumns() {
  table_->resizeColumnsToContents();
  const int widest = table_->fontMetrics().averageCharWidth() * 40;
  for (int c = 0; c < document_->columnCount(); ++c)
    if (table_->columnWidth(c) > widest) table_->setColumnWidth(c, widest);
}

void MainWindow::fillXColumns() {
  xColumn_->clear();
  xColumn_->addItem(QStringLiteral("run number"), -1);
  const std::vector<std::string>& header = document_->mapping().header();
  for (std::size_t c = 0; c < header.size(); ++c)
    xColumn_->addItem(header[c].empty() ? QStringLiteral("(column %1)").arg(c + 1) : named(header[c]),
                      static_cast<int>(c));
  const std::optional<std::size_t> label = season_->labelCell();
  xColumn_->setCurrentIndex(label ? static_cast<int>(*label) + 1 : 0);
}

void MainWindow::showCounts() {
  const std::size_t runs = document_->runs();
  const std::size_t withMessage = document_->runsWithMessage();
  QString line = runs == 1 ? QStringLiteral("1 run") : QStringLiteral("%1 runs").arg(runs);
  if (withMessage > 0)
    line += withMessage == 1 ? QStringLiteral(", 1 with a message") : QStringLiteral(", %1 with a message").arg(withMessage);
  counts_->setText(line);
}

void MainWindow::showTitle() {
  const QString name = document_->path().isEmpty() ? QStringLiteral("Untitled") : QFileInfo(document_->path()).fileName();
  setWindowTitle(name + QStringLiteral("[*] \u2014 ") + kTitle);
  setWindowModified(!document_->undoStack().isClean());
}

void MainWindow::refuse(const QString& what, const QString& path, const QString& why) {
  QMessageBox::warning(this, kTitle, QStringLiteral("Cannot %1 %2: %3").arg(what, QDir::toNativeSeparators(path), why));
}

bool MainWindow::open(const QString& path, const std::optional<runlog::MappingSettings>& keep) {
  if (busy_) return false;  // one open at a time, though events run during it
  const QFileInfo info(path);
  if (info.isDir()) {
    refuse(QStringLiteral("open"), path, QStringLiteral("it is a folder"));
    return false;
  }
  const QScopedValueRollback<bool> busy(busy_, true);
  WorkProgress progress(this, kTitle, QStringLiteral("Opening %1...").arg(info.fileName()),
                        QStringLiteral("dlgOpening"));
  try {
    std::optional<LogDocument::Read> read;
    progress.run([&] {
      read.emplace(LogDocument::read(path, progress.part(0, WorkProgress::kReading / 4),
                                     progress.part(WorkProgress::kReading / 4, WorkProgress::kReading)));
    });
    const std::optional<runlog::MappingSettings> settings = settingsFor(read->log, keep, progress);
    if (!settings) return false;
    std::optional<LogDocument::Computed> computed;
    progress.run([&] {
      computed.emplace(
          LogDocument::mapped(read->log, *settings, progress.part(WorkProgress::kReading, WorkProgress::kSteps)));
    });
    document_->put(std::move(*read), std::move(*computed), *settings, info.absoluteFilePath());
  } catch (const runlog::Cancelled&) {
    return false;
  } catch (const runlog::MissingColumn& missing) {
    progress.end();
    refuse(QStringLiteral("open"), path,
           QStringLiteral("the log has no column for %1 (%2)").arg(text(missing.column), captionOf(missing.column)));
    return false;
  } catch (const std::exception& error) {  // unreadable, no log, or a header the dyno cannot use
    progress.end();
    refuse(QStringLiteral("open"), path, QString::fromUtf8(error.what()));
    return false;
  }
  watch();
  recent_.remember(document_->path());
  season_->setSource(info.fileName().toStdString());
  showTitle();
  return true;
}

std::optional<runlog::MappingSettings> MainWindow::settingsFor(const runlog::Log& log,
                                                               const std::optional<runlog::MappingSettings>& keep,
                                                               WorkProgress& progress) {
  // An input without a column of its own is asked for, the automatic
  // matching filled in, with the notation; the columns kept from before
  // are used as long as they fit the header.
  runlog::MappingSettings settings{notation_, {}, {}, {}};
  if (keep) {
    try {
      runlog::Mapping(tools::dyno::kTool, log.header, *keep).requireAll();
      return keep;
    } catch (const runlog::CommandError&) {
    }
  }
  bool ask = false;  // an input without a column, or named twice
  try {
    const runlog::Mapping found(tools::dyno::kTool, log.header, settings);
    ask = !found.missing().empty() || !found.notes().empty();
  } catch (const runlog::Ambiguous&) {
    ask = true;
  }
  if (!ask) return settings;
  progress.pauseBeforeComputing();
  MappingDialog dialog(log.header, settings, notation_, this);
  return answerMapping_(dialog);
}

void MainWindow::watch() {
  if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
  if (!document_->path().isEmpty() && QFileInfo::exists(document_->path())) watcher_->addPath(document_->path());
}

void MainWindow::fileChangedOnDisk() {
  if (document_->path().isEmpty() || settling_) return;
  // The runs are being read or computed on a worker: looked at once they are.
  if (busy_) {
    QTimer::singleShot(300, this, &MainWindow::fileChangedOnDisk);
    return;
  }
  const Disk disk = document_->diskNow();
  watch();  // a file replaced by a rename is watched again
  if (disk != Disk::AsRead) settleDisk(disk, false);
}

bool MainWindow::settleDisk(Disk disk, bool saving) {
  const QScopedValueRollback<bool> settling(settling_, true);
  const bool unsaved = document_->undoStack().index() != document_->undoStack().cleanIndex();
  switch (askAboutDisk(this, kTitle, QFileInfo(document_->path()).fileName(), disk, saving, unsaved)) {
    case OnDisk::Save:
      return true;  // the file is gone: nothing on disk is written over
    case OnDisk::SaveAs:
      saveAs();
      return false;
    case OnDisk::Reload:
      open(document_->path(), document_->settings());
      return false;
    case OnDisk::KeepEditing:
      return false;
  }
  return false;
}

std::optional<runlog::Added> MainWindow::addedColumnsFor(const QString& path) {
  if (!runlog::lacksColumns(document_->mapping())) return runlog::Added::None;
  const QString key = QFileInfo(path).absoluteFilePath();
  QMap<QString, QVariant> answers;
  if (settings_ != nullptr) answers = settings_->value(kAddedColumnsKey).toMap();
  const QString known = settings_ != nullptr ? answers.value(key).toString() : addedColumns_.value(key);
  if (known == kAddAll) return runlog::Added::All;
  if (known == kAddNone) return runlog::Added::None;

  const std::vector<std::string_view> header = document_->mapping().headerCells();
  QStringList added;
  for (std::size_t c = document_->mapping().header().size(); c < header.size(); ++c) added << text(header[c]);
  const std::optional<runlog::Added> answer = askAddedColumns(this, kTitle, QFileInfo(path).fileName(), added);
  if (!answer) return std::nullopt;
  const QString chosen = *answer == runlog::Added::All ? kAddAll : kAddNone;
  if (settings_ != nullptr) {
    answers.insert(key, chosen);
    settings_->setValue(kAddedColumnsKey, answers);
  } else {
    addedColumns_.insert(key, chosen);
  }
  return chosen == kAddAll ? runlog::Added::All : runlog::Added::None;
}

bool MainWindow::writeWhole(const QString& path, const std::string& bytes, const QString& what) {
  if (QFileInfo(path).isDir()) {
    refuse(what, path, QStringLiteral("it is a folder"));
    return false;
  }
  try {
    plot::writeWhole(QFile::encodeName(path).toStdString(), bytes);
  } catch (const plot::WriteError& e) {
    refuse(what, path, QString::fromStdString(e.reason));
    return false;
  }
  return true;
}

bool MainWindow::exportResultsTo(const QString& path) {
  return writeWhole(path, document_->resultsWritten(), QStringLiteral("export to"));
}

bool MainWindow::exportChartTo(const QString& path) {
  const std::optional<plot::Format> format = plot::formatOf(path.toStdString());
  if (!format) {
    refuse(QStringLiteral("export to"), path, QStringLiteral("a chart is written as .svg or .png"));
    return false;
  }
  // As it stands now, at the size milvane3-calc draws it at.
  const plot::Chart chart = season_->chartAt(SeasonView::kExportWidth, SeasonView::kExportHeight);
  return writeWhole(path, plot::render(chart, *format), QStringLiteral("export to"));
}

void MainWindow::exportResults() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export Results"),
                                                    QFileInfo(document_->path()).path() + QStringLiteral("/results.csv"),
                                                    QStringLiteral("CSV (*.csv)"));
  if (!path.isEmpty()) exportResultsTo(path);
}

void MainWindow::exportChart() {
  QString filter;
  QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export Chart"),
                                              QFileInfo(document_->path()).path() + QStringLiteral("/season.svg"),
                                              QStringLiteral("SVG (*.svg);;PNG (*.png)"), &filter);
  if (path.isEmpty()) return;
  if (!plot::formatOf(path.toStdString()))
    path += filter.startsWith(QStringLiteral("PNG")) ? QStringLiteral(".png") : QStringLiteral(".svg");
  exportChartTo(path);
}

bool MainWindow::saveTo(const QString& path) {
  const QFileInfo info(path);
  const bool same = !document_->path().isEmpty() && info.absoluteFilePath() == document_->path();
  if (same && !settling_) {
    const Disk disk = document_->diskNow();
    if (disk != Disk::AsRead && !settleDisk(disk, true)) return false;
  }
  const std::optional<runlog::Added> added = addedColumnsFor(path);
  if (!added) return false;
  if (info.isDir()) {
    refuse(QStringLiteral("save"), path, QStringLiteral("it is a folder"));
    return false;
  }
  try {
    document_->save(info.absoluteFilePath(), *added);
  } catch (const runlog::Unwritable& e) {
    refuse(QStringLiteral("save"), path, unwritable(e));
    return false;
  } catch (const plot::WriteError& e) {
    refuse(QStringLiteral("save"), path, QString::fromStdString(e.reason));
    return false;
  }
  watch();
  recent_.remember(document_->path());
  season_->setSource(info.fileName().toStdString());
  showTitle();
  return true;
}

QString MainWindow::unwritable(const runlog::Unwritable& e) const {
  const std::vector<std::string_view> header = document_->mapping().headerCells();
  const QString column =
      e.column < header.size() && !header[e.column].empty() ? named(header[e.column]) : QString::number(e.column + 1);
  return QStringLiteral("%1, column %2 holds “%3”, which a %4 file cannot hold: change that cell, or "
                        "save the log where it can be written as it is")
      .arg(e.run == 0 ? QStringLiteral("the header") : QStringLiteral("run %1").arg(e.run), column,
           text(e.character), text(runlog::nameOf(e.encoding)));
}

void MainWindow::openChosen() {
  if (!mayDiscard()) return;
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open Log"), QFileInfo(document_->path()).path(),
                                                    QStringLiteral("CSV logs (*.csv *.txt);;All files (*)"));
  if (!path.isEmpty()) open(path);
}

bool MainWindow::save() { return document_->path().isEmpty() ? saveAs() : saveTo(document_->path()); }

bool MainWindow::saveAs() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Log"),
                                                    document_->path().isEmpty() ? QStringLiteral("season.csv") : document_->path(),
                                                    QStringLiteral("CSV logs (*.csv);;All files (*)"));
  return !path.isEmpty() && saveTo(path);
}

void MainWindow::addRun() {
  const QModelIndex current = table_->currentIndex();
  const int after = current.isValid() ? current.row() : document_->rowCount() - 1;
  document_->addRun(after);
  // The new run alone is selected, whatever was before.
  const QModelIndex added = rows_->index(after + 1, std::max(0, current.column()));
  table_->selectionModel()->setCurrentIndex(added, QItemSelectionModel::ClearAndSelect);
  table_->scrollTo(added);
}

void MainWindow::deleteRuns() { document_->deleteRuns(selectedRows()); }

void MainWindow::clearCells() {
  QItemSelectionModel& selection = *table_->selectionModel();
  std::vector<int> whole;
  for (const QModelIndex& row : selection.selectedRows()) whole.push_back(row.row());
  if (!whole.empty()) {
    document_->deleteRuns(whole);
    return;
  }
  QModelIndexList selected = selection.selectedIndexes();
  if (selected.isEmpty() && table_->currentIndex().isValid()) selected.push_back(table_->currentIndex());
  std::vector<LogDocument::Place> cells;
  for (const QModelIndex& cell : selected) cells.push_back({cell.row(), cell.column()});
  document_->clearCells(cells);
}

void MainWindow::chooseColumns() {
  MappingDialog dialog(document_->log().header, document_->settings(), notation_, this);
  const std::optional<runlog::MappingSettings> answer = answerMapping_(dialog);
  if (!answer) return;
  const QScopedValueRollback<bool> busy(busy_, true);
  try {
    document_->remap(*answer);  // under its own bar, gone before any message
  } catch (const runlog::Cancelled&) {
    return;
  } catch (const runlog::MissingColumn& missing) {
    QMessageBox::warning(this, kTitle,
                         QStringLiteral("The log has no column for %1 (%2)").arg(text(missing.column), captionOf(missing.column)));
  } catch (const std::exception& error) {
    QMessageBox::warning(this, kTitle, QString::fromUtf8(error.what()));
  }
}

std::vector<int> MainWindow::selectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedIndexes()) rows.push_back(index.row());
  if (rows.empty() && table_->currentIndex().isValid()) rows.push_back(table_->currentIndex().row());
  return rows;
}

// As CSV text in the log's own delimiter, and as tab-separated text for a
// spreadsheet's paste.
void MainWindow::copyRuns() {
  const std::vector<int> rows = selectedRows();
  if (rows.empty()) return;
  auto* data = new QMimeData;
  const std::string csv = document_->rowsText(rows, document_->log().delimiter);
  data->setData(QStringLiteral("text/csv"), QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
  data->setText(QString::fromStdString(document_->rowsText(rows, '\t')));
  QGuiApplication::clipboard()->setMimeData(data);
}

// Whole runs (with the header's row, or as many cells as the table has
// columns) come in as new runs below the current one; a cell or a block of
// cells goes into the cells from the current one on.
void MainWindow::pasteRuns() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr) return;
  const QByteArray text =
      data->hasFormat(QStringLiteral("text/csv")) ? data->data(QStringLiteral("text/csv")) : data->text().toUtf8();
  const QModelIndex current = table_->currentIndex();
  try {
    const LogDocument::Pasted pasted =
        document_->paste(current.isValid() ? current.row() : document_->rowCount() - 1,
                      current.isValid() ? current.column() : 0,
                      std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    if (pasted.leftOut > 0)
      statusBar()->showMessage(
          pasted.leftOut == 1 ? QStringLiteral("1 cell pasted outside the runs or into a result was left out")
                              : QStringLiteral("%1 cells pasted outside the runs or into results were left out")
                                    .arg(pasted.leftOut),
          8000);
  } catch (const std::exception& error) {
    QMessageBox::warning(this, kTitle, QStringLiteral("Cannot paste: %1").arg(QString::fromUtf8(error.what())));
  }
}

void MainWindow::fillRecent() {
  recent_.fill(*recentMenu_, [this](const QString& path) {
    if (mayDiscard()) open(path);
  });
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() == 1 && urls.front().isLocalFile()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return;
  event->acceptProposedAction();
  if (mayDiscard()) open(urls.front().toLocalFile());
}

bool MainWindow::mayDiscard() {
  if (document_->undoStack().isClean()) return true;
  const QString& path = document_->path();
  switch (askUnsaved(this, kTitle, path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path).fileName())) {
    case Unsaved::Save:
      return save();
    case Unsaved::Discard:
      return true;
    case Unsaved::Cancel:
      return false;
  }
  return false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (mayDiscard()) {
    if (settings_ != nullptr) {
      settings_->setValue(QStringLiteral("window/geometry"), saveGeometry());
      settings_->setValue(QStringLiteral("window/splitter"), splitter_->saveState());
    }
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace milvane::logbook
