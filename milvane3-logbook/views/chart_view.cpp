#include "milvane3-logbook/views/chart_view.h"

#include <QMouseEvent>
#include <QPainter>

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

}  // namespace

ChartView::ChartView(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("chart"));
  setAccessibleName(name);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartView::setChart(plot::Chart chart) {
  chart_ = std::move(chart);
  setAccessibleDescription(QString::fromStdString(chart_.title));
  update();
}

void ChartView::exportTo(const std::string& path) const {
  const std::optional<plot::Format> format = plot::formatOf(path);
  if (!format) throw std::invalid_argument(path + ": a chart is written as .svg or .png");
  plot::write(chart_, path, *format);
}

plot::Chart ChartView::shown() const {
  plot::Chart c = chart_;
  c.width = std::clamp(width(), plot::kSmallestWidth, plot::kLargestSide);
  c.height = std::clamp(height(), plot::kSmallestHeight, plot::kLargestSide);
  return c;
}

// A view smaller than the smallest chart shows that one scaled down.
double ChartView::scale() const {
  const plot::Chart c = shown();
  return std::min({1.0, static_cast<double>(width()) / c.width, static_cast<double>(height()) / c.height});
}

std::optional<ChartView::Hit> ChartView::hitAt(QPointF at) const {
  const plot::Plot plot = plot::plotOf(shown());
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
  painter.fillRect(rect(), palette().window());
  const double s = scale();
  painter.scale(s, s);
  plot::draw(painter, shown());
  // Figures that no longer match the entries: greyed under the window's shade.
  if (!isEnabled()) {
    painter.resetTransform();
    painter.setOpacity(0.6);
    painter.fillRect(rect(), palette().window());
  }
}

void ChartView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    if (const std::optional<Hit> hit = hitAt(event->position())) emit pointClicked(hit->line, hit->point);
  QWidget::mousePressEvent(event);
}

}  // namespace milvane::logbook
