/*
 * Shows the model's season chart and maps clicks on it back to model rows. chartAt builds a chart
 * from each non-blank run, redraw renders it to SVG and loads it into the renderer, paintEvent
 * scales it into the widget, and rowAt turns a widget point into a row. Model changes, resizes and
 * both setters all go through redrawLater, so a burst of them yields one redraw. shown_, runRows_
 * and drawn_ record what is on screen, so rowAt answers for the last redraw and paint.
 */
#include "logbook/season_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>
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
  connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
    labelCell_.reset();  // another log, or the same read anew: by the date again
    redrawLater();
  });
}

void SeasonView::setLabelCell(std::optional<std::size_t> cell) {
  labelCell_ = cell;
  redrawLater();
}

std::optional<std::size_t> SeasonView::labelCell() const {
  // A set labelCell_, even one holding nothing (row numbers), is the user's choice and wins; only
  // an unset one falls back to the mapping's "date" cell, if the header has one.
  if (labelCell_) return *labelCell_;
  return model_.mapping().headerCell("date");
}

chart::Chart SeasonView::chartAt(int width, int height) const {
  const std::optional<std::size_t> label = labelCell();
  tool_charts::SeasonChart season(label);
  const logs::Log& log = model_.log();
  for (std::size_t r = 0; r < log.records.size(); ++r) {
    const logs::RowResult& result = model_.result(static_cast<int>(r));
    // Blank rows are left off, so runs are numbered apart from model rows; redraw builds runRows_
    // with the same test to map back.
    if (result.blank) continue;
    season.add({r + 2, log.records[r], result.outcome, result.message()});  // the header is row 1
  }
  chart::Chart chart = season.chart(
      source_.empty() ? std::string("Horsepower run by run") : "Horsepower run by run: " + source_,
      label ? "Run (" + model_.mapping().header()[*label] + ")" : std::string("Run (row of the log)"));
  // The widget may be far smaller or larger than the chart library allows; the clamp keeps the
  // chart within its bounds, and paintEvent scales it to fit.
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
  // A redraw already queued will read the latest state, so a second one is not queued.
  if (pending_) return;
  pending_ = true;
  QTimer::singleShot(0, this, &SeasonView::redraw);
}

void SeasonView::redraw() {
  // Cleared first, so a change made while drawing queues a fresh redraw.
  pending_ = false;
  shown_ = chartAt(width(), height());
  runRows_.clear();
  for (int r = 0; r < model_.rowCount(); ++r)
    if (!model_.result(r).blank) runRows_.push_back(r);
  const std::string svg = chart::render(shown_, chart::Format::Svg);
  picture_.load(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
  update();
}

void SeasonView::resizeEvent(QResizeEvent*) { redrawLater(); }

void SeasonView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);  // the chart is drawn for paper, black on white
  if (!picture_.isValid()) return;
  QSizeF size = picture_.defaultSize();
  // Scaled to fit while keeping its aspect ratio, at the top-left; drawn_ is kept for rowAt.
  size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
  drawn_ = QRectF(QPointF(0, 0), size);
  picture_.render(&painter, drawn_);
}

int SeasonView::rowAt(QPointF point) const {
  if (runRows_.empty() || drawn_.isEmpty()) return -1;
  // Back to the chart's own pixels, then to its axes.
  const double scale = drawn_.width() / shown_.width;
  const QPointF at = (point - drawn_.topLeft()) / scale;
  const chart::Plot plot = chart::plotOf(shown_);
  if (at.x() < plot.left || at.x() > plot.right || at.y() < plot.top || at.y() > plot.bottom) return -1;
  // Linear map from the plot's pixel span to the x axis's value range.
  const double x = plot.x.min + (at.x() - plot.left) / (plot.right - plot.left) * (plot.x.max - plot.x.min);
  if (shown_.xLabels.empty()) {
    // A long log: the x axis is the log's row (the header is row 1).
    const auto row = static_cast<long>(std::lround(x)) - 2;
    return row >= 0 && row < model_.rowCount() ? static_cast<int>(row) : -1;
  }
  // With labels, x counts runs on the chart; runRows_ turns that index into the model's row.
  const long run = std::lround(x);
  if (run < 0 || run >= static_cast<long>(runRows_.size())) return -1;
  constexpr double kNear = 8;  // chart pixels
  for (const chart::Line& line : shown_.lines) {
    // A line may have no point for this run, or have fewer points.
    if (static_cast<std::size_t>(run) >= line.points.size() || !line.points[static_cast<std::size_t>(run)]) continue;
    const chart::Point mark = *line.points[static_cast<std::size_t>(run)];
    // Within 8 chart pixels on each axis, a square round the mark; the first line hit wins.
    if (std::abs(plot.px(mark.x) - at.x()) <= kNear && std::abs(plot.py(mark.y) - at.y()) <= kNear)
      return runRows_[static_cast<std::size_t>(run)];
  }
  return -1;
}

void SeasonView::mousePressEvent(QMouseEvent* event) {
  const int row = rowAt(event->position());
  if (row >= 0) emit runClicked(row);
}

}  // namespace milvane::logbook
