#include "milvane3-logbook/views/gear_page.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>

#include "plot/chart.h"
#include "plot/whole_file.h"
#include "milvane3-logbook/views/chart_view.h"
#include "tools/converters.h"
#include "tools/tool.h"

namespace milvane::logbook {

GearPage::GearPage(const calc::NumberLocale& locale, QWidget* parent) : QWidget(parent), locale_(locale) {
  setObjectName(QStringLiteral("gearpage"));
  setAccessibleName(QStringLiteral("Gear chart"));
  buildEntries();
  buildFigures();

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(exportChart_);
  buttons->addWidget(exportTable_);
  auto* entries = new QVBoxLayout;
  entries->addLayout(form_);
  entries->addLayout(buttons);
  entries->addStretch(1);
  auto* figures = new QVBoxLayout;
  figures->addWidget(table_, 1);
  figures->addWidget(chart_, 2);
  // The status across the foot of the page, where a long message has room.
  auto* sides = new QHBoxLayout;
  sides->addLayout(entries, 0);
  sides->addLayout(figures, 1);
  auto* page = new QVBoxLayout(this);
  page->addLayout(sides, 1);
  page->addWidget(status_);

  connect(gearCount_, &QSpinBox::valueChanged, this, [this](int count) {
    showGears(count);
    recompute();
  });
  showGears(gearCount_->value());
  recompute();
}

// The boxes a gearbox is entered in, and the export buttons under them.
void GearPage::buildEntries() {
  namespace to_mph = tools::rpm_to_mph;
  form_ = new QFormLayout;
  tire_ = addBox(form_, QStringLiteral("txttire"), QString::fromUtf8(to_mph::kTire.caption),
                 QString::fromUtf8(to_mph::kTire.role));
  finalDrive_ = addBox(form_, QStringLiteral("txtfinal"), QString::fromUtf8(to_mph::kFinalDrive.caption),
                       QString::fromUtf8(to_mph::kFinalDrive.role));
  gearCount_ = new QSpinBox;
  gearCount_->setObjectName(QStringLiteral("spngears"));
  gearCount_->setRange(1, kMostGears);
  gearCount_->setValue(5);
  gearCount_->setAccessibleName(QStringLiteral("Gears"));
  gearCount_->setToolTip(QStringLiteral("How many gears the gearbox has"));
  auto* countLabel = new QLabel(QStringLiteral("&Gears"));
  countLabel->setBuddy(gearCount_);
  form_->addRow(countLabel, gearCount_);
  for (int g = 0; g < kMostGears; ++g)
    gears_.push_back(addBox(form_, QStringLiteral("txtgear%1").arg(g + 1),
                            QString::fromUtf8(charts::gearName(static_cast<std::size_t>(g))) +
                                QLatin1Char(' ') + QString::fromUtf8(to_mph::kGear.caption),
                            QString::fromUtf8(to_mph::kGear.role)));
  shiftRpm_ = addBox(form_, QStringLiteral("txtshift"), QString::fromUtf8(charts::kShiftRpmCaption),
                     QString::fromUtf8(charts::kShiftRpmRole));
  redline_ = addBox(form_, QStringLiteral("txtredline"), QString::fromUtf8(charts::kRedlineCaption),
                    QString::fromUtf8(charts::kRedlineRole));

  exportChart_ = new QPushButton(QStringLiteral("Export &Chart..."));
  exportChart_->setObjectName(QStringLiteral("cmdexportchart"));
  exportChart_->setAccessibleName(QStringLiteral("Export Chart"));
  exportTable_ = new QPushButton(QStringLiteral("Export &Table..."));
  exportTable_->setObjectName(QStringLiteral("cmdexporttable"));
  exportTable_->setAccessibleName(QStringLiteral("Export Table"));
  connect(exportChart_, &QPushButton::clicked, this, [this] { chooseAndExport(true); });
  connect(exportTable_, &QPushButton::clicked, this, [this] { chooseAndExport(false); });
}

// The status line, the table of shifts and the chart.
void GearPage::buildFigures() {
  status_ = new QLabel;
  status_->setObjectName(QStringLiteral("lblstatus"));
  status_->setAccessibleName(QStringLiteral("Status"));
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  table_ = new QTableWidget(0, static_cast<int>(std::size(charts::kShiftTableColumns)));
  table_->setObjectName(QStringLiteral("tblshifts"));
  table_->setAccessibleName(QStringLiteral("Shifts"));
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setTabKeyNavigation(false);  // the arrows move in the table, Tab on to the next control
  table_->verticalHeader()->hide();
  // Each column as wide as its heading and figures: a narrow page scrolls
  // the table rather than cut them.
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // At least the heading and three gears in view.
  table_->setMinimumHeight(table_->horizontalHeader()->sizeHint().height() +
                           3 * table_->verticalHeader()->defaultSectionSize() + 2 * table_->frameWidth() +
                           table_->horizontalScrollBar()->sizeHint().height());

  chart_ = new ChartView(QStringLiteral("Gear chart"));
  chart_->setObjectName(QStringLiteral("chtgears"));
}

// A text box named by its label, as in the windows: the label is its buddy
// and its accessible name, the role its tooltip and description.
QLineEdit* GearPage::addBox(QFormLayout* form, const QString& name, const QString& caption, const QString& role) {
  auto* box = new QLineEdit;
  box->setObjectName(name);
  box->setAccessibleName(caption);
  box->setAccessibleDescription(role);
  box->setToolTip(role);
  auto* label = new QLabel(caption);
  label->setBuddy(box);
  form->addRow(label, box);
  connect(box, &QLineEdit::textChanged, this, &GearPage::recompute);
  return box;
}

void GearPage::showGears(int count) {
  for (int g = 0; g < kMostGears; ++g) form_->setRowVisible(gears_[static_cast<std::size_t>(g)], g < count);
}

charts::GearChartEntries GearPage::entries() const {
  charts::GearChartEntries e;
  e.tire = tire_->text().toStdString();
  e.finalDrive = finalDrive_->text().toStdString();
  for (int g = 0; g < gearCount_->value(); ++g) e.gears.push_back(gears_[static_cast<std::size_t>(g)]->text().toStdString());
  e.shiftRpm = shiftRpm_->text().toStdString();
  // The redline is the chart's alone: an empty box is no redline.
  if (!redline_->text().isEmpty()) e.redline = redline_->text().toStdString();
  return e;
}

QString GearPage::status() const { return status_->text(); }

// The figures follow every change of an entry. While one does not read the
// table and chart keep the last figures, greyed: a ratio typed digit by
// digit passes through texts that do not read ("3.", "-"), and the picture
// should not flicker away and back at each.
void GearPage::recompute() {
  const charts::GearChartEntries e = entries();
  charts::ShiftTable t = charts::shiftTable(e, locale_);
  QString message;
  if (!t.message.empty()) {
    // A gear's entry, or a step of that gear's arithmetic.
    QLineEdit* box = gears_[t.gear];
    const std::optional<charts::GearEntry> entry = charts::failedEntry(t);
    if (entry == charts::GearEntry::Tire) box = tire_;
    if (entry == charts::GearEntry::FinalDrive) box = finalDrive_;
    if (entry == charts::GearEntry::ShiftRpm) box = shiftRpm_;
    message = box->accessibleName() + QStringLiteral(": ") + QString::fromUtf8(t.message);
  } else if (!charts::redlineReads(e, locale_)) {
    message = redline_->accessibleName() + QStringLiteral(": ") + QString::fromUtf8(tools::kBadEntry);
  }
  current_ = message.isEmpty();
  problem_ = message;
  // A page nothing has been typed into yet, or emptied again, names no box
  // and shows no figures: where to begin is plain to see.
  const bool untouched = e.tire.empty() && e.finalDrive.empty() && e.shiftRpm.empty() && !e.redline &&
                         std::all_of(e.gears.begin(), e.gears.end(), [](const std::string& g) { return g.empty(); });
  if (untouched) {
    message.clear();
    shown_ = {};
    table_->setRowCount(0);
    showHeadings({});
    chart_->setChart(charts::emptyGearChart());
  }
  status_->setText(message);
  status_->setAccessibleDescription(message);
  // An untouched page is not stale: its empty table and chart read plainly.
  table_->setEnabled(current_ || untouched);
  chart_->setEnabled(current_ || untouched);
  exportChart_->setEnabled(current_);
  exportTable_->setEnabled(current_);
  if (!current_) return;

  shown_ = std::move(t);
  showHeadings(e.shiftRpm);
  table_->setRowCount(static_cast<int>(shown_.rows.size()));
  for (std::size_t g = 0; g < shown_.rows.size(); ++g) {
    const std::vector<std::string> cells = charts::cellsOf(shown_, g);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(cells[c]));
      item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(static_cast<int>(g), static_cast<int>(c), item);
    }
  }
  chart_->setChart(charts::gearChart(e, shown_, locale_));
}

void GearPage::showHeadings(const std::string& shiftRpm) {
  QStringList headings;
  for (const std::string& h : charts::shiftTableHeadings(shiftRpm)) headings << QString::fromStdString(h);
  table_->setHorizontalHeaderLabels(headings);
}

// The figures shown while an entry does not read are no longer those of
// the entries: nothing is written then.
void GearPage::checkCurrent() const {
  if (!current_) throw std::runtime_error(problem_.toStdString());
}

void GearPage::exportChart(const std::string& path) const {
  checkCurrent();
  chart_->exportTo(path);
}

void GearPage::exportTable(const std::string& path) const {
  checkCurrent();
  plot::writeWhole(path, charts::shiftTableCsv(shown_, locale_));
}

void GearPage::chooseAndExport(bool chart) {
  const QString svg = QStringLiteral("SVG image (*.svg)");
  const QString png = QStringLiteral("PNG image (*.png)");
  QString filter = chart ? svg : QString();
  QString path = chart ? QFileDialog::getSaveFileName(this, QStringLiteral("Export Chart"),
                                                      QStringLiteral("gear-chart.svg"), svg + QStringLiteral(";;") + png,
                                                      &filter)
                       : QFileDialog::getSaveFileName(this, QStringLiteral("Export Table"),
                                                      QStringLiteral("gear-chart.csv"),
                                                      QStringLiteral("CSV file (*.csv)"));
  if (path.isEmpty()) return;
  if (chart && !plot::formatOf(path.toStdString())) path += filter == png ? QStringLiteral(".png") : QStringLiteral(".svg");
  try {
    if (chart)
      exportChart(QFile::encodeName(path).toStdString());
    else
      exportTable(QFile::encodeName(path).toStdString());
  } catch (const std::exception& e) {
    QMessageBox::warning(this, window()->windowTitle(), QString::fromStdString(e.what()));
  }
}

}  // namespace milvane::logbook
