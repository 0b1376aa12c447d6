#pragma once
// A chart on screen: drawn by the chart library at the view's size and
// device pixel ratio, the same picture as the file the command line writes
// at that size. A click on a point of a line tells which one it was.

#include <QWidget>

#include <optional>
#include <string>

#include "plot/chart.h"

namespace milvane::logbook {

class ChartView : public QWidget {
  Q_OBJECT

 public:
  // name: the view's accessible name ("Season chart"); the chart's title
  // becomes its description.
  ChartView(const QString& name, QWidget* parent = nullptr);

  // The chart as given, its width and height those of a file it is
  // exported to; the view draws it at its own size.
  void setChart(plot::Chart chart);
  const plot::Chart& chart() const { return chart_; }

  // Writes the chart as the command line's --chart does, SVG or PNG by the
  // path's extension: std::invalid_argument for another extension,
  // std::runtime_error naming the path when it cannot be written.
  void exportTo(const std::string& path) const;

  // The point of a line drawn within a few pixels of a place in the view,
  // the nearest one; nothing where there is none.
  struct Hit {
    int line;
    int point;
    bool operator==(const Hit&) const = default;
  };
  std::optional<Hit> hitAt(QPointF at) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // A click on a point: the index of its line in the chart and of the
  // point in that line (a season chart's run).
  void pointClicked(int line, int point);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // The chart at the size it is drawn at (at least the smallest a chart
  // may have), and the scale that fits that into the view.
  plot::Chart shown() const;
  double scale() const;

  plot::Chart chart_;
};

}  // namespace milvane::logbook
