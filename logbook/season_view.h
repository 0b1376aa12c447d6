#pragma once
// The season chart of the log in the window: the same picture as
// milvane3-calc's --chart, drawn by the chart library at the widget's size
// and drawn anew as runs change.

#include <QByteArray>
#include <QSvgRenderer>
#include <QWidget>

#include <string>

#include "chart/chart.h"

namespace milvane::logbook {

class LogModel;

class SeasonView : public QWidget {
  Q_OBJECT

 public:
  SeasonView(LogModel& model, QWidget* parent = nullptr);

  // The log's name in the chart's title; empty for a log not yet saved.
  void setSource(const std::string& name);
  // The chart as it stands, at the given size.
  chart::Chart chartAt(int width, int height) const;

  QSize sizeHint() const override { return {480, 300}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void redrawLater();
  void redraw();

  LogModel& model_;
  std::string source_;
  QSvgRenderer picture_;
  bool pending_ = false;
};

}  // namespace milvane::logbook
