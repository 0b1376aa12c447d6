#pragma once
// The logbook's window: the log as a table beside its season chart, a
// menu bar with the usual shortcuts and a status line counting the runs.
// Opening and saving never change the log in the window when they fail:
// a message box names the file and says why.

#include <QMainWindow>
#include <QString>

#include "calc/number.h"

class QLabel;
class QSplitter;
class QTableView;

namespace milvane::logbook {

class LogModel;
class SeasonView;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // notation: the user's own, in which a log is read and its results written.
  explicit MainWindow(const calc::NumberLocale& notation, QWidget* parent = nullptr);

  // The log in the file, or a message box naming it and why it was not
  // read; false then, and the window keeps what it had.
  bool open(const QString& path);
  // The log into the file, replaced only when written whole; a message box
  // and false when it cannot be.
  bool saveTo(const QString& path);

  LogModel& model() { return *model_; }
  QTableView& table() { return *table_; }
  const QString& path() const { return path_; }

 public slots:
  void openChosen();
  bool save();
  bool saveAs();
  void addRun();
  void deleteRuns();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenus();
  void showCounts();
  void showTitle();
  // Asks what becomes of unsaved changes; false to keep the log open.
  bool mayDiscard();
  void refuse(const QString& what, const QString& path, const QString& why);

  calc::NumberLocale notation_;
  LogModel* model_;
  QTableView* table_;
  SeasonView* season_;
  QSplitter* splitter_;
  QLabel* counts_;
  QString path_;
};

}  // namespace milvane::logbook
