#include "chart/chart.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>

namespace milvane::chart {
namespace {

// ---- The application that the font database needs ----

QtMessageHandler previousHandler = nullptr;

// On a machine without a desktop session the offscreen platform warns that
// XDG_RUNTIME_DIR is not set; a command-line program should not print that.
void quietStart(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) return;
  previousHandler(type, context, message);
}

// The QGuiApplication that a drawing needs: the program's own, or one made
// for the span of the drawing and ended after it, so that nothing of Qt
// outlives the call in a program that does not otherwise use it.
class Application {
 public:
  Application() {
    QCoreApplication* existing = QCoreApplication::instance();
    if (existing != nullptr) {
      if (qobject_cast<QGuiApplication*>(existing) == nullptr)
        throw std::logic_error("charts need a QGuiApplication, and the program has a QCoreApplication");
      return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(quietStart);
    owned_ = std::make_unique<QGuiApplication>(argc_, argv_);
    qInstallMessageHandler(previousHandler);
  }

 private:
  static inline int argc_ = 1;
  static inline char name_[] = "milvane-chart";
  static inline char* argv_[] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> owned_;
};

// ---- Looks: sizes in pixels, black and greys ----

constexpr double kPad = 12;      // around the whole chart
constexpr double kTick = 5;      // tick marks, outside the plot
constexpr double kSample = 40;   // a legend's line sample
constexpr double kMarker = 4;    // a marker's half width
constexpr double kGap = kMarker + 5;       // from a point to a label beside it
constexpr double kSlantGap = kMarker + 3;  // ... and to one off its corner
const QColor kInk(0, 0, 0);
const QColor kGrid(0xdc, 0xdc, 0xdc);
const QColor kMarkInk(0x50, 0x50, 0x50);
const QColor kLightInk(0x80, 0x80, 0x80);
const QColor kBandShade(0xc8, 0xc8, 0xc8);

QFont fontOf(int pixels, bool bold = false) {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The title's size falls with the chart's width, so that a long one wraps
// onto few lines; a small chart has smaller texts throughout.
struct Fonts {
  explicit Fonts(const Chart& chart)
      : small(chart.width < 480 || chart.height < 360),
        title(fontOf(std::clamp(chart.width / 53, 12, 18), true)),
        axisTitle(fontOf(small ? 12 : 14)),
        tick(fontOf(small ? 10 : 12)),
        label(fontOf(small ? 10 : 13)),
        note(fontOf(small ? 10 : 12)) {}
  bool small;
  QFont title;
  QFont axisTitle;
  QFont tick;
  QFont label;
  QFont note;
};

QString qs(const std::string& text) { return QString::fromStdString(text); }

// ---- Data ----

bool present(const std::optional<Point>& p) { return p && std::isfinite(p->x) && std::isfinite(p->y); }

std::vector<std::vector<Point>> runsOf(const Line& line) {
  std::vector<std::vector<Point>> runs(1);
  for (const std::optional<Point>& p : line.points) {
    if (present(p)) {
      runs.back().push_back(*p);
    } else if (!runs.back().empty()) {
      runs.emplace_back();
    }
  }
  if (runs.back().empty()) runs.pop_back();
  return runs;
}

std::optional<Point> lastOf(const Line& line) {
  for (auto p = line.points.rbegin(); p != line.points.rend(); ++p)
    if (present(*p)) return **p;
  return std::nullopt;
}

// The line's place among the labelled lines, which picks its default dash
// and its marker; -1 for a line without a label.
std::vector<int> ranksOf(const Chart& chart) {
  std::vector<int> ranks;
  int next = 0;
  for (const Line& line : chart.lines) ranks.push_back(line.label.empty() ? -1 : next++);
  return ranks;
}

// ---- Axes ----

// 1, 2, 2.5 or 5 times a power of ten: the smallest that splits span into
// at most ten steps, and so into five or more.
double roundStep(double span) {
  const double unit = std::pow(10.0, std::floor(std::log10(span / 10)));
  for (double m : {1.0, 2.0, 2.5, 5.0})
    if (span / (m * unit) <= 10 * (1 + 1e-9)) return m * unit;
  return 10 * unit;
}

Axis roundAxis(double lo, double hi, std::optional<double> top, bool fromZero = true) {
  if (fromZero) {
    lo = std::min(lo, 0.0);
    hi = std::max(hi, 0.0);
  }
  if (top && std::isfinite(*top) && *top >= hi && *top > lo) {
    hi = *top;
  } else {
    top.reset();
  }
  if (hi <= lo) hi = lo + 1;
  double step = roundStep(hi - lo);
  Axis axis;
  axis.min = std::floor(lo / step + 1e-9) * step;
  if (axis.min < lo) {  // below zero: the span grew, which may want a longer step
    step = roundStep(hi - axis.min);
    axis.min = std::floor(lo / step + 1e-9) * step;
  }
  axis.max = top ? hi : std::ceil(hi / step - 1e-9) * step;
  for (long k = std::lround(axis.min / step); k * step <= axis.max + step * 1e-9; ++k)
    axis.ticks.push_back(k == 0 ? 0.0 : k * step);
  return axis;
}

int decimalsOf(double step) {
  for (int d = 0; d < 12; ++d) {
    const double scaled = step * std::pow(10.0, d);
    if (std::abs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled)) return d;
  }
  return 12;
}

std::vector<QString> tickTexts(const Axis& axis) {
  const int decimals = axis.ticks.size() > 1 ? decimalsOf(axis.ticks[1] - axis.ticks[0]) : 0;
  std::vector<QString> texts;
  for (double t : axis.ticks) texts.push_back(QString::number(t, 'f', decimals));
  return texts;
}

// ---- Layout ----

struct Placed {
  QRectF rect;
  QString text;
  QLineF leader;  // from a line's end to its label in the margin; null when beside it
};

struct Key {
  int line;
  QPointF sample;  // where the sample line starts, at mid height
  QRectF rect;
  QString text;
};

struct Layout {
  Plot plot;
  QRectF title;
  QRectF xTitle;
  QRectF yTitle;  // before turning it upright: centred on the plot's height
  std::vector<QString> xTexts, yTexts;
  int xEvery = 1, yEvery = 1;  // every how many ticks a tick carries its text
  bool xSlanted = false;
  double xTextTop = 0;
  std::vector<Placed> labels;  // at the lines' ends and on the marks
  std::vector<Key> legend;
  std::vector<Placed> notes;
};

bool crosses(const QRectF& r, const QLineF& s) {
  if (r.contains(s.p1()) || r.contains(s.p2())) return true;
  const QLineF edges[] = {{r.topLeft(), r.topRight()},
                          {r.topRight(), r.bottomRight()},
                          {r.bottomRight(), r.bottomLeft()},
                          {r.bottomLeft(), r.topLeft()}};
  for (const QLineF& e : edges)
    if (s.intersects(e, nullptr) == QLineF::BoundedIntersection) return true;
  return false;
}

// The first candidate that stays in bounds and clear of the lines and of
// the labels placed before it; otherwise the one with the fewest clashes.
QRectF place(const std::vector<QRectF>& candidates, const QRectF& bounds, const std::vector<QLineF>& lines,
             const std::vector<Placed>& taken, double* clashes = nullptr) {
  QRectF best = candidates.front();
  double bestScore = std::numeric_limits<double>::infinity();
  for (const QRectF& c : candidates) {
    double score = bounds.contains(c) ? 0 : 1000;
    const QRectF halo = c.adjusted(-2, -2, 2, 2);
    for (const Placed& t : taken)
      if (t.rect.intersects(halo)) score += 100;
    for (const QLineF& s : lines)
      if (crosses(halo, s)) score += 10;
    if (score < bestScore) {
      best = c;
      bestScore = score;
      if (score == 0) break;
    }
  }
  if (clashes != nullptr) *clashes = bestScore;
  return best;
}

void checkSize(const Chart& chart) {
  if (!sizeAllowed(chart.width, chart.height))
    throw std::invalid_argument("a chart is " + std::to_string(kSmallestWidth) + " x " +
                                std::to_string(kSmallestHeight) + " to " + std::to_string(kLargestSide) + " x " +
                                std::to_string(kLargestSide) + " pixels, not " +
                                std::to_string(chart.width) + " x " + std::to_string(chart.height));
}

Layout layOut(const Chart& chart, const Fonts& fonts) {
  checkSize(chart);
  const double width = chart.width, height = chart.height;
  const QFontMetricsF titleMetrics(fonts.title), axisMetrics(fonts.axisTitle), tickMetrics(fonts.tick),
      labelMetrics(fonts.label), noteMetrics(fonts.note);
  Layout out;
  Plot& plot = out.plot;

  // The axes, from the data alone.
  // The x axis takes in 0; the y axis only when it starts at zero.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  double xLo = 0, xHi = 0, yLo = kInf, yHi = -kInf;
  const auto takeIn = [&](double x, double low, double high) {
    xLo = std::min(xLo, x);
    xHi = std::max(xHi, x);
    yLo = std::min(yLo, low);
    yHi = std::max(yHi, high);
  };
  for (const Line& line : chart.lines)
    for (const std::optional<Point>& p : line.points)
      if (present(p)) takeIn(p->x, p->y, p->y);
  for (const Band& band : chart.bands)
    for (const std::optional<Range>& r : band.ranges)
      if (r && std::isfinite(r->x) && std::isfinite(r->low) && std::isfinite(r->high)) takeIn(r->x, r->low, r->high);
  for (const Mark& m : chart.marks)
    if (std::isfinite(m.y)) {
      yLo = std::min(yLo, m.y);
      yHi = std::max(yHi, m.y);
    }
  if (yLo > yHi) yLo = yHi = 0;
  const bool categorical = !chart.xLabels.empty();
  if (categorical) {
    const long n = std::max<long>(static_cast<long>(chart.xLabels.size()), std::lround(std::ceil(xHi)) + 1);
    plot.x.min = -0.5;
    plot.x.max = n - 0.5;
    for (long i = 0; i < n; ++i) plot.x.ticks.push_back(i);
    for (long i = 0; i < n; ++i)
      out.xTexts.push_back(i < static_cast<long>(chart.xLabels.size()) ? qs(chart.xLabels[i]) : QString());
  } else {
    plot.x = roundAxis(xLo, xHi, std::nullopt);
    out.xTexts = tickTexts(plot.x);
  }
  plot.y = roundAxis(yLo, yHi, chart.yMax, chart.yFromZero);
  out.yTexts = tickTexts(plot.y);

  // Top: the title, wrapped to the chart's width.
  plot.top = kPad + tickMetrics.height() / 2;
  if (!chart.title.empty()) {
    const QRectF room(kPad, kPad, width - 2 * kPad, height);
    const QRectF used = titleMetrics.boundingRect(room, Qt::AlignHCenter | Qt::TextWordWrap, qs(chart.title));
    out.title = QRectF(kPad, kPad, width - 2 * kPad, used.height());
    plot.top = out.title.bottom() + 12;
  }
  // A mark at the top of the axis (a redline) is labelled above the plot,
  // leaving the room under it to the marks and lines below.
  const double labelHeight = labelMetrics.height() + 2;
  bool markOnTop = false;
  for (const Mark& m : chart.marks) markOnTop = markOnTop || (!m.label.empty() && m.y >= plot.y.max);
  const double overTop = markOnTop ? labelHeight + 4 : 0;
  plot.top = std::max(plot.top, (chart.title.empty() ? kPad : out.title.bottom() + 4) + overTop);

  // Left: the y axis's title and tick texts.
  double yTextWidth = 0;
  for (const QString& t : out.yTexts) yTextWidth = std::max(yTextWidth, tickMetrics.horizontalAdvance(t));
  const double yTitleWidth = chart.yTitle.empty() ? 0 : axisMetrics.height() + 8;
  plot.left = kPad + yTitleWidth + yTextWidth + 4 + kTick;

  // Right: room for the labels at the lines' ends (cut short past a quarter
  // of the width), and for half the last x tick's text.
  std::vector<QString> endTexts;
  double endWidth = 0;
  for (const Line& line : chart.lines) {
    endTexts.push_back(line.light ? qs(line.label) : labelMetrics.elidedText(qs(line.label), Qt::ElideRight, width / 4));
    if (!line.label.empty() && !line.light && lastOf(line))
      endWidth = std::max(endWidth, labelMetrics.horizontalAdvance(endTexts.back()) + 6 + 10);
  }
  const double halfLast = categorical ? 0 : tickMetrics.horizontalAdvance(out.xTexts.back()) / 2;
  plot.right = width - kPad - std::max(endWidth, halfLast);

  // The x tick texts: level when they fit, else slanted, and only every
  // so many when even that is too crowded.
  const double tickHeight = tickMetrics.height();
  double xTextWidth = 0;
  for (const QString& t : out.xTexts) xTextWidth = std::max(xTextWidth, tickMetrics.horizontalAdvance(t));
  double xTextHeight = tickHeight;
  const double spacing = std::max(1.0, (plot.right - plot.left) / (plot.x.max - plot.x.min) *
                                            (plot.x.ticks.size() > 1 ? plot.x.ticks[1] - plot.x.ticks[0] : 1));
  if (categorical && xTextWidth + 8 > spacing) {
    constexpr double kSlant = 0.70710678;
    out.xSlanted = true;
    out.xEvery = static_cast<int>(std::ceil((tickHeight / kSlant + 2) / spacing));
    xTextHeight = (xTextWidth + tickHeight / 2) * kSlant + tickHeight * 0.35 + 2;
    // The first text reaches left of its tick.
    const double firstWidth = tickMetrics.horizontalAdvance(out.xTexts.front());
    const double reach = (firstWidth + tickHeight / 2) * kSlant - spacing / 2;
    plot.left = std::max(plot.left, kPad + reach);
  } else {
    out.xEvery = static_cast<int>(std::ceil((xTextWidth + 8) / spacing));
  }

  // Bottom, from the foot of the chart up: notes, legend, x title, x ticks.
  // The notes get what is left when the plot keeps nearly half the height,
  // and at most a third of it.
  const std::vector<int> ranks = ranksOf(chart);
  const double keyHeight = labelMetrics.height() + 4;
  std::vector<std::vector<Key>> keyRows;
  if (chart.legend) {
    double x = plot.left;
    // A line's key carries its index, a band's -1 - its index.
    const auto addKey = [&](int index, const std::string& label) {
      const QString text =
          labelMetrics.elidedText(qs(label), Qt::ElideRight, width - kPad - plot.left - kSample - 8);
      const double textWidth = labelMetrics.horizontalAdvance(text) + 2;
      const double entry = kSample + 6 + textWidth;
      if (keyRows.empty() || (x > plot.left && x + entry > width - kPad)) {
        keyRows.emplace_back();
        x = plot.left;
      }
      keyRows.back().push_back({index, QPointF(x, 0), QRectF(x + kSample + 6, 0, textWidth, keyHeight), text});
      x += entry + 24;
    };
    for (std::size_t i = 0; i < chart.lines.size(); ++i) {
      if (ranks[i] >= 0) addKey(static_cast<int>(i), chart.lines[i].label);
    }
    for (std::size_t b = 0; b < chart.bands.size(); ++b) {
      if (!chart.bands[b].label.empty()) addKey(-1 - static_cast<int>(b), chart.bands[b].label);
    }
  }
  const double legendHeight = keyRows.empty() ? 0 : keyRows.size() * keyHeight + 6;
  const double xTitleHeight = chart.xTitle.empty() ? 0 : axisMetrics.height() + 6;
  const double underPlot = kTick + 3 + xTextHeight + 4 + xTitleHeight + legendHeight;
  double bottom = height - kPad;
  if (!chart.notes.empty()) {
    const double lineHeight = noteMetrics.height() + 2;
    const double room = width - 2 * kPad;
    constexpr double kColumnGap = 28;
    double noteWidth = 0;
    for (const std::string& n : chart.notes) noteWidth = std::max(noteWidth, noteMetrics.horizontalAdvance(qs(n)));
    noteWidth = std::min(noteWidth, room);
    const long columns = std::max(1L, static_cast<long>((room + kColumnGap) / (noteWidth + kColumnGap)));
    const double notesRoom =
        std::min(height / 3, bottom - 8 - underPlot - std::max(80.0, 0.45 * height) - plot.top);
    const long rowsFit = std::max(1L, static_cast<long>(notesRoom / lineHeight));
    const long capacity = columns * rowsFit;
    std::vector<QString> texts;
    const long count = static_cast<long>(chart.notes.size());
    const long shown = count <= capacity ? count : capacity - 1;
    for (long i = 0; i < shown; ++i)
      texts.push_back(noteMetrics.elidedText(qs(chart.notes[i]), Qt::ElideRight, noteWidth));
    if (shown < count) texts.push_back(QStringLiteral("... and %1 more").arg(count - shown));
    const long rows = (static_cast<long>(texts.size()) + columns - 1) / columns;
    const double top = bottom - rows * lineHeight;
    for (long i = 0; i < static_cast<long>(texts.size()); ++i) {
      const double x = kPad + (i / rows) * (noteWidth + kColumnGap);
      out.notes.push_back({QRectF(x, top + (i % rows) * lineHeight, noteWidth + 1, lineHeight), texts[i], {}});
    }
    bottom = top - 8;
  }
  plot.bottom = std::max(bottom - underPlot, plot.top + 40);
  out.xTextTop = plot.bottom + kTick + 3;
  if (!chart.xTitle.empty())
    out.xTitle = QRectF(plot.left, out.xTextTop + xTextHeight + 4, plot.right - plot.left, axisMetrics.height());
  const double legendTop = out.xTextTop + xTextHeight + 4 + xTitleHeight + 2;
  for (std::size_t r = 0; r < keyRows.size(); ++r)
    for (Key key : keyRows[r]) {
      key.rect.moveTop(legendTop + r * keyHeight);
      key.sample.setY(key.rect.center().y());
      out.legend.push_back(key);
    }

  const double yStep = std::max(1.0, (plot.bottom - plot.top) / std::max<double>(1, plot.y.ticks.size() - 1));
  out.yEvery = static_cast<int>(std::ceil((tickHeight + 2) / yStep));
  if (!chart.yTitle.empty()) out.yTitle = QRectF(-(plot.bottom - plot.top) / 2, kPad, plot.bottom - plot.top, axisMetrics.height());

  // The labels at the lines' ends, then those of the marks, each where it
  // clears the lines, the markers and the labels before it.
  std::vector<QLineF> obstacles;
  for (const Line& line : chart.lines)
    for (const std::vector<Point>& run : runsOf(line)) {
      for (std::size_t i = 1; i < run.size(); ++i)
        obstacles.emplace_back(plot.px(run[i - 1].x), plot.py(run[i - 1].y), plot.px(run[i].x), plot.py(run[i].y));
      if (line.markers || run.size() == 1)
        for (const Point& p : run) {
          const QPointF at(plot.px(p.x), plot.py(p.y));
          obstacles.emplace_back(at + QPointF(-kMarker, -kMarker), at + QPointF(kMarker, kMarker));
          obstacles.emplace_back(at + QPointF(-kMarker, kMarker), at + QPointF(kMarker, -kMarker));
        }
    }
  for (const Mark& m : chart.marks)
    if (std::isfinite(m.y)) obstacles.emplace_back(plot.left, plot.py(m.y), plot.right, plot.py(m.y));
  const QRectF frame(QPointF(plot.left, plot.top), QPointF(plot.right, plot.bottom));
  obstacles.emplace_back(frame.topLeft(), frame.topRight());
  obstacles.emplace_back(frame.topRight(), frame.bottomRight());
  obstacles.emplace_back(frame.bottomRight(), frame.bottomLeft());
  obstacles.emplace_back(frame.bottomLeft(), frame.topLeft());
  const double margin = plot.right + 10;
  auto withLeader = [&](const QRectF& rect, QPointF end, const QString& text) {
    const QLineF leader(end + QPointF(kMarker + 1, 0), QPointF(rect.left() - 1, rect.center().y()));
    obstacles.push_back(leader);
    out.labels.push_back({rect, text, leader});
  };

  // Series over categories mostly end together at the last one: their
  // labels stack in the right margin in the order of their ends, each tied
  // to its end by a leader.
  std::vector<std::size_t> stacked;
  if (categorical) {
    double lastX = -std::numeric_limits<double>::infinity();
    for (const Line& line : chart.lines)
      if (!line.label.empty() && lastOf(line)) lastX = std::max(lastX, lastOf(line)->x);
    for (std::size_t i = 0; i < chart.lines.size(); ++i)
      if (!chart.lines[i].label.empty() && lastOf(chart.lines[i]) && lastOf(chart.lines[i])->x == lastX)
        stacked.push_back(i);
    auto endY = [&](std::size_t i) { return plot.py(lastOf(chart.lines[i])->y); };
    std::stable_sort(stacked.begin(), stacked.end(), [&](std::size_t a, std::size_t b) { return endY(a) < endY(b); });
    std::vector<double> tops;
    for (std::size_t i : stacked)
      tops.push_back(std::max(tops.empty() ? plot.top : tops.back() + labelHeight + 1, endY(i) - labelHeight / 2));
    for (std::size_t k = tops.size(); k-- > 0;)
      tops[k] = std::min(tops[k], k + 1 < tops.size() ? tops[k + 1] - labelHeight - 1 : plot.bottom - labelHeight);
    for (std::size_t k = 0; k < stacked.size(); ++k) {
      const Line& line = chart.lines[stacked[k]];
      const QString& text = endTexts[stacked[k]];
      const QRectF rect(margin, tops[k], labelMetrics.horizontalAdvance(text) + 6, labelHeight);
      withLeader(rect, QPointF(plot.px(lastOf(line)->x), endY(stacked[k])), text);
    }
  }
  for (std::size_t i = 0; i < chart.lines.size(); ++i) {
    const Line& line = chart.lines[i];
    const std::optional<Point> end = lastOf(line);
    if (line.label.empty() || !end || std::find(stacked.begin(), stacked.end(), i) != stacked.end()) continue;
    const QString& text = endTexts[i];
    const double w = labelMetrics.horizontalAdvance(text) + 6, h = labelHeight;
    const double x = plot.px(end->x), y = plot.py(end->y);
    std::vector<QRectF> candidates = {
        {x + kGap, y - h / 2, w, h},
        {x + kSlantGap, y - kSlantGap - h, w, h},
        {x + kSlantGap, y + kSlantGap, w, h},
        {x - w / 2, y - kGap - h, w, h},
        {x - w / 2, y + kGap, w, h},
        {x - kGap - w, y - h / 2, w, h},
        {x - kSlantGap - w, y - kSlantGap - h, w, h},
        {x - kSlantGap - w, y + kSlantGap, w, h}};
    // Failing those, in the right margin with a leader, level with the end
    // or moved up or down.
    // A guide's label stays by it, over a line if need be.
    const std::size_t beside = candidates.size();
    if (!line.light) {
      candidates.emplace_back(margin, y - h / 2, w, h);
      for (int k = 1; k <= 8; ++k)
        for (int sign : {-1, 1}) candidates.emplace_back(margin, y - h / 2 + sign * k * (h + 1), w, h);
    }
    const QRectF bounds(plot.left + 1, plot.top + 1, width - kPad - plot.left - 1, plot.bottom - plot.top - 2);
    double clashes = 0;
    const QRectF rect = place(candidates, bounds, obstacles, out.labels, &clashes);
    // A guide's label that finds no place clear of the others is left out
    // rather than written over them.
    if (line.light && clashes >= 100) continue;
    if (std::find(candidates.begin() + beside, candidates.end(), rect) != candidates.end()) {
      withLeader(rect, QPointF(x, y), text);
    } else {
      out.labels.push_back({rect, text, {}});
    }
  }
  for (const Mark& m : chart.marks) {
    if (!std::isfinite(m.y) || m.label.empty()) continue;
    const QString text = labelMetrics.elidedText(qs(m.label), Qt::ElideRight, plot.right - plot.left - 16);
    const double w = labelMetrics.horizontalAdvance(text) + 6, h = labelHeight;
    const double y = plot.py(m.y);
    const double leftmost = plot.left + 4, rightmost = plot.right - 4 - w;
    std::vector<QRectF> candidates = {{rightmost, y - 3 - h, w, h},
                                      {leftmost, y - 3 - h, w, h},
                                      {rightmost, y + 3, w, h},
                                      {leftmost, y + 3, w, h}};
    for (double top : {y - 3 - h, y + 3})
      for (double x = rightmost - w / 2; x > leftmost; x -= w / 2) candidates.emplace_back(x, top, w, h);
    const QRectF bounds(plot.left + 1, plot.top + 1 - overTop, plot.right - plot.left - 2,
                        plot.bottom - plot.top - 2 + overTop);
    out.labels.push_back({place(candidates, bounds, obstacles, out.labels), text, {}});
  }
  // However crowded, every label stays in the picture.
  const QRectF picture(1, 1, width - 2, height - 2);
  for (Placed& label : out.labels) {
    QRectF r = label.rect;
    r.setWidth(std::min(r.width(), picture.width()));
    r.moveLeft(std::clamp(r.left(), picture.left(), picture.right() - r.width()));
    r.moveTop(std::clamp(r.top(), picture.top(), picture.bottom() - r.height()));
    if (!label.leader.isNull()) label.leader.setP2(QPointF(r.left() - 1, r.center().y()));
    label.rect = r;
  }
  return out;
}

// ---- Drawing ----

QPen penOf(const Line& line, int rank) {
  const bool thinner = !line.dash && rank >= kDashes;
  QPen pen(line.light ? kMarkInk : kInk, line.light ? 1.5 : thinner ? 1.25 : 2.0);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::RoundJoin);
  const Dash dash = line.dash ? *line.dash : rank < 0 ? Dash::Solid : static_cast<Dash>(rank % kDashes);
  // In pen widths.
  switch (dash) {
    case Dash::Solid: break;
    case Dash::Dashed: pen.setDashPattern({5, 3}); break;
    case Dash::Dotted: pen.setDashPattern({1, 2}); break;
    case Dash::DashDot: pen.setDashPattern({6, 2.5, 1, 2.5}); break;
    case Dash::DashDotDot: pen.setDashPattern({6, 2, 1, 2, 1, 2}); break;
    case Dash::LongDash: pen.setDashPattern({12, 3}); break;
    case Dash::LongDashDot: pen.setDashPattern({12, 2.5, 1, 2.5}); break;
    case Dash::ShortDash: pen.setDashPattern({2.5, 2}); break;
  }
  return pen;
}

// Open (white-filled) or black shapes, none of them drawn as a path: in the
// SVG the lines' runs stay the only path elements.
void drawMarker(QPainter& painter, QPointF at, int rank, const QColor& ink) {
  constexpr double r = kMarker;
  QPen pen(ink, 1.5);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::white);
  switch (rank < 0 ? 0 : rank % 7) {
    case 0: painter.drawEllipse(at, r, r); break;
    case 1: painter.drawRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r)); break;
    case 2:
      painter.save();
      painter.translate(at);
      painter.rotate(45);
      painter.drawRect(QRectF(-r * 0.9, -r * 0.9, 1.8 * r, 1.8 * r));
      painter.restore();
      break;
    case 3:
      painter.drawLine(at + QPointF(-r, -r), at + QPointF(r, r));
      painter.drawLine(at + QPointF(-r, r), at + QPointF(r, -r));
      break;
    case 4:
      painter.drawLine(at + QPointF(-r - 1, 0), at + QPointF(r + 1, 0));
      painter.drawLine(at + QPointF(0, -r - 1), at + QPointF(0, r + 1));
      break;
    case 5:
      painter.setBrush(ink);
      painter.drawEllipse(at, r, r);
      break;
    case 6:
      painter.setBrush(ink);
      painter.drawRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r));
      break;
  }
  painter.setBrush(Qt::NoBrush);
}

void paint(QPainter& painter, const Chart& chart, const Layout& layout, const Fonts& fonts) {
  const Plot& plot = layout.plot;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.fillRect(QRectF(0, 0, chart.width, chart.height), Qt::white);
  painter.setBrush(Qt::NoBrush);

  // Grid, at every tick. Hairlines sit on half pixels to stay sharp.
  auto crisp = [](double v) { return std::floor(v) + 0.5; };
  painter.setPen(QPen(kGrid, 1));
  for (double t : plot.x.ticks)
    painter.drawLine(QPointF(crisp(plot.px(t)), plot.top), QPointF(crisp(plot.px(t)), plot.bottom));
  for (double t : plot.y.ticks)
    painter.drawLine(QPointF(plot.left, crisp(plot.py(t))), QPointF(plot.right, crisp(plot.py(t))));

  // Marks.
  QPen markPen(kMarkInk, 1.5);
  markPen.setCapStyle(Qt::FlatCap);
  markPen.setDashPattern({6, 3});
  painter.setPen(markPen);
  for (const Mark& m : chart.marks)
    if (std::isfinite(m.y)) painter.drawLine(QPointF(plot.left, plot.py(m.y)), QPointF(plot.right, plot.py(m.y)));

  // Frame, ticks and their texts.
  painter.setPen(QPen(kInk, 1));
  painter.drawRect(QRectF(crisp(plot.left), crisp(plot.top), crisp(plot.right) - crisp(plot.left),
                          crisp(plot.bottom) - crisp(plot.top)));
  painter.setFont(fonts.tick);
  const double tickHeight = QFontMetricsF(fonts.tick).height();
  for (std::size_t i = 0; i < plot.x.ticks.size(); ++i) {
    const double x = crisp(plot.px(plot.x.ticks[i]));
    painter.drawLine(QPointF(x, crisp(plot.bottom)), QPointF(x, crisp(plot.bottom) + kTick));
    if (i % layout.xEvery != 0 || layout.xTexts[i].isEmpty()) continue;
    if (layout.xSlanted) {
      painter.save();
      painter.translate(x, layout.xTextTop + tickHeight * 0.35);
      painter.rotate(-45);
      painter.drawText(QRectF(-2000, -tickHeight / 2, 2000, tickHeight), Qt::AlignRight | Qt::AlignVCenter,
                       layout.xTexts[i]);
      painter.restore();
    } else {
      painter.drawText(QRectF(x - 500, layout.xTextTop, 1000, tickHeight), Qt::AlignHCenter | Qt::AlignTop,
                       layout.xTexts[i]);
    }
  }
  for (std::size_t i = 0; i < plot.y.ticks.size(); ++i) {
    const double y = crisp(plot.py(plot.y.ticks[i]));
    painter.drawLine(QPointF(crisp(plot.left) - kTick, y), QPointF(crisp(plot.left), y));
    if (i % layout.yEvery != 0) continue;
    painter.drawText(QRectF(0, y - tickHeight / 2, plot.left - kTick - 4, tickHeight),
                     Qt::AlignRight | Qt::AlignVCenter, layout.yTexts[i]);
  }

  // Titles.
  painter.setFont(fonts.axisTitle);
  const QFontMetricsF axisMetrics(fonts.axisTitle);
  if (!layout.xTitle.isNull())
    painter.drawText(layout.xTitle, Qt::AlignHCenter | Qt::AlignTop,
                     axisMetrics.elidedText(qs(chart.xTitle), Qt::ElideRight, layout.xTitle.width()));
  if (!layout.yTitle.isNull()) {
    painter.save();
    painter.translate(0, (plot.top + plot.bottom) / 2);
    painter.rotate(-90);
    // Turned upright, the rect's y runs rightwards from the chart's edge.
    painter.drawText(QRectF(layout.yTitle.left(), layout.yTitle.top(), layout.yTitle.width(), layout.yTitle.height()),
                     Qt::AlignHCenter | Qt::AlignTop,
                     axisMetrics.elidedText(qs(chart.yTitle), Qt::ElideRight, layout.yTitle.width()));
    painter.restore();
  }
  if (!layout.title.isNull()) {
    painter.setFont(fonts.title);
    painter.drawText(layout.title, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, qs(chart.title));
  }

  // The bands, under the lines: one polygon per unbroken run.
  painter.setPen(Qt::NoPen);
  painter.setBrush(kBandShade);
  for (const Band& band : chart.bands) {
    std::vector<std::vector<Range>> runs(1);
    for (const std::optional<Range>& r : band.ranges) {
      if (r && std::isfinite(r->x) && std::isfinite(r->low) && std::isfinite(r->high)) {
        runs.back().push_back(*r);
      } else if (!runs.back().empty()) {
        runs.emplace_back();
      }
    }
    for (const std::vector<Range>& run : runs) {
      if (run.empty()) continue;
      QPolygonF shape;
      // A range alone is as wide as a pixel column.
      const double half = run.size() == 1 ? 0.5 : 0;
      for (const Range& r : run) shape << QPointF(plot.px(r.x) - half, plot.py(r.high));
      for (auto r = run.rbegin(); r != run.rend(); ++r) shape << QPointF(plot.px(r->x) + half, plot.py(r->low) + 0.5);
      painter.drawPolygon(shape);
    }
  }
  painter.setBrush(Qt::NoBrush);

  // An axis that does not start at zero: a break mark at its foot.
  if (!chart.yFromZero && plot.y.min != 0) {
    painter.setPen(QPen(kInk, 1.25));
    const double x = crisp(plot.left), y = plot.bottom - 10;
    painter.fillRect(QRectF(x - 6, y - 3, 12, 6), Qt::white);
    painter.drawLine(QPointF(x - 6, y + 1), QPointF(x + 6, y - 3));
    painter.drawLine(QPointF(x - 6, y + 5), QPointF(x + 6, y + 1));
  }

  // The lines: one path per unbroken run, then the markers.
  const std::vector<int> ranks = ranksOf(chart);
  for (std::size_t i = 0; i < chart.lines.size(); ++i) {
    const Line& line = chart.lines[i];
    const QColor ink = line.light ? kMarkInk : kInk;
    for (const std::vector<Point>& run : runsOf(line)) {
      if (run.size() > 1) {
        QPainterPath path(QPointF(plot.px(run[0].x), plot.py(run[0].y)));
        for (std::size_t k = 1; k < run.size(); ++k) path.lineTo(plot.px(run[k].x), plot.py(run[k].y));
        painter.setPen(penOf(line, ranks[i]));
        painter.drawPath(path);
      }
      if (line.markers || run.size() == 1)
        for (const Point& p : run) drawMarker(painter, QPointF(plot.px(p.x), plot.py(p.y)), ranks[i], ink);
    }
  }

  // Labels on white, over the grid.
  painter.setFont(fonts.label);
  for (const Placed& label : layout.labels) {
    if (!label.leader.isNull()) {
      painter.setPen(QPen(kLightInk, 1));
      painter.drawLine(label.leader);
    }
    painter.fillRect(label.rect, Qt::white);
    painter.setPen(kInk);
    painter.drawText(label.rect, Qt::AlignCenter, label.text);
  }

  // Legend and notes.
  for (const Key& key : layout.legend) {
    if (key.line < 0) {
      painter.fillRect(QRectF(key.sample.x(), key.sample.y() - 5, kSample, 10), kBandShade);
      painter.setPen(kInk);
      painter.drawText(key.rect, Qt::AlignLeft | Qt::AlignVCenter, key.text);
      continue;
    }
    const Line& line = chart.lines[key.line];
    painter.setPen(penOf(line, ranks[key.line]));
    painter.drawLine(key.sample, key.sample + QPointF(kSample, 0));
    if (line.markers) drawMarker(painter, key.sample + QPointF(kSample / 2, 0), ranks[key.line], kInk);
    painter.setPen(kInk);
    painter.drawText(key.rect, Qt::AlignLeft | Qt::AlignVCenter, key.text);
  }
  painter.setFont(fonts.note);
  painter.setPen(kInk);
  for (const Placed& note : layout.notes) painter.drawText(note.rect, Qt::AlignLeft | Qt::AlignVCenter, note.text);
}

QString descriptionOf(const Chart& chart) {
  QStringList parts;
  if (!chart.title.empty()) parts << qs(chart.title);
  for (const std::string& n : chart.notes) parts << qs(n);
  return parts.join(QLatin1Char('\n'));
}

}  // namespace

std::optional<Format> formatOf(std::string_view path) {
  auto endsWith = [&](std::string_view ext) {
    return path.size() > ext.size() &&
           std::equal(ext.rbegin(), ext.rend(), path.rbegin(), [](char a, char b) {
             return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
           });
  };
  if (endsWith(".svg")) return Format::Svg;
  if (endsWith(".png")) return Format::Png;
  return std::nullopt;
}

Plot plotOf(const Chart& chart) {
  const Application application;
  return layOut(chart, Fonts(chart)).plot;
}

std::vector<PlacedText> textsOf(const Chart& chart) {
  const Application application;
  const Layout layout = layOut(chart, Fonts(chart));
  std::vector<PlacedText> texts;
  const auto add = [&texts](const QString& text, const QRectF& r) {
    texts.push_back({text.toStdString(), r.left(), r.top(), r.right(), r.bottom()});
  };
  if (!layout.title.isNull()) add(qs(chart.title), layout.title);
  for (const Placed& label : layout.labels) add(label.text, label.rect);
  for (const Placed& note : layout.notes) add(note.text, note.rect);
  return texts;
}

void draw(QPainter& painter, const Chart& chart) {
  const Application application;
  const Fonts fonts(chart);
  paint(painter, chart, layOut(chart, fonts), fonts);
}

std::string render(const Chart& chart, Format format) {
  const Application application;
  const Fonts fonts(chart);
  const Layout layout = layOut(chart, fonts);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (format == Format::Svg) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setResolution(96);
    svg.setSize(QSize(chart.width, chart.height));
    svg.setViewBox(QRect(0, 0, chart.width, chart.height));
    // QSvgGenerator writes the title and description into the XML as they
    // are: a dyno message's "&" would leave the file unreadable.
    svg.setTitle(qs(chart.title).toHtmlEscaped());
    svg.setDescription(descriptionOf(chart).toHtmlEscaped());
    QPainter painter(&svg);
    paint(painter, chart, layout, fonts);
  } else {
    QImage image(chart.width, chart.height, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);  // 96 dpi
    image.setDotsPerMeterY(3780);
    {
      QPainter painter(&image);
      paint(painter, chart, layout, fonts);
    }
    image.save(&buffer, "PNG");
  }
  return bytes.toStdString();
}

void write(const Chart& chart, const std::string& path, Format format) {
  const std::string bytes = render(chart, format);
  QSaveFile file(QFile::decodeName(path.c_str()));
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
      !file.commit())
    throw std::runtime_error("cannot write " + path + ": " + file.errorString().toStdString());
}

}  // namespace milvane::chart
