#pragma once
// A chart on screen: drawn by the chart library at the view's size and
// device pixel ratio, the same picture as the file the command line writes
// at that size. A click on a point of a line tells which one it was.
//
// A long chart (a long season's bins) takes longer than a frame to draw: its
// picture is kept, drawn again only when the chart or the view's size
// changes, and a changed chart is drawn on a worker thread while the view
// shows the picture before it; the window never waits for it.

#include <QFutureWatcher>
#include <QImage>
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
  // Whether the view shows the chart last given (a long one may still be
  // drawn on its worker).
  bool drawn() const;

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
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The chart's size on screen: the view's, at least the smallest a chart
  // may have; and the scale that fits that into the view.
  void fitToView();
  double scale() const;
  // A long chart's picture at the view's size and pixel ratio, on the
  // window's colour.
  QImage picture() const;
  void drawInBackground();

  plot::Chart chart_;  // at its size on screen
  QSize exportSize_;   // the size it was given at, for a file
  bool long_ = false;
  QImage picture_;     // a long chart's, once drawn
  bool pictureCurrent_ = false;
  QFutureWatcher<QImage> drawing_;
  bool drawAgain_ = false;  // changed again while being drawn
};

}  // namespace milvane::logbook
