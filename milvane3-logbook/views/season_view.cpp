#include "milvane3-logbook/views/season_view.h"

#include <QTimer>

#include <cmath>
#include <optional>
#include <string>

#include "milvane3-logbook/document/log_model.h"
#include "charts/season_chart.h"

namespace milvane::logbook {

SeasonView::SeasonView(LogModel& model, QWidget* parent)
    : ChartView(QStringLiteral("Season chart"), parent), model_(model) {
  setObjectName(QStringLiteral("season"));
  connect(&model_, &LogModel::runsChanged, this, &SeasonView::redrawLater);
  connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
    labelCell_.reset();  // another log, or the same read anew: by the date again
    redrawLater();
  });
  connect(this, &ChartView::pointClicked, this, [this](int line, int point) {
    const int row = rowOf(Hit{line, point});
    if (row >= 0) emit runClicked(row);
  });
  redrawLater();  // the log the model holds already, an empty one at the least
}

void SeasonView::setLabelCell(std::optional<std::size_t> cell) {
  labelCell_ = cell;
  redrawLater();
}

std::optional<std::size_t> SeasonView::labelCell() const {
  if (labelCell_) return *labelCell_;
  return model_.mapping().headerCell("date");
}

plot::Chart SeasonView::chartAt(int width, int height) const {
  const std::optional<std::size_t> label = labelCell();
  charts::SeasonChart season(label);
  const runlog::Log& log = model_.log();
  for (std::size_t r = 0; r < log.records.size(); ++r) {
    const runlog::RowResult& result = model_.result(static_cast<int>(r));
    if (result.blank) continue;
    season.add({r + 1, log.records[r], result.outcome, result.message()});
  }
  plot::Chart chart = season.chart(source_, label ? model_.mapping().header()[*label] : std::string());
  if (model_.rowCount() == 0 && !emptyNote_.empty()) chart.notes.push_back(emptyNote_);
  chart.width = width;
  chart.height = height;
  return chart;
}

void SeasonView::setSource(const std::string& name) {
  source_ = name;
  redrawLater();
}

void SeasonView::setEmptyNote(const std::string& note) {
  emptyNote_ = note;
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
  runRows_.clear();
  for (int r = 0; r < model_.rowCount(); ++r)
    if (!model_.result(r).blank) runRows_.push_back(r);
  setChart(chartAt(kExportWidth, kExportHeight));
}

int SeasonView::rowAt(QPointF point) const {
  const std::optional<Hit> hit = hitAt(point);
  return hit ? rowOf(*hit) : -1;
}

int SeasonView::rowOf(const Hit& hit) const {
  const std::optional<plot::Point>& mark =
      chart().lines[static_cast<std::size_t>(hit.line)].points[static_cast<std::size_t>(hit.point)];
  if (chart().xLabels.empty()) {
    // A long log: the x axis is the log's row (the header is row 1).
    const long row = std::lround(mark->x) - 2;
    return row >= 0 && row < model_.rowCount() ? static_cast<int>(row) : -1;
  }
  // Every run marked: its place among the runs.
  const long run = std::lround(mark->x);
  return run >= 0 && run < static_cast<long>(runRows_.size()) ? runRows_[static_cast<std::size_t>(run)] : -1;
}

}  // namespace milvane::logbook
