/*
 * The logbook's main window shows a table of runs above a season chart, with File, Edit and Tools
 * menus. Reading and computing a log run under WorkProgress bars, and busy_ is held meanwhile so a
 * second open waits and any disk check is put off. A SHA-256 hash of the bytes last read or
 * written is kept in diskHash_. The hash is compared again when the QFileSystemWatcher reports a
 * change, or before saving over the same path, and settleDisk asks what to do when they differ.
 * Before a log that lacks the result columns is saved, the user is asked once per file whether to
 * write the results in.
 */
#include "milvane3-logbook/main_window.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QScopedValueRollback>
#include <QUrl>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QFileSystemWatcher>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStyle>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plot/chart.h"
#include "plot/whole_file.h"
#include "milvane3-logbook/document/log_model.h"
#include "milvane3-logbook/mapping_dialog.h"
#include "milvane3-logbook/views/season_view.h"
#include "milvane3-logbook/document/shown.h"
#include "milvane3-logbook/views/gear_page.h"
#include "milvane3-logbook/work_progress.h"
#include "runlog/log.h"
#include "tools/dyno.h"

namespace milvane::logbook {
namespace {

const QString kTitle = QStringLiteral("Milvane Logbook");


// The hash is of the bytes exactly as read or written, so diskNow can tell a change made by
// someone else from the window's own save.
QByteArray hashOf(std::string_view bytes) {
  return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                  QCryptographicHash::Sha256);
}

// Settings keys hold no path: the answers for each file are kept in one map.
const QString kAddedColumnsKey = QStringLiteral("addedColumns");
// These are the two answers stored for each absolute path in the addedColumns map. Any other
// value, including a missing one, means the user has not been asked yet.
const QString kAddAll = QStringLiteral("all");
const QString kAddNone = QStringLiteral("none");


}  // namespace

MainWindow::MainWindow(const calc::NumberLocale& notation, QSettings* settings, QWidget* parent)
    : QMainWindow(parent),
      notation_(notation),
      model_(new LogModel(this)),
      settings_(settings),
      answerMapping_([](MappingDialog& dialog) -> std::optional<runlog::MappingSettings> {
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.settings();
      }),
      watcher_(new QFileSystemWatcher(this)) {
  setObjectName(QStringLiteral("logbook"));
  // The empty log must be loaded first: the table, the x choice and the chart all read
  // model_->mapping(), which needs a mapping in place.
  model_->loadEmpty(notation_);
  // Every run computed anew (a new mapping, its undo and redo) off the
  // window's thread, under a bar.
  model_->setRunner([this](const LogModel::Work& work, bool cancellable) {
    // The whole bar, from 0 to kSteps, follows the computing. An undo or redo is given no Cancel
    // button, since it may not stop part way.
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

  // The menus must exist before the note below, because itemNamed finds their actions by object
  // name.
  buildMenus();
  // Empty axes say where the runs come from, naming the menus' items and keys.
  season_->setEmptyNote(QStringLiteral("No runs yet: Edit > %1 adds the first, File > %2 opens a log.")
                            .arg(itemNamed("mnuAddRun"), itemNamed("mnuOpen"))
                            .toStdString());
  fitColumns();
  fillXColumns();
  // The counts are refreshed on every change of runs, and the title on every change of the undo
  // stack's clean state, which drives the modified star.
  connect(model_, &LogModel::runsChanged, this, &MainWindow::showCounts);
  connect(&model_->undoStack(), &QUndoStack::cleanChanged, this, &MainWindow::showTitle);
  showCounts();
  showTitle();
  setAcceptDrops(true);
  // An editor saves in steps (written, renamed): the file is looked at once
  // they are done.
  connect(watcher_, &QFileSystemWatcher::fileChanged, this,
          [this] { QTimer::singleShot(300, this, &MainWindow::fileChangedOnDisk); });
  resize(1000, 720);
  if (settings_ != nullptr) {
    // With nothing stored yet, the byte arrays are empty, and restoring them leaves the 1000×720
    // size and the splitter's 3:2 stretch.
    restoreGeometry(settings_->value(QStringLiteral("window/geometry")).toByteArray());
    splitter_->restoreState(settings_->value(QStringLiteral("window/splitter")).toByteArray());
  }
}

void MainWindow::buildTable() {
  table_ = new QTableView;
  table_->setObjectName(QStringLiteral("runs"));
  table_->setAccessibleName(QStringLiteral("Runs"));
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectItems);
  // AnyKeyPressed lets typing on a cell start editing it, as in a spreadsheet.
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  // A new log resets the model, and its columns are fitted again.
  connect(model_, &QAbstractItemModel::modelReset, this, &MainWindow::fitColumns);
}

// The season chart under the choice of what runs along its x axis.
QWidget* MainWindow::buildChartPane() {
  season_ = new SeasonView(*model_);
  connect(season_, &SeasonView::runClicked, this, [this](int row) {
    table_->selectRow(row);
    table_->scrollTo(model_->index(row, 0));
  });

  // The runs along the chart's x axis: by a column of the log, or by row.
  xColumn_ = new QComboBox;
  xColumn_->setObjectName(QStringLiteral("xcolumn"));
  xColumn_->setAccessibleName(QStringLiteral("Runs along the chart by"));
  auto* xLabel = new QLabel(QStringLiteral("Runs &by:"));
  xLabel->setBuddy(xColumn_);
  connect(xColumn_, &QComboBox::activated, this, [this] {
    // The item data is -1 for the run number and a header cell index otherwise; -1 clears the
    // label cell.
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
  // The top margin is half the style's margin, and the row has no bottom margin, so it sits close
  // to the chart.
  xRow->setContentsMargins(margin, margin / 2, margin, 0);
  xRow->addWidget(xLabel);
  xRow->addWidget(xColumn_);
  xRow->addStretch(1);
  chartLayout->addLayout(xRow);
  chartLayout->addWidget(season_, 1);
  return chartPane;
}

// This gives a menu item's caption without "&" and "...", followed by its keys. For example,
// "&Open..." with Ctrl+O becomes "Open (Ctrl+O)".
QString MainWindow::itemNamed(const char* item) const {
  const QAction* action = findChild<QAction*>(QString::fromLatin1(item));
  QString words = action->text().remove(QLatin1Char('&')).remove(QStringLiteral("..."));
  if (!action->shortcut().isEmpty())
    words += QStringLiteral(" (%1)").arg(action->shortcut().toString(QKeySequence::NativeText));
  return words;
}

// The model and its undo stack go with the window's children, after the
// window itself has stopped being one: the stack's last word (clean again)
// must not reach it.
MainWindow::~MainWindow() {
  // This drops every connection from the stack and the model to this window, so no late signal
  // reaches it.
  model_->undoStack().disconnect(this);
  model_->disconnect(this);
}

namespace {

// A menu item by its name, words and keys, doing what it says.
QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& keys, QObject* context,
                 const std::function<void()>& does) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(keys);
  // does is copied into the slot, because the reference parameter does not outlive this call.
  // context ends the connection when the window goes.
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
  recent_ = file->addMenu(QStringLiteral("Open &Recent"));
  recent_->setObjectName(QStringLiteral("mnuRecent"));
  // The recent list is rebuilt each time the menu opens, so it always shows the files stored in
  // the settings at that moment.
  connect(recent_, &QMenu::aboutToShow, this, &MainWindow::fillRecent);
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
  // Quit goes through close(), so closeEvent's question about unsaved changes applies to it too.
  addItem(file, "mnuQuit", QStringLiteral("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), this, [this] { close(); });
}

void MainWindow::buildEditMenu() {
  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  edit->setObjectName(QStringLiteral("mnuEdit"));
  // The stack's own actions enable, disable and rename themselves with the command to undo or
  // redo.
  QAction* undo = model_->undoStack().createUndoAction(this, QStringLiteral("&Undo"));
  undo->setObjectName(QStringLiteral("mnuUndo"));
  undo->setShortcut(QKeySequence::Undo);
  QAction* redo = model_->undoStack().createRedoAction(this, QStringLiteral("&Redo"));
  redo->setObjectName(QStringLiteral("mnuRedo"));
  // Redo answers to Ctrl+Shift+Z as well as the platform's own redo keys.
  redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence::Redo});
  edit->addAction(undo);
  edit->addAction(redo);
  edit->addSeparator();
  // Copy, Paste, Clear and Delete Runs belong to the table; an editor open
  // in a cell keeps its own keys.
  const auto ofTheTable = [this](QAction* action) {
    // The action must also be added to the table, so that this shortcut context ties its keys to
    // the table and the table's children.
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
  // Delete Runs uses Ctrl+Minus, the keys a spreadsheet deletes rows with.
  ofTheTable(addItem(edit, "mnuDeleteRuns", QStringLiteral("&Delete Runs"), QKeySequence(Qt::CTRL | Qt::Key_Minus), this,
                     [this] { deleteRuns(); }));
  // A row longer than the header is mended cell by cell until it fits.
  edit->addSeparator();
  addItem(edit, "mnuMergeCells", QStringLiteral("&Merge Cell with Next"), QKeySequence(), this, [this] {
    const QModelIndex at = table_->currentIndex();
    // The model answers false where there is nothing to merge; a false answer is reported for five
    // seconds.
    if (!model_->mergeWithNext(at.row(), at.column()))
      statusBar()->showMessage(QStringLiteral("No cell after it in the run to merge with"), 5000);
  });
  addItem(edit, "mnuDeleteCell", QStringLiteral("Delete C&ell"), QKeySequence(), this, [this] {
    const QModelIndex at = table_->currentIndex();
    if (!model_->deleteCell(at.row(), at.column()))
      statusBar()->showMessage(QStringLiteral("No cell of the log there to delete"), 5000);
  });
}

// The gear chart in a window of its own beside the log's, made once and
// kept with its entries while the logbook is open. The page sits in a main
// window, which assistive technology announces as a window by its title;
// the page alone would be a nameless pane's "Gear chart".
void MainWindow::showGearChart() {
  // The frame is made only once and is parented to this window, so it is kept, with its entries,
  // until the logbook closes.
  if (gears_ == nullptr) {
    auto* frame = new QMainWindow(this);
    frame->setObjectName(QStringLiteral("gearchart"));
    frame->setWindowTitle(QStringLiteral("Gear Chart \u2014 ") + kTitle);
    gears_ = new GearPage(notation_);
    frame->setCentralWidget(gears_);
    frame->resize(1000, 640);
  }
  // gears_->window() is the frame made above, whether it was made on this call or an earlier one.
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
  // The cap is forty average characters of the table's font. A column fitted wider than that is
  // narrowed to it.
  const int widest = table_->fontMetrics().averageCharWidth() * 40;
  for (int c = 0; c < model_->columnCount(); ++c)
    if (table_->columnWidth(c) > widest) table_->setColumnWidth(c, widest);
}

void MainWindow::fillXColumns() {
  xColumn_->clear();
  // The run number item carries -1; each header column carries its cell index. A blank heading is
  // named by its 1-based column number.
  xColumn_->addItem(QStringLiteral("run number"), -1);
  const std::vector<std::string>& header = model_->mapping().header();
  for (std::size_t c = 0; c < header.size(); ++c)
    xColumn_->addItem(header[c].empty() ? QStringLiteral("(column %1)").arg(c + 1) : named(header[c]),
                      static_cast<int>(c));
  const std::optional<std::size_t> label = season_->labelCell();
  // The index is the cell plus 1, because run number comes first. For example, label cell 2
  // selects item 3.
  xColumn_->setCurrentIndex(label ? static_cast<int>(*label) + 1 : 0);
}

void MainWindow::showCounts() {
  const std::size_t runs = model_->runs();
  const std::size_t withMessage = model_->runsWithMessage();
  QString line = runs == 1 ? QStringLiteral("1 run") : QStringLiteral("%1 runs").arg(runs);
  if (withMessage > 0)
    line += withMessage == 1 ? QStringLiteral(", 1 with a message") : QStringLiteral(", %1 with a message").arg(withMessage);
  counts_->setText(line);
}

void MainWindow::showTitle() {
  const QString name = path_.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path_).fileName();
  // Qt replaces "[*]" with its modified mark only while setWindowModified is true.
  setWindowTitle(name + QStringLiteral("[*] \u2014 ") + kTitle);
  setWindowModified(!model_->undoStack().isClean());
}

void MainWindow::refuse(const QString& what, const QString& path, const QString& why) {
  QMessageBox::warning(this, kTitle, QStringLiteral("Cannot %1 %2: %3").arg(what, QDir::toNativeSeparators(path), why));
}

namespace {

// A file that cannot be read, and why.
struct Unreadable {
  QString why;
};

// The file's bytes, read in pieces that the bar follows.
std::string readWhole(const QString& path, const runlog::Progress& progress) {
  // The file is read in pieces of 1 MiB, so the bar moves and Cancel can stop a large read.
  constexpr qint64 kPiece = 1 << 20;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw Unreadable{file.errorString()};
  // A negative size is taken as 0; the reserve is only a hint.
  const auto total = static_cast<std::size_t>(std::max<qint64>(file.size(), 0));
  std::string bytes;
  bytes.reserve(total);
  while (!file.atEnd()) {
    const QByteArray piece = file.read(kPiece);
    if (file.error() != QFileDevice::NoError) throw Unreadable{file.errorString()};
    // An empty piece ends the loop even if atEnd has not become true, so a read that returns
    // nothing cannot loop forever.
    if (piece.isEmpty()) break;
    bytes.append(piece.constData(), static_cast<std::size_t>(piece.size()));
    // The total is never below what has been read, so a file that grows during the read never goes
    // past full. A false answer from progress means Cancel was pressed.
    if (!progress(static_cast<std::size_t>(bytes.size()), std::max(total, static_cast<std::size_t>(bytes.size()))))
      throw runlog::Cancelled{};
  }
  return bytes;
}

}  // namespace

bool MainWindow::open(const QString& path, const std::optional<runlog::MappingSettings>& keep) {
  // busy_ is checked before anything else, because a second open can arrive through the events
  // processed while the bar is shown.
  if (busy_) return false;  // one open at a time, though events run during it
  const QFileInfo info(path);
  if (info.isDir()) {
    refuse(QStringLiteral("open"), path, QStringLiteral("it is a folder"));
    return false;
  }
  // The rollback clears busy_ on every return and every exception below.
  const QScopedValueRollback<bool> busy(busy_, true);
  WorkProgress progress(this, kTitle, QStringLiteral("Opening %1...").arg(info.fileName()),
                        QStringLiteral("dlgOpening"));
  std::optional<runlog::Log> log;
  QByteArray hash;
  try {
    progress.run([&] {
      // Reading fills the first quarter of the reading span and parsing fills the rest. The hash
      // is taken before the bytes are moved into readLog.
      std::string bytes = readWhole(path, progress.part(0, WorkProgress::kReading / 4));
      hash = hashOf(bytes);
      log = runlog::readLog(std::move(bytes), std::nullopt,
                            progress.part(WorkProgress::kReading / 4, WorkProgress::kReading));
    });
    // This may show the mapping dialog. nullopt means the user gave up, and the open stops
    // silently.
    const std::optional<runlog::MappingSettings> settings = settingsFor(*log, keep, progress);
    if (!settings) return false;
    std::optional<LogModel::Computed> computed;
    progress.run([&] {
      computed.emplace(LogModel::mapped(*log, *settings, progress.part(WorkProgress::kReading, WorkProgress::kSteps)));
    });
    // The model is touched only after reading, mapping and computing have all succeeded, so a
    // failure anywhere above leaves the open log as it was.
    model_->put(std::move(*log), std::move(*computed), *settings);
  } catch (const runlog::Cancelled&) {
    return false;
  } catch (const Unreadable& unreadable) {
    // The bar is ended before the message box, so the box is not shown over the bar.
    progress.end();
    refuse(QStringLiteral("open"), path, unreadable.why);
    return false;
  } catch (const runlog::MissingColumn& missing) {
    progress.end();
    refuse(QStringLiteral("open"), path,
           QStringLiteral("the log has no column for %1 (%2)").arg(text(missing.column), captionOf(missing.column)));
    return false;
  } catch (const std::exception& error) {  // no log, or a header the dyno cannot use
    progress.end();
    refuse(QStringLiteral("open"), path, QString::fromUtf8(error.what()));
    return false;
  }
  // Path, hash, watch, recent list and title change only once the open has succeeded.
  path_ = info.absoluteFilePath();
  diskHash_ = hash;
  watch();
  remember(path_);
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
  // The kept settings are used only when a mapping built from them gives every input a column. A
  // CommandError drops them, and matching starts afresh.
  if (keep) {
    try {
      runlog::Mapping(tools::dyno::kTool, log.header, *keep).requireAll();
      return keep;
    } catch (const runlog::CommandError&) {
    }
  }
  // The user is asked when an input has no column, when the mapping has notes, or when a header
  // name matches more than one input.
  bool ask = false;  // an input without a column, or named twice
  try {
    const runlog::Mapping found(tools::dyno::kTool, log.header, settings);
    ask = !found.missing().empty() || !found.notes().empty();
  } catch (const runlog::Ambiguous&) {
    ask = true;
  }
  // When nothing is missing or doubtful, the automatic matching is used with no dialog.
  if (!ask) return settings;
  progress.pauseBeforeComputing();
  MappingDialog dialog(log.header, settings, notation_, this);
  return answerMapping_(dialog);
}

void MainWindow::watch() {
  // Every watched path is dropped first, so only the current file is ever watched, and a path that
  // no longer exists is not added.
  if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
  if (!path_.isEmpty() && QFileInfo::exists(path_)) watcher_->addPath(path_);
}

MainWindow::Disk MainWindow::diskNow() const {
  QFile file(path_);
  // A file that cannot be opened counts as gone, whether it was removed or renamed away.
  if (!file.open(QIODevice::ReadOnly)) return Disk::Gone;
  const QByteArray bytes = file.readAll();
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) == diskHash_ ? Disk::AsRead : Disk::Changed;
}

void MainWindow::fileChangedOnDisk() {
  // While settleDisk's box is open, further reports are ignored, so only one question is ever on
  // screen.
  if (path_.isEmpty() || settling_) return;
  // The runs are being read or computed on a worker: looked at once they are.
  if (busy_) {
    // This tries again every 300 ms until the reading or computing ends.
    QTimer::singleShot(300, this, &MainWindow::fileChangedOnDisk);
    return;
  }
  const Disk disk = diskNow();
  watch();  // a file replaced by a rename is watched again
  // A file whose bytes still match the last read or write asks nothing.
  if (disk != Disk::AsRead) settleDisk(disk, false);
}

bool MainWindow::settleDisk(Disk disk, bool saving) {
  const QScopedValueRollback<bool> settling(settling_, true);
  const QString name = QFileInfo(path_).fileName();
  // unsaved is nonzero when the stack has moved from its saved state; cleanIndex is -1 once that
  // state can no longer be reached.
  const int unsaved = model_->undoStack().index() - model_->undoStack().cleanIndex();
  QMessageBox box(QMessageBox::Warning, kTitle, QString(), QMessageBox::NoButton, this);
  box.setObjectName(QStringLiteral("changedOnDisk"));
  QPushButton* reload = nullptr;
  // A gone file offers Save, Save As and Cancel while saving, and Save As or Keep Editing
  // otherwise.
  if (disk == Disk::Gone) {
    box.setText(QStringLiteral("%1 was removed or renamed on disk since it was opened here.").arg(name));
    box.setInformativeText(saving ? QStringLiteral("Save writes it there again.")
                                  : QStringLiteral("The log stays open here; Save writes it there again."));
    box.setStandardButtons(saving ? QMessageBox::Save | QMessageBox::SaveAll | QMessageBox::Cancel
                                  : QMessageBox::SaveAll | QMessageBox::Ok);
    box.button(QMessageBox::SaveAll)->setText(QStringLiteral("Save &As..."));
    if (!saving) box.button(QMessageBox::Ok)->setText(QStringLiteral("&Keep Editing"));
  } else {
    box.setText(QStringLiteral("%1 has changed on disk since it was opened here.").arg(name));
    QString told = QStringLiteral("Reload reads it again");
    if (unsaved != 0) told += QStringLiteral(", and the changes made here since it was last saved are lost");
    box.setInformativeText(told + QStringLiteral(". Save As keeps them in a file of their own; the file on disk "
                                                   "is not written over."));
    box.setStandardButtons(QMessageBox::SaveAll | QMessageBox::Cancel);
    // A button of its own: the standard Reset would bring an undo arrow where the style gives buttons icons.
    reload = box.addButton(QStringLiteral("&Reload"), QMessageBox::ResetRole);
    if (style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, this) != 0)
      reload->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));
    box.button(QMessageBox::SaveAll)->setText(QStringLiteral("Save &As..."));
    box.button(QMessageBox::Cancel)->setText(saving ? QStringLiteral("Cancel") : QStringLiteral("&Keep Editing"));
  }
  // Save As is the default button, because it writes over no file either way.
  box.setDefaultButton(QMessageBox::SaveAll);
  const int answer = box.exec();
  if (reload != nullptr && box.clickedButton() == reload) {
    // path_ is copied first, because open assigns path_ while taking the path by reference.
    // Reloading keeps the current settings, and false stops any save in progress.
    const QString path = path_;
    open(path, model_->settings());
    return false;
  }
  switch (answer) {
    // Save appears only for a gone file while saving, and true lets saveTo go on writing.
    case QMessageBox::Save:
      return true;  // the file is gone: nothing on disk is written over
    case QMessageBox::SaveAll:
      // Save As runs its own save to a new path. false keeps the caller from also writing to the
      // old one.
      saveAs();
      return false;
    default:
      return false;
  }
}

std::optional<runlog::Added> MainWindow::addedColumnsFor(const QString& path) {
  // A log that already has every result column is written as it stands, and nothing is asked.
  if (!runlog::lacksColumns(model_->mapping())) return runlog::Added::None;
  const QString key = QFileInfo(path).absoluteFilePath();
  QMap<QString, QVariant> answers;
  if (settings_ != nullptr) answers = settings_->value(kAddedColumnsKey).toMap();
  // Without settings, answers are kept only for this session, in addedColumns_.
  const QString known = settings_ != nullptr ? answers.value(key).toString() : addedColumns_.value(key);
  if (known == kAddAll) return runlog::Added::All;
  if (known == kAddNone) return runlog::Added::None;

  const std::vector<std::string_view> header = model_->mapping().headerCells();
  QStringList added;
  // The added columns are the headerCells past the log's own header. For example, a log of 8
  // columns with 13 header cells names the last 5.
  for (std::size_t c = model_->mapping().header().size(); c < header.size(); ++c) added << text(header[c]);
  const QString name = QFileInfo(path).fileName();
  QMessageBox box(QMessageBox::Question, kTitle, QStringLiteral("Write the results into %1 too?").arg(name),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  box.setObjectName(QStringLiteral("addColumns"));
  box.setInformativeText(
      QStringLiteral("The log has no columns for %1. Written in, they follow its own columns in every run. "
                     "Left out, the file keeps its own columns, and File > Export Results writes the results to a "
                     "file of their own. You are asked once for this file.")
          .arg(added.join(QStringLiteral(", "))));
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Write Them In"));
  box.button(QMessageBox::No)->setText(QStringLiteral("&Keep Its Own Columns"));
  box.setDefaultButton(QMessageBox::No);
  const int answer = box.exec();
  // Cancel or Escape stores nothing, and the save is abandoned.
  if (answer != QMessageBox::Yes && answer != QMessageBox::No) return std::nullopt;
  const QString chosen = answer == QMessageBox::Yes ? kAddAll : kAddNone;
  if (settings_ != nullptr) {
    answers.insert(key, chosen);
    settings_->setValue(kAddedColumnsKey, answers);
  } else {
    addedColumns_.insert(key, chosen);
  }
  return chosen == kAddAll ? runlog::Added::All : runlog::Added::None;
}

bool MainWindow::writeWhole(const QString& path, const std::string& bytes, const QString& what) {
  // A folder is refused before any write is tried.
  if (QFileInfo(path).isDir()) {
    refuse(what, path, QStringLiteral("it is a folder"));
    return false;
  }
  try {
    // The path is encoded for the local file system, and a WriteError's reason goes into the
    // refusal.
    plot::writeWhole(QFile::encodeName(path).toStdString(), bytes);
  } catch (const plot::WriteError& e) {
    refuse(what, path, QString::fromStdString(e.reason));
    return false;
  }
  return true;
}

bool MainWindow::exportResultsTo(const QString& path) {
  return writeWhole(path, model_->resultsWritten(), QStringLiteral("export to"));
}

bool MainWindow::exportChartTo(const QString& path) {
  // The format comes from the file's extension.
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
                                                    QFileInfo(path_).path() + QStringLiteral("/results.csv"),
                                                    QStringLiteral("CSV (*.csv)"));
  if (!path.isEmpty()) exportResultsTo(path);
}

void MainWindow::exportChart() {
  QString filter;
  QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export Chart"),
                                              QFileInfo(path_).path() + QStringLiteral("/season.svg"),
                                              QStringLiteral("SVG (*.svg);;PNG (*.png)"), &filter);
  if (path.isEmpty()) return;
  // A name without a known extension gets one from the filter chosen in the dialog: .png for PNG,
  // .svg otherwise.
  if (!plot::formatOf(path.toStdString()))
    path += filter.startsWith(QStringLiteral("PNG")) ? QStringLiteral(".png") : QStringLiteral(".svg");
  exportChartTo(path);
}

bool MainWindow::saveTo(const QString& path) {
  // The disk check is made only when saving over the open file. It is skipped while settling_ is
  // set, because the call then comes from settleDisk's own Save As.
  const bool same = !path_.isEmpty() && QFileInfo(path).absoluteFilePath() == path_;
  if (same && !settling_) {
    const Disk disk = diskNow();
    if (disk != Disk::AsRead && !settleDisk(disk, true)) return false;
  }
  // Asked before anything is written; nullopt means the user cancelled, and nothing is written.
  const std::optional<runlog::Added> added = addedColumnsFor(path);
  if (!added) return false;
  std::string bytes;
  try {
    bytes = model_->written(*added);
  } catch (const runlog::Unwritable& e) {
    const std::vector<std::string_view> header = model_->mapping().headerCells();
    // The column is named by its header cell, or by its 1-based number when that cell is blank or
    // out of range. Run 0 is the header.
    const QString column = e.column < header.size() && !header[e.column].empty() ? named(header[e.column])
                                                                                 : QString::number(e.column + 1);
    refuse(QStringLiteral("save"), path,
           QStringLiteral("%1, column %2 holds “%3”, which a %4 file cannot hold: change that cell, or "
                          "save the log where it can be written as it is")
               .arg(e.run == 0 ? QStringLiteral("the header") : QStringLiteral("run %1").arg(e.run), column,
                    text(e.character), text(runlog::nameOf(e.encoding))));
    return false;
  }
  if (!writeWhole(path, bytes, QStringLiteral("save"))) return false;
  // The hash of the bytes just written makes the watcher's report of this save read as AsRead, so
  // no question follows.
  diskHash_ = hashOf(bytes);
  path_ = QFileInfo(path).absoluteFilePath();
  watch();
  remember(path_);
  season_->setSource(QFileInfo(path).fileName().toStdString());
  model_->undoStack().setClean();
  showTitle();
  return true;
}

void MainWindow::openChosen() {
  // Unsaved changes are settled before the file dialog opens.
  if (!mayDiscard()) return;
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open Log"), QFileInfo(path_).path(),
                                                    QStringLiteral("CSV logs (*.csv *.txt);;All files (*)"));
  if (!path.isEmpty()) open(path);
}

bool MainWindow::save() { return path_.isEmpty() ? saveAs() : saveTo(path_); }

bool MainWindow::saveAs() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Log"),
                                                    path_.isEmpty() ? QStringLiteral("season.csv") : path_,
                                                    QStringLiteral("CSV logs (*.csv);;All files (*)"));
  return !path.isEmpty() && saveTo(path);
}

void MainWindow::addRun() {
  const QModelIndex current = table_->currentIndex();
  // With no current cell, the run goes after the last row; an empty table gives -1, the top.
  const int after = current.isValid() ? current.row() : model_->rowCount() - 1;
  model_->addRun(after);
  // The new run alone is selected, whatever was before.
  const QModelIndex added = model_->index(after + 1, std::max(0, current.column()));
  table_->selectionModel()->setCurrentIndex(added, QItemSelectionModel::ClearAndSelect);
  table_->scrollTo(added);
}

void MainWindow::deleteRuns() { model_->deleteRuns(selectedRows()); }

void MainWindow::clearCells() {
  QItemSelectionModel& selection = *table_->selectionModel();
  std::vector<int> whole;
  // When whole rows are selected, Delete removes them as runs instead of emptying their cells.
  for (const QModelIndex& row : selection.selectedRows()) whole.push_back(row.row());
  if (!whole.empty()) {
    model_->deleteRuns(whole);
    return;
  }
  QModelIndexList cells = selection.selectedIndexes();
  // With nothing selected, the current cell alone is cleared.
  if (cells.isEmpty() && table_->currentIndex().isValid()) cells.push_back(table_->currentIndex());
  model_->clearCells(cells);
}

void MainWindow::chooseColumns() {
  MappingDialog dialog(model_->log().header, model_->settings(), notation_, this);
  const std::optional<runlog::MappingSettings> answer = answerMapping_(dialog);
  if (!answer) return;
  // busy_ puts off the disk checks while the runs are computed again.
  const QScopedValueRollback<bool> busy(busy_, true);
  try {
    model_->remap(*answer);  // under its own bar, gone before any message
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
  // Each selected cell adds its row, so a row appears once for each of its selected cells.
  for (const QModelIndex& index : table_->selectionModel()->selectedIndexes()) rows.push_back(index.row());
  if (rows.empty() && table_->currentIndex().isValid()) rows.push_back(table_->currentIndex().row());
  return rows;
}

// As CSV text in the log's own delimiter, and as tab-separated text for a
// spreadsheet's paste.
void MainWindow::copyRuns() {
  const std::vector<int> rows = selectedRows();
  if (rows.empty()) return;
  // The clipboard takes ownership of the mime data.
  auto* data = new QMimeData;
  // The text/csv copy uses the log's delimiter for the logbook's own paste; the plain text is
  // tab-separated for spreadsheets.
  const std::string csv = model_->rowsText(rows, model_->log().delimiter);
  data->setData(QStringLiteral("text/csv"), QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
  data->setText(QString::fromStdString(model_->rowsText(rows, '\t')));
  QGuiApplication::clipboard()->setMimeData(data);
}

// Whole runs (with the header's row, or as many cells as the table has
// columns) come in as new runs below the current one; a cell or a block of
// cells goes into the cells from the current one on.
void MainWindow::pasteRuns() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr) return;
  // The logbook's own text/csv is preferred; otherwise the plain text is taken as UTF-8.
  const QByteArray text =
      data->hasFormat(QStringLiteral("text/csv")) ? data->data(QStringLiteral("text/csv")) : data->text().toUtf8();
  const QModelIndex current = table_->currentIndex();
  try {
    const LogModel::Pasted pasted =
        model_->paste(current.isValid() ? current.row() : model_->rowCount() - 1,
                      current.isValid() ? current.column() : 0,
                      std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    // Cells that could not be placed are reported in the status bar for eight seconds.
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

void MainWindow::remember(const QString& path) {
  if (settings_ == nullptr) return;
  QStringList files = recentFiles();
  // A path already in the list moves to the front, and the list keeps at most eight files.
  files.removeAll(path);
  files.prepend(path);
  while (files.size() > 8) files.removeLast();
  settings_->setValue(QStringLiteral("recentFiles"), files);
}

QStringList MainWindow::recentFiles() const {
  return settings_ == nullptr ? QStringList() : settings_->value(QStringLiteral("recentFiles")).toStringList();
}

void MainWindow::fillRecent() {
  recent_->clear();
  const QStringList files = recentFiles();
  for (int i = 0; i < files.size(); ++i) {
    const QString path = files.at(i);
    // "&N" gives each of the first nine entries a number key in the menu.
    QAction* action = recent_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
    action->setObjectName(QStringLiteral("mnuRecent%1").arg(i + 1));
    action->setToolTip(QDir::toNativeSeparators(path));
    connect(action, &QAction::triggered, this, [this, path] {
      if (mayDiscard()) open(path);
    });
  }
  recent_->setEnabled(true);
  // An empty list shows a disabled "(none)" item instead of an empty menu.
  if (files.isEmpty()) recent_->addAction(QStringLiteral("(none)"))->setEnabled(false);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // Only a single local file is accepted; several files or a remote URL are refused.
  if (urls.size() == 1 && urls.front().isLocalFile()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return;
  event->acceptProposedAction();
  // The drop is accepted before the question, and the log opens only when the unsaved changes may
  // go.
  if (mayDiscard()) open(urls.front().toLocalFile());
}

bool MainWindow::mayDiscard() {
  if (model_->undoStack().isClean()) return true;
  const QString name = path_.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path_).fileName();
  QMessageBox box(QMessageBox::Warning, kTitle, QStringLiteral("Save the changes to %1 before closing?").arg(name),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.setObjectName(QStringLiteral("unsaved"));
  box.setDefaultButton(QMessageBox::Save);
  switch (box.exec()) {
    case QMessageBox::Save:
      // A save cancelled or failed here answers false, and the open or close that asked is
      // abandoned.
      return save();
    case QMessageBox::Discard:
      return true;
    default:
      return false;
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (mayDiscard()) {
    // Geometry and splitter are stored only once the close is accepted.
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
