#pragma once
// The season chart of the log in the window: the same picture as
// milvane3-calc's --chart, drawn on screen by the chart view and drawn anew
// as runs change. A click on a run's mark names its row.

#include <QPointF>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "charts/season_chart.h"
#include "plot/chart.h"
#include "milvane3-logbook/views/chart_view.h"

namespace milvane::logbook {

class LogDocument;

class SeasonView : public ChartView {
  Q_OBJECT

 public:
  // The size the chart is exported at, as --chart draws it by default.
  static constexpr int kExportWidth = 960;
  static constexpr int kExportHeight = 600;

  explicit SeasonView(LogDocument& document, QWidget* parent = nullptr);

  // The log's name in the chart's title; empty for a log not yet saved.
  void setSource(const std::string& name);
  // The note under empty axes, while the log has no row.
  void setEmptyNote(const std::string& note);
  // The cell of the log that labels each run (the date, by default, when the
  // log has one); nothing for the row number.
  void setLabelCell(std::optional<std::size_t> cell);
  std::optional<std::size_t> labelCell() const;
  // The chart as it stands, at the given size.
  plot::Chart chartAt(int width, int height) const;

  QSize sizeHint() const override { return {480, 300}; }

  // The log's row of the run whose mark is within a few pixels of a point
  // of the widget, or -1.
  int rowAt(QPointF point) const;

 signals:
  // A run's mark clicked: its row in the log.
  void runClicked(int row);
  // Another log, or the same read anew: the runs labelled by the date again.
  void labelCellReset();

 private:
  void redrawLater();
  void redraw();
  // A run edited in place: only what it touches drawn anew.
  void changeRow(int row);
  // The log's row of the run a point of the chart stands for.
  int rowOf(const Hit& hit) const;
  // The log's rows that hold a run, in order; those runs as the season
  // chart takes them, by their places; and the season of them.
  std::vector<int> runRowsNow() const;
  charts::SeasonChart::Runs runsOf(const std::vector<int>& rows) const;
  charts::SeasonChart seasonOf(const std::vector<int>& rows) const;
  // The chart's picture of the season as it stands.
  plot::Chart chartOf(const charts::SeasonChart& season, int width, int height) const;

  LogDocument& document_;
  std::string source_;
  std::string emptyNote_;
  // Chosen by the user, for the log in the document; else the date column.
  std::optional<std::optional<std::size_t>> labelCell_;
  charts::SeasonChart season_;  // the log's runs, as drawn
  std::vector<int> runRows_;    // the log's row of each run on the chart, in order
  bool pending_ = false;
};

}  // namespace milvane::logbook
