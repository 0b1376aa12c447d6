#include "plot/layout.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace milvane::plot {
namespace {

QFont fontOf(int pixels, bool bold = false) {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

}  // namespace

Fonts::Fonts(const Chart& chart)
    : small(chart.width < 480 || chart.height < 360),
      title(fontOf(std::clamp(chart.width / 53, 12, 18), true)),
      axisTitle(fontOf(small ? 12 : 14)),
      tick(fontOf(small ? 10 : 12)),
      label(fontOf(small ? 10 : 13)),
      note(fontOf(small ? 10 : 12)) {}

bool present(const std::optional<Point>& p) { return p && std::isfinite(p->x) && std::isfinite(p->y); }

bool present(const std::optional<Range>& r) {
  return r && std::isfinite(r->x) && std::isfinite(r->low) && std::isfinite(r->high);
}

std::vector<int> ranksOf(const Chart& chart) {
  std::vector<int> ranks;
  int next = 0;
  for (const Line& line : chart.lines) ranks.push_back(line.label.empty() ? -1 : next++);
  return ranks;
}

namespace {

// Where a line's label goes: its last point; nothing for a line without a
// label or without a point.
std::optional<Point> labelledEndOf(const Line& line) {
  if (line.label.empty()) return std::nullopt;
  for (auto p = line.points.rbegin(); p != line.points.rend(); ++p)
    if (present(*p)) return **p;
  return std::nullopt;
}

// A label's box: its text with a little room either side, one line high.
double labelWidthOf(const Fonts& fonts, const QString& text) { return fonts.label.metrics.horizontalAdvance(text) + 6; }
double labelHeightOf(const Fonts& fonts) { return fonts.label.metrics.height() + 2; }
double keyHeightOf(const Fonts& fonts) { return fonts.label.metrics.height() + 4; }

std::array<QLineF, 4> edgesOf(const QRectF& r) {
  return {QLineF(r.topLeft(), r.topRight()), QLineF(r.topRight(), r.bottomRight()),
          QLineF(r.bottomRight(), r.bottomLeft()), QLineF(r.bottomLeft(), r.topLeft())};
}

void checkSize(const Chart& chart) {
  if (!sizeAllowed(chart.width, chart.height))
    throw std::invalid_argument("a chart is " + std::to_string(kSmallestWidth) + " x " +
                                std::to_string(kSmallestHeight) + " to " + std::to_string(kLargestSide) + " x " +
                                std::to_string(kLargestSide) + " pixels, not " +
                                std::to_string(chart.width) + " x " + std::to_string(chart.height));
}

// ---- Axes and ticks ----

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

// What the data spans: the points, the bands' ranges and the marks. The x
// axis takes in 0; the y axis only when it starts at zero (roundAxis).
struct Extent {
  double xLo = 0, xHi = 0;
  double yLo = std::numeric_limits<double>::infinity(), yHi = -std::numeric_limits<double>::infinity();
};

Extent extentOf(const Chart& chart) {
  Extent e;
  const auto takeIn = [&e](double x, double low, double high) {
    e.xLo = std::min(e.xLo, x);
    e.xHi = std::max(e.xHi, x);
    e.yLo = std::min(e.yLo, low);
    e.yHi = std::max(e.yHi, high);
  };
  for (const Line& line : chart.lines)
    for (const std::optional<Point>& p : line.points)
      if (present(p)) takeIn(p->x, p->y, p->y);
  for (const Band& band : chart.bands)
    for (const std::optional<Range>& r : band.ranges)
      if (present(r)) takeIn(r->x, r->low, r->high);
  for (const Mark& m : chart.marks)
    if (std::isfinite(m.y)) {
      e.yLo = std::min(e.yLo, m.y);
      e.yHi = std::max(e.yHi, m.y);
    }
  if (e.yLo > e.yHi) e.yLo = e.yHi = 0;
  return e;
}

// The axes from the data alone, and their tick texts: categories as given,
// numbers with as many decimals as the step needs.
void setAxes(const Chart& chart, Layout& out) {
  const Extent e = extentOf(chart);
  Plot& plot = out.plot;
  if (!chart.xLabels.empty()) {
    const long n = std::max<long>(static_cast<long>(chart.xLabels.size()), std::lround(std::ceil(e.xHi)) + 1);
    plot.x.min = -0.5;
    plot.x.max = n - 0.5;
    for (long i = 0; i < n; ++i) plot.x.ticks.push_back(i);
    for (long i = 0; i < n; ++i)
      out.xTexts.push_back(i < static_cast<long>(chart.xLabels.size()) ? qs(chart.xLabels[i]) : QString());
  } else {
    plot.x = roundAxis(e.xLo, e.xHi, std::nullopt);
    out.xTexts = tickTexts(plot.x);
  }
  plot.y = roundAxis(e.yLo, e.yHi, chart.yMax, chart.yFromZero);
  out.yTexts = tickTexts(plot.y);
}

// ---- The plot's top and sides ----

// Top: the title, wrapped to the chart's width. A mark at the top of the axis
// (a redline) is labelled above the plot, leaving the room under it to the
// marks and lines below.
void placeTitle(const Chart& chart, const Fonts& fonts, Layout& out) {
  Plot& plot = out.plot;
  plot.top = kPad + fonts.tick.metrics.height() / 2;
  if (!chart.title.empty()) {
    const QRectF room(kPad, kPad, chart.width - 2 * kPad, chart.height);
    const QRectF used =
        fonts.title.metrics.boundingRect(room, Qt::AlignHCenter | Qt::TextWordWrap, qs(chart.title));
    out.title = QRectF(kPad, kPad, room.width(), used.height());
    plot.top = out.title.bottom() + 12;
  }
  bool markOnTop = false;
  for (const Mark& m : chart.marks) markOnTop = markOnTop || (!m.label.empty() && m.y >= plot.y.max);
  out.overTop = markOnTop ? labelHeightOf(fonts) + 4 : 0;
  plot.top = std::max(plot.top, (chart.title.empty() ? kPad : out.title.bottom() + 4) + out.overTop);
}

// Left: the y axis's title and tick texts.
void placeLeft(const Chart& chart, const Fonts& fonts, Layout& out) {
  double yTextWidth = 0;
  for (const QString& t : out.yTexts) yTextWidth = std::max(yTextWidth, fonts.tick.metrics.horizontalAdvance(t));
  const double yTitleWidth = chart.yTitle.empty() ? 0 : fonts.axisTitle.metrics.height() + 8;
  out.plot.left = kPad + yTitleWidth + yTextWidth + kYTickGap + kTick;
}

// The labels at the lines' ends: a series' cut short past a quarter of the
// width, a guide's whole.
std::vector<QString> endTextsOf(const Chart& chart, const Fonts& fonts) {
  std::vector<QString> texts;
  for (const Line& line : chart.lines)
    texts.push_back(line.light ? qs(line.label)
                               : fonts.label.metrics.elidedText(qs(line.label), Qt::ElideRight, chart.width / 4.0));
  return texts;
}

// Right: room for the labels at the series' ends, and for half the last x
// tick's text.
void placeRight(const Chart& chart, const Fonts& fonts, const std::vector<QString>& endTexts, Layout& out) {
  double endWidth = 0;
  for (std::size_t i = 0; i < chart.lines.size(); ++i) {
    const Line& line = chart.lines[i];
    if (!line.light && labelledEndOf(line))
      endWidth = std::max(endWidth, labelWidthOf(fonts, endTexts[i]) + kMarginGap);
  }
  const double halfLast =
      chart.xLabels.empty() ? fonts.tick.metrics.horizontalAdvance(out.xTexts.back()) / 2 : 0;
  out.plot.right = chart.width - kPad - std::max(endWidth, halfLast);
}

// The x tick texts: level when they fit, else slanted, and only every so
// many when even that is too crowded. Slanted, the first text reaches left
// of its tick, and the plot moves right to make room for it.
void fitXTickTexts(const Chart& chart, const Fonts& fonts, Layout& out) {
  Plot& plot = out.plot;
  const QFontMetricsF& metrics = fonts.tick.metrics;
  const double tickHeight = metrics.height();
  double xTextWidth = 0;
  for (const QString& t : out.xTexts) xTextWidth = std::max(xTextWidth, metrics.horizontalAdvance(t));
  out.xTextHeight = tickHeight;
  const double spacing = std::max(1.0, (plot.right - plot.left) / (plot.x.max - plot.x.min) *
                                            (plot.x.ticks.size() > 1 ? plot.x.ticks[1] - plot.x.ticks[0] : 1));
  const double levelWidth = xTextWidth + 8;  // a level text with room either side
  if (!chart.xLabels.empty() && levelWidth > spacing) {
    constexpr double kSlant = 0.70710678;  // the cosine of the texts' 45 degrees
    out.xSlanted = true;
    out.xEvery = static_cast<int>(std::ceil((tickHeight / kSlant + 2) / spacing));
    out.xTextHeight = (xTextWidth + tickHeight / 2) * kSlant + tickHeight * kSlantDrop + 2;
    const double firstWidth = metrics.horizontalAdvance(out.xTexts.front());
    const double reach = (firstWidth + tickHeight / 2) * kSlant - spacing / 2;
    plot.left = std::max(plot.left, kPad + reach);
  } else {
    out.xEvery = static_cast<int>(std::ceil(levelWidth / spacing));
  }
}

// ---- Under the plot: legend, notes ----

// The legend's keys, lines first and then bands, in rows from the plot's
// left as wide as the chart allows; each row's height is set once the plot's
// foot is known.
std::vector<std::vector<Key>> legendRows(const Chart& chart, const Fonts& fonts, double left) {
  std::vector<std::vector<Key>> rows;
  if (!chart.legend) return rows;
  const double right = chart.width - kPad;
  double x = left;
  const auto addKey = [&](int index, const std::string& label) {
    const QString text =
        fonts.label.metrics.elidedText(qs(label), Qt::ElideRight, right - left - kSample - 8);
    const double textWidth = fonts.label.metrics.horizontalAdvance(text) + 2;
    const double entry = kSample + kSampleGap + textWidth;
    if (rows.empty() || (x > left && x + entry > right)) {
      rows.emplace_back();
      x = left;
    }
    rows.back().push_back({index, QPointF(x, 0), QRectF(x + kSample + kSampleGap, 0, textWidth, keyHeightOf(fonts)), text});
    x += entry + 24;
  };
  const std::vector<int> ranks = ranksOf(chart);
  for (std::size_t i = 0; i < chart.lines.size(); ++i) {
    if (ranks[i] >= 0) addKey(static_cast<int>(i), chart.lines[i].label);
  }
  for (std::size_t b = 0; b < chart.bands.size(); ++b) {
    if (!chart.bands[b].label.empty()) addKey(-1 - static_cast<int>(b), chart.bands[b].label);
  }
  return rows;
}

double legendHeightOf(const Fonts& fonts, const std::vector<std::vector<Key>>& rows) {
  return rows.empty() ? 0 : rows.size() * keyHeightOf(fonts) + 6;
}

double xTitleHeightOf(const Chart& chart, const Fonts& fonts) {
  return chart.xTitle.empty() ? 0 : fonts.axisTitle.metrics.height() + 6;
}

// The notes, listed up from the chart's foot, in columns when they are many.
// They get what is left when the plot keeps nearly half the height, and at
// most a third of it; those that do not fit are counted in a last line.
// Gives the foot of the room left above them, for what goes under the plot.
double placeNotes(const Chart& chart, const Fonts& fonts, double underPlot, Layout& out) {
  const double height = chart.height;
  const double bottom = height - kPad;
  if (chart.notes.empty()) return bottom;
  const QFontMetricsF& metrics = fonts.note.metrics;
  const double lineHeight = metrics.height() + 2;
  const double room = chart.width - 2 * kPad;
  constexpr double kColumnGap = 28;
  double noteWidth = 0;
  for (const std::string& n : chart.notes) noteWidth = std::max(noteWidth, metrics.horizontalAdvance(qs(n)));
  noteWidth = std::min(noteWidth, room);
  const long columns = std::max(1L, static_cast<long>((room + kColumnGap) / (noteWidth + kColumnGap)));
  const double notesRoom =
      std::min(height / 3, bottom - 8 - underPlot - std::max(80.0, 0.45 * height) - out.plot.top);
  const long rowsFit = std::max(1L, static_cast<long>(notesRoom / lineHeight));
  const long capacity = columns * rowsFit;
  std::vector<QString> texts;
  const long count = static_cast<long>(chart.notes.size());
  const long shown = count <= capacity ? count : capacity - 1;
  for (long i = 0; i < shown; ++i) texts.push_back(metrics.elidedText(qs(chart.notes[i]), Qt::ElideRight, noteWidth));
  if (shown < count) texts.push_back(QStringLiteral("... and %1 more").arg(count - shown));
  const long rows = (static_cast<long>(texts.size()) + columns - 1) / columns;
  const double top = bottom - rows * lineHeight;
  for (long i = 0; i < static_cast<long>(texts.size()); ++i) {
    const double x = kPad + (i / rows) * (noteWidth + kColumnGap);
    out.notes.push_back({QRectF(x, top + (i % rows) * lineHeight, noteWidth + 1, lineHeight), texts[i], {}});
  }
  return top - 8;
}

// The plot's foot, with what hangs under it down to foot: the x tick texts,
// the x title, the legend's rows.
void placeUnderPlot(const Chart& chart, const Fonts& fonts, const std::vector<std::vector<Key>>& keyRows,
                    double foot, double underPlot, Layout& out) {
  Plot& plot = out.plot;
  plot.bottom = std::max(foot - underPlot, plot.top + 40);
  out.xTextTop = plot.bottom + kTick + kXTickGap;
  const double xTitleTop = out.xTextTop + out.xTextHeight + kXTitleGap;
  if (!chart.xTitle.empty())
    out.xTitle = QRectF(plot.left, xTitleTop, plot.right - plot.left, fonts.axisTitle.metrics.height());
  const double legendTop = xTitleTop + xTitleHeightOf(chart, fonts) + 2;
  for (std::size_t r = 0; r < keyRows.size(); ++r)
    for (Key key : keyRows[r]) {
      key.rect.moveTop(legendTop + r * keyHeightOf(fonts));
      key.sample.setY(key.rect.center().y());
      out.legend.push_back(key);
    }
}

// The y tick texts, only every so many where the ticks are closer than a
// text's height, and the y title along the plot's height.
void fitYTickTexts(const Chart& chart, const Fonts& fonts, Layout& out) {
  const Plot& plot = out.plot;
  const double yStep = std::max(1.0, (plot.bottom - plot.top) / std::max<double>(1, plot.y.ticks.size() - 1));
  out.yEvery = static_cast<int>(std::ceil((fonts.tick.metrics.height() + 2) / yStep));
  if (!chart.yTitle.empty())
    out.yTitle = QRectF(-(plot.bottom - plot.top) / 2, kPad, plot.bottom - plot.top, fonts.axisTitle.metrics.height());
}

// ---- Labels of the lines and marks ----

bool crosses(const QRectF& r, const QLineF& s) {
  if (r.contains(s.p1()) || r.contains(s.p2())) return true;
  for (const QLineF& e : edgesOf(r))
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

// What a label keeps clear of: the lines' segments, their markers (as an x),
// the marks and the plot's frame.
std::vector<QLineF> obstaclesOf(const Chart& chart, const Plot& plot) {
  std::vector<QLineF> obstacles;
  for (const Line& line : chart.lines)
    for (const std::vector<Point>& run : runsOf(line.points)) {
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
  for (const QLineF& edge : edgesOf(QRectF(QPointF(plot.left, plot.top), QPointF(plot.right, plot.bottom))))
    obstacles.push_back(edge);
  return obstacles;
}

// The labels placed so far and what the next one keeps clear of.
struct Labels {
  std::vector<Placed>& placed;
  std::vector<QLineF> obstacles;

  // A label in the margin, tied to the line's end by a leader that later
  // labels keep clear of too.
  void addWithLeader(const QRectF& rect, QPointF end, const QString& text) {
    const QLineF leader(end + QPointF(kMarker + 1, 0), QPointF(rect.left() - 1, rect.center().y()));
    obstacles.push_back(leader);
    placed.push_back({rect, text, leader});
  }
};

// Series over categories mostly end together at the last one: their labels
// stack in the right margin in the order of their ends, each tied to its end
// by a leader. Gives the lines so labelled.
std::vector<std::size_t> stackEndLabels(const Chart& chart, const Fonts& fonts, const std::vector<QString>& endTexts,
                                        const Plot& plot, Labels& labels) {
  std::vector<std::size_t> stacked;
  if (chart.xLabels.empty()) return stacked;
  double lastX = -std::numeric_limits<double>::infinity();
  for (const Line& line : chart.lines)
    if (const std::optional<Point> end = labelledEndOf(line)) lastX = std::max(lastX, end->x);
  for (std::size_t i = 0; i < chart.lines.size(); ++i)
    if (const std::optional<Point> end = labelledEndOf(chart.lines[i]); end && end->x == lastX) stacked.push_back(i);
  auto endY = [&](std::size_t i) { return plot.py(labelledEndOf(chart.lines[i])->y); };
  std::stable_sort(stacked.begin(), stacked.end(), [&](std::size_t a, std::size_t b) { return endY(a) < endY(b); });
  // Each as near its end as the ones above and below it allow.
  const double h = labelHeightOf(fonts);
  std::vector<double> tops;
  for (std::size_t i : stacked)
    tops.push_back(std::max(tops.empty() ? plot.top : tops.back() + h + 1, endY(i) - h / 2));
  for (std::size_t k = tops.size(); k-- > 0;)
    tops[k] = std::min(tops[k], k + 1 < tops.size() ? tops[k + 1] - h - 1 : plot.bottom - h);
  for (std::size_t k = 0; k < stacked.size(); ++k) {
    const Line& line = chart.lines[stacked[k]];
    const QString& text = endTexts[stacked[k]];
    const QRectF rect(plot.right + kMarginGap, tops[k], labelWidthOf(fonts, text), h);
    labels.addWithLeader(rect, QPointF(plot.px(labelledEndOf(line)->x), endY(stacked[k])), text);
  }
  return stacked;
}

// Where a label of w x h may go beside a line's end at (x, y): right, off
// its upper and lower right corners, above, below, left, off its left
// corners.
std::vector<QRectF> besideCandidates(double x, double y, double w, double h) {
  return {{x + kGap, y - h / 2, w, h},
          {x + kSlantGap, y - kSlantGap - h, w, h},
          {x + kSlantGap, y + kSlantGap, w, h},
          {x - w / 2, y - kGap - h, w, h},
          {x - w / 2, y + kGap, w, h},
          {x - kGap - w, y - h / 2, w, h},
          {x - kSlantGap - w, y - kSlantGap - h, w, h},
          {x - kSlantGap - w, y + kSlantGap, w, h}};
}

// The labels at the other lines' ends, each beside its end where it clears
// what is there, failing that in the right margin with a leader, level with
// the end or moved up or down. A guide's label stays by it, over a line if
// need be, and is left out where it finds no place clear of the other labels
// rather than written over them.
void placeEndLabels(const Chart& chart, const Fonts& fonts, const std::vector<QString>& endTexts,
                    const std::vector<std::size_t>& stacked, const Plot& plot, Labels& labels) {
  const QRectF bounds(plot.left + 1, plot.top + 1, chart.width - kPad - plot.left - 1, plot.bottom - plot.top - 2);
  for (std::size_t i = 0; i < chart.lines.size(); ++i) {
    const Line& line = chart.lines[i];
    const std::optional<Point> end = labelledEndOf(line);
    if (!end || std::find(stacked.begin(), stacked.end(), i) != stacked.end()) continue;
    const QString& text = endTexts[i];
    const double w = labelWidthOf(fonts, text), h = labelHeightOf(fonts);
    const double x = plot.px(end->x), y = plot.py(end->y);
    std::vector<QRectF> candidates = besideCandidates(x, y, w, h);
    const std::size_t beside = candidates.size();
    if (!line.light) {
      const double margin = plot.right + kMarginGap;
      candidates.emplace_back(margin, y - h / 2, w, h);
      for (int k = 1; k <= 8; ++k)
        for (int sign : {-1, 1}) candidates.emplace_back(margin, y - h / 2 + sign * k * (h + 1), w, h);
    }
    double clashes = 0;
    const QRectF rect = place(candidates, bounds, labels.obstacles, labels.placed, &clashes);
    if (line.light && clashes >= 100) continue;
    if (std::find(candidates.begin() + beside, candidates.end(), rect) != candidates.end()) {
      labels.addWithLeader(rect, QPointF(x, y), text);
    } else {
      labels.placed.push_back({rect, text, {}});
    }
  }
}

// The marks' labels: above the mark at the plot's right or left end, or
// below, or failing those moved in along it; a mark at the top of the axis
// may use the room over the plot.
void placeMarkLabels(const Chart& chart, const Fonts& fonts, const Layout& layout, Labels& labels) {
  const Plot& plot = layout.plot;
  const QRectF bounds(plot.left + 1, plot.top + 1 - layout.overTop, plot.right - plot.left - 2,
                      plot.bottom - plot.top - 2 + layout.overTop);
  for (const Mark& m : chart.marks) {
    if (!std::isfinite(m.y) || m.label.empty()) continue;
    const QString text = fonts.label.metrics.elidedText(qs(m.label), Qt::ElideRight, plot.right - plot.left - 16);
    const double w = labelWidthOf(fonts, text), h = labelHeightOf(fonts);
    const double y = plot.py(m.y);
    const double leftmost = plot.left + 4, rightmost = plot.right - 4 - w;
    const double above = y - 3 - h, below = y + 3;
    std::vector<QRectF> candidates = {
        {rightmost, above, w, h}, {leftmost, above, w, h}, {rightmost, below, w, h}, {leftmost, below, w, h}};
    for (double top : {above, below})
      for (double x = rightmost - w / 2; x > leftmost; x -= w / 2) candidates.emplace_back(x, top, w, h);
    labels.placed.push_back({place(candidates, bounds, labels.obstacles, labels.placed), text, {}});
  }
}

}  // namespace

void keepInPicture(std::vector<Placed>& labels, double width, double height) {
  const QRectF picture(1, 1, width - 2, height - 2);
  for (Placed& label : labels) {
    QRectF r = label.rect;
    r.setWidth(std::min(r.width(), picture.width()));
    r.moveLeft(std::clamp(r.left(), picture.left(), picture.right() - r.width()));
    r.moveTop(std::clamp(r.top(), picture.top(), picture.bottom() - r.height()));
    if (!label.leader.isNull()) label.leader.setP2(QPointF(r.left() - 1, r.center().y()));
    label.rect = r;
  }
}

Layout layOut(const Chart& chart, const Fonts& fonts) {
  checkSize(chart);
  Layout out;
  setAxes(chart, out);
  placeTitle(chart, fonts, out);
  placeLeft(chart, fonts, out);
  const std::vector<QString> endTexts = endTextsOf(chart, fonts);
  placeRight(chart, fonts, endTexts, out);
  fitXTickTexts(chart, fonts, out);

  // The plot's foot: the notes are listed up from the chart's foot, and
  // over them hang the x tick texts, the x title and the legend.
  const std::vector<std::vector<Key>> keyRows = legendRows(chart, fonts, out.plot.left);
  const double underPlot = kTick + kXTickGap + out.xTextHeight + kXTitleGap + xTitleHeightOf(chart, fonts) +
                           legendHeightOf(fonts, keyRows);
  const double foot = placeNotes(chart, fonts, underPlot, out);
  placeUnderPlot(chart, fonts, keyRows, foot, underPlot, out);
  fitYTickTexts(chart, fonts, out);

  Labels labels{out.labels, obstaclesOf(chart, out.plot)};
  const std::vector<std::size_t> stacked = stackEndLabels(chart, fonts, endTexts, out.plot, labels);
  placeEndLabels(chart, fonts, endTexts, stacked, out.plot, labels);
  placeMarkLabels(chart, fonts, out, labels);
  keepInPicture(out.labels, chart.width, chart.height);
  return out;
}

}  // namespace milvane::plot
