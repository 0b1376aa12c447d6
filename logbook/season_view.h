#pragma once
// The season chart of the log in the window: the same picture as
// milvane3-calc's --chart, drawn by the chart library at the widget's size
// and drawn anew as runs change.

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QSvgRenderer>
#include <QWidget>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart.h"

namespace milvane::logbook {

class LogModel;

class SeasonView : public QWidget {
  Q_OBJECT

 public:
  SeasonView(LogModel& model, QWidget* parent = nullptr);

  // The log's name in the chart's title; empty for a log not yet saved.
  void setSource(const std::string& name);
  // The cell of the log that labels each run (the date, by default, when the
  // log has one); nothing for the row number.
  void setLabelCell(std::optional<std::size_t> cell);
  std::optional<std::size_t> labelCell() const;
  // The chart as it stands, at the given size.
  chart::Chart chartAt(int width, int height) const;

  QSize sizeHint() const override { return {480, 300}; }

  // The model's row of the run whose mark is at a point of the widget, or
  // -1. While each run is marked, a mark within a few pixels; on a long
  // log's chart, the run nearest across.
  int rowAt(QPointF point) const;

 signals:
  // A run's mark clicked: its row in the model.
  void runClicked(int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void redrawLater();
  void redraw();

  LogModel& model_;
  std::string source_;
  // Chosen by the user, for the log in the model; else the date column.
  std::optional<std::optional<std::size_t>> labelCell_;
  QSvgRenderer picture_;
  chart::Chart shown_;          // the chart drawn
  std::vector<int> runRows_;    // the model's row of each run on it, in order
  QRectF drawn_;                // where it is drawn in the widget
  bool pending_ = false;
};

}  // namespace milvane::logbook
