#include "logbook/season_view.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <string>

#include "logbook/log_model.h"
#include "tool_charts/season_chart.h"

namespace milvane::logbook {

SeasonView::SeasonView(LogModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName(QStringLiteral("season"));
  setAccessibleName(QStringLiteral("Season chart"));
  setMinimumSize(160, 120);
  connect(&model_, &LogModel::runsChanged, this, &SeasonView::redrawLater);
  connect(&model_, &QAbstractItemModel::modelReset, this, &SeasonView::redrawLater);
}

chart::Chart SeasonView::chartAt(int width, int height) const {
  // Labelled by the date, when the log has one; else by the row number.
  const std::optional<std::size_t> dateCell = model_.mapping().headerCell("date");
  tool_charts::SeasonChart season(dateCell);
  const logs::Log& log = model_.log();
  for (std::size_t r = 0; r < log.records.size(); ++r) {
    const logs::RowResult& result = model_.result(static_cast<int>(r));
    if (result.blank) continue;
    season.add({r + 2, log.records[r], result.outcome, result.message()});  // the header is row 1
  }
  chart::Chart chart = season.chart(
      source_.empty() ? std::string("Horsepower run by run") : "Horsepower run by run: " + source_,
      dateCell ? "Run (" + model_.mapping().header()[*dateCell] + ")" : std::string("Run (row of the log)"));
  chart.width = std::clamp(width, chart::kSmallestWidth, chart::kLargestSide);
  chart.height = std::clamp(height, chart::kSmallestHeight, chart::kLargestSide);
  return chart;
}

void SeasonView::setSource(const std::string& name) {
  source_ = name;
  redrawLater();
}

// Many changes in one go (a paste, an undo of many rows) draw once.
void SeasonView::redrawLater() {
  if (pending_) return;
  pending_ = true;
  QTimer::singleShot(0, this, &SeasonView::redraw);
}

void SeasonView::redraw() {
  pending_ = false;
  const std::string svg = chart::render(chartAt(width(), height()), chart::Format::Svg);
  picture_.load(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
  update();
}

void SeasonView::resizeEvent(QResizeEvent*) { redrawLater(); }

void SeasonView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);  // the chart is drawn for paper, black on white
  if (!picture_.isValid()) return;
  QSizeF size = picture_.defaultSize();
  size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
  picture_.render(&painter, QRectF(QPointF(0, 0), size));
}

}  // namespace milvane::logbook
