#include "milvane3-logbook/views/season_view.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "milvane3-logbook/document/log_document.h"
#include "charts/season_chart.h"

namespace milvane::logbook {

SeasonView::SeasonView(LogDocument& document, QWidget* parent)
    : ChartView(QStringLiteral("Season chart"), parent), document_(document) {
  setObjectName(QStringLiteral("season"));
  connect(&document_, &LogDocument::reset, this, [this] {
    labelCell_.reset();  // another log, or the same read anew: by the date again
    redrawLater();
    emit labelCellReset();
  });
  connect(&document_, &LogDocument::rowsInserted, this, &SeasonView::redrawLater);
  connect(&document_, &LogDocument::rowsRemoved, this, &SeasonView::redrawLater);
  connect(&document_, &LogDocument::rowChanged, this, &SeasonView::changeRow);
  connect(this, &ChartView::pointClicked, this, [this](int line, int point) {
    const int row = rowOf(Hit{line, point});
    if (row >= 0) emit runClicked(row);
  });
  redrawLater();  // the log the document holds already, an empty one at the least
}

void SeasonView::setLabelCell(std::optional<std::size_t> cell) {
  labelCell_ = cell;
  redrawLater();
}

std::optional<std::size_t> SeasonView::labelCell() const {
  if (labelCell_) return *labelCell_;
  return document_.mapping().headerCell("date");
}

std::vector<int> SeasonView::runRowsNow() const {
  std::vector<int> rows;
  for (int r = 0; r < document_.rowCount(); ++r)
    if (!document_.result(r).blank) rows.push_back(r);
  return rows;
}

charts::SeasonChart::Runs SeasonView::runsOf(const std::vector<int>& rows) const {
  return [this, &rows, label = labelCell()](std::size_t place) -> charts::SeasonChart::Run {
    const auto row = static_cast<std::size_t>(rows[place]);
    const runlog::Log::Record& record = document_.log().records[row];
    const runlog::RowResult& result = document_.result(static_cast<int>(row));
    const std::string_view text = label && *label < record.size() ? std::string_view(record[*label]) : std::string_view();
    return {row + 1, text, result.outcome, result.message()};
  };
}

charts::SeasonChart SeasonView::seasonOf(const std::vector<int>& rows) const {
  charts::SeasonChart season;
  const charts::SeasonChart::Runs run = runsOf(rows);
  for (std::size_t place = 0; place < rows.size(); ++place) season.add(run(place));
  return season;
}

plot::Chart SeasonView::chartOf(const charts::SeasonChart& season, int width, int height) const {
  const std::optional<std::size_t> label = labelCell();
  plot::Chart chart = season.chart(source_, label ? document_.mapping().header()[*label] : std::string());
  if (document_.rowCount() == 0 && !emptyNote_.empty()) chart.notes.push_back(emptyNote_);
  chart.width = width;
  chart.height = height;
  return chart;
}

plot::Chart SeasonView::chartAt(int width, int height) const {
  // Not drawn yet since the last change: the runs as they stand now.
  return pending_ ? chartOf(seasonOf(runRowsNow()), width, height) : chartOf(season_, width, height);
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
  runRows_ = runRowsNow();
  season_ = seasonOf(runRows_);
  setChart(chartOf(season_, kExportWidth, kExportHeight));
}

void SeasonView::changeRow(int row) {
  if (pending_) return;  // drawn whole in a moment
  const auto at = std::lower_bound(runRows_.begin(), runRows_.end(), row);
  const bool wasRun = at != runRows_.end() && *at == row;
  // A run that became a blank row, or the other way: the runs move up or down.
  if (wasRun == document_.result(row).blank) {
    redrawLater();
    return;
  }
  if (wasRun) season_.change(static_cast<std::size_t>(at - runRows_.begin()), runsOf(runRows_));
  setChart(chartOf(season_, kExportWidth, kExportHeight));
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
    return row >= 0 && row < document_.rowCount() ? static_cast<int>(row) : -1;
  }
  // Every run marked: its place among the runs.
  const long run = std::lround(mark->x);
  return run >= 0 && run < static_cast<long>(runRows_.size()) ? runRows_[static_cast<std::size_t>(run)] : -1;
}

}  // namespace milvane::logbook
