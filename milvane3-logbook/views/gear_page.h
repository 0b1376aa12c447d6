#pragma once
// The gear chart page: a box for the tire, the final drive, each gear,
// the shift speed and the redline; the table of the shifts and the gear
// chart, as milvane3-calc gear-chart gives them, follow the entries as the
// user types. An entry that does not read is named in the status line, and
// the last good table and chart stay, greyed, until the entries read again.

#include <QWidget>

#include <string>
#include <vector>

#include "calc/number.h"
#include "charts/gear_chart.h"

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace milvane::logbook {

class ChartView;

class GearPage : public QWidget {
  Q_OBJECT

 public:
  // The most gears a gearbox is given with.
  static constexpr int kMostGears = 10;

  // locale: the user's notation, in which the entries are read and the
  // figures written.
  explicit GearPage(const calc::NumberLocale& locale, QWidget* parent = nullptr);

  // The entries as typed, the gears up to the number chosen.
  charts::GearChartEntries entries() const;
  // The message about the entries and the box it names; empty when they read.
  QString status() const;
  // False while an entry does not read: the table and chart shown are
  // those of the last entries that did.
  bool current() const { return current_; }

  // Export: the chart (SVG or PNG by the name) and the table (CSV), of the
  // current entries. Throw std::runtime_error with the status while an entry
  // does not read, or naming the path when it cannot be written (the chart
  // std::invalid_argument for a name that is neither SVG nor PNG).
  void exportChart(const std::string& path) const;
  void exportTable(const std::string& path) const;

 private:
  void buildEntries();
  void buildFigures();
  QLineEdit* addBox(QFormLayout* form, const QString& name, const QString& caption, const QString& role);
  void recompute();
  void checkCurrent() const;
  void showGears(int count);
  void showHeadings(const std::string& shiftRpm);
  void chooseAndExport(bool chart);

  calc::NumberLocale locale_;
  QString problem_;  // why the figures shown are not the entries', while they are not
  QLineEdit* tire_;
  QLineEdit* finalDrive_;
  QSpinBox* gearCount_;
  std::vector<QLineEdit*> gears_;
  QLineEdit* shiftRpm_;
  QLineEdit* redline_;
  QFormLayout* form_;
  QLabel* status_;
  QTableWidget* table_;
  ChartView* chart_;
  QPushButton* exportChart_;
  QPushButton* exportTable_;
  charts::ShiftTable shown_;  // the table of the last entries that read
  bool current_ = false;
};

}  // namespace milvane::logbook
