#include "milvane3-logbook/views/chart_view.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <utility>

namespace milvane::logbook {

namespace {

// A point counts as clicked within this many pixels of the click: about a
// marker and its outline.
constexpr double kReach = 8;

// A chart with more points than this is drawn once and kept, and drawn
// anew off the window's thread: a long season's bins, never a short
// season's runs or a gear chart.
constexpr std::size_t kQuickPoints = 400;

std::size_t pointsOf(const plot::Chart& chart) {
  std::size_t points = 0;
  for (const plot::Line& line : chart.lines) points += line.points.size();
  for (const plot::Band& band : chart.bands) points += band.ranges.size();
  return points;
}

// The chart drawn on a colour, scaled to fit.
void paintChart(QPainter& painter, const plot::Chart& chart, const QColor& ground, QRect area, double scale) {
  painter.fillRect(area, ground);
  painter.scale(scale, scale);
  plot::draw(painter, chart);
}

// The same as a picture at a pixel ratio; on any thread.
QImage pictureOf(const plot::Chart& chart, const QColor& ground, QRect area, double scale, double ratio) {
  QImage image(area.size() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  QPainter painter(&image);
  paintChart(painter, chart, ground, area, scale);
  return image;
}

}  // namespace

ChartView::ChartView(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("chart"));
  setAccessibleName(name);
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(&drawing_, &QFutureWatcher<QImage>::finished, this, [this] {
    picture_ = drawing_.result();
    pictureCurrent_ = !drawAgain_;
    update();
    if (drawAgain_) drawInBackground();
  });
}

void ChartView::setChart(plot::Chart chart) {
  chart_ = std::move(chart);
  exportSize_ = QSize(chart_.width, chart_.height);
  fitToView();
  long_ = pointsOf(chart_) > kQuickPoints;
  setAccessibleDescription(QString::fromStdString(chart_.title));
  pictureCurrent_ = false;
  // A picture at the view's size is shown until the new one is drawn.
  if (long_ && !picture_.isNull() && picture_.size() == size() * devicePixelRatioF()) drawInBackground();
  update();
}

bool ChartView::drawn() const { return !long_ || pictureCurrent_; }

void ChartView::exportTo(const std::string& path) const {
  const std::optional<plot::Format> format = plot::formatOf(path);
  if (!format) throw std::invalid_argument(path + ": a chart is written as .svg or .png");
  plot::Chart exported = chart_;
  exported.width = exportSize_.width();
  exported.height = exportSize_.height();
  plot::write(exported, path, *format);
}

void ChartView::fitToView() {
  chart_.width = std::clamp(width(), plot::kSmallestWidth, plot::kLargestSide);
  chart_.height = std::clamp(height(), plot::kSmallestHeight, plot::kLargestSide);
}

// A view smaller than the smallest chart shows that one scaled down.
double ChartView::scale() const {
  return std::min({1.0, static_cast<double>(width()) / chart_.width, static_cast<double>(height()) / chart_.height});
}

QImage ChartView::picture() const {
  return pictureOf(chart_, palette().window().color(), rect(), scale(), devicePixelRatioF());
}

void ChartView::drawInBackground() {
  if (drawing_.isRunning()) {
    drawAgain_ = true;
    return;
  }
  drawAgain_ = false;
  const double ratio = devicePixelRatioF();
  drawing_.setFuture(QtConcurrent::run(pictureOf, chart_, palette().window().color(), rect(), scale(), ratio));
}

std::optional<ChartView::Hit> ChartView::hitAt(QPointF at) const {
  const plot::Plot plot = plot::plotOf(chart_);
  const double s = scale();
  std::optional<Hit> hit;
  double nearest = std::numeric_limits<double>::infinity();
  for (std::size_t l = 0; l < chart_.lines.size(); ++l)
    for (std::size_t p = 0; p < chart_.lines[l].points.size(); ++p) {
      const std::optional<plot::Point>& point = chart_.lines[l].points[p];
      if (!point || !std::isfinite(point->x) || !std::isfinite(point->y)) continue;
      const double d = std::hypot(plot.px(point->x) * s - at.x(), plot.py(point->y) * s - at.y());
      if (d <= kReach && d < nearest) {
        nearest = d;
        hit = Hit{static_cast<int>(l), static_cast<int>(p)};
      }
    }
  return hit;
}

QSize ChartView::sizeHint() const { return {640, 400}; }
QSize ChartView::minimumSizeHint() const { return {plot::kSmallestWidth, plot::kSmallestHeight}; }

void ChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (long_) {
    // At another size or pixel ratio the picture is drawn at once.
    if (picture_.isNull() || picture_.size() != size() * devicePixelRatioF()) {
      picture_ = picture();
      pictureCurrent_ = true;
    }
    painter.drawImage(QPointF(0, 0), picture_);
  } else {
    paintChart(painter, chart_, palette().window().color(), rect(), scale());
  }
  // Figures that no longer match the entries: greyed under the window's shade.
  if (!isEnabled()) {
    painter.resetTransform();
    painter.setOpacity(0.6);
    painter.fillRect(rect(), palette().window());
  }
}

void ChartView::resizeEvent(QResizeEvent* event) {
  fitToView();
  QWidget::resizeEvent(event);
}

// Another palette: a kept picture is drawn again on the new colour.
void ChartView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) picture_ = {};
  QWidget::changeEvent(event);
}

void ChartView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    if (const std::optional<Hit> hit = hitAt(event->position())) emit pointClicked(hit->line, hit->point);
  QWidget::mousePressEvent(event);
}

}  // namespace milvane::logbook
