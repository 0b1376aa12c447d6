/*
 * Paints a chart whose positions layOut has already worked out: the axes' ranges, the plot's
 * frame, the label, legend and note rectangles. paint draws the layers from back to front with one
 * QPainter. render points that painter at an in-memory SVG generator or PNG image, draw at a
 * caller's painter, and write stores render's bytes through writeWhole. Each public entry checks
 * first that a QGuiApplication exists and builds Fonts from the chart's size, so layout and
 * painting measure text with the same fonts. ranksOf numbers the labelled lines once per paint,
 * and the lines and the legend share those ranks so that both give a line the same dash and
 * marker.
 */
#include "plot/chart.h"

#include "plot/layout.h"
#include "plot/whole_file.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace milvane::plot {
namespace {

// ---- The application that the font database needs ----

void requireApplication() {
  // A null instance means there is no application. qobject_cast then tells a QGuiApplication apart
  // from a plain QCoreApplication.
  const QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr)
    throw std::logic_error("charts need a QGuiApplication, and the program has none");
  if (qobject_cast<const QGuiApplication*>(application) == nullptr)
    throw std::logic_error("charts need a QGuiApplication, and the program has a QCoreApplication");
}

// ---- Looks: black and greys ----

const QColor kInk(0, 0, 0);
// Greys for everything not drawn in black: the grid, marks and light lines, leaders, and band
// shading.
const QColor kGrid(0xdc, 0xdc, 0xdc);
const QColor kMarkInk(0x50, 0x50, 0x50);
const QColor kLightInk(0x80, 0x80, 0x80);
const QColor kBandShade(0xc8, 0xc8, 0xc8);

// ---- Drawing ----

QPen penOf(const Line& line, int rank) {
  // Only lines in the second or a later cycle of automatic patterns get the thinner pen. For
  // example, rank 9 with no dash of its own gives 9 % 8 = 1, Dashed, at width 1.25. An unlabelled
  // line has rank -1 and is drawn solid.
  const bool thinner = !line.dash && rank >= kDashes;
  QPen pen(line.light ? kMarkInk : kInk, line.light ? 1.5 : thinner ? 1.25 : 2.0);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::RoundJoin);
  const Dash dash = line.dash ? *line.dash : rank < 0 ? Dash::Solid : static_cast<Dash>(rank % kDashes);
  // In pen widths.
  switch (dash) {
    case Dash::Solid: break;
    // Qt scales these by the pen's width. At width 2, {5, 3} draws 10-pixel dashes with 6-pixel
    // gaps.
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
  // The shape cycles every seven ranks. Rank 8 gives 8 % 7 = 1, a square, and an unlabelled line's
  // rank -1 gets a circle.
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
      // A square turned 45 degrees, scaled by 0.9 so its corners reach about 1.27 r from the
      // centre.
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
  // Reset so that shapes drawn later are not filled white.
  painter.setBrush(Qt::NoBrush);
}

// Hairlines sit on half pixels to stay sharp.
double crisp(double v) { return std::floor(v) + 0.5; }

// A white picture, antialiased.
void paintBackground(QPainter& painter, const Chart& chart) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // The white fill also gives the SVG and the alpha-free RGB32 PNG an opaque background.
  painter.fillRect(QRectF(0, 0, chart.width, chart.height), Qt::white);
  painter.setBrush(Qt::NoBrush);
}

// The grid, at every tick.
void paintGrid(QPainter& painter, const Plot& plot) {
  painter.setPen(QPen(kGrid, 1));
  for (double t : plot.x.ticks)
    painter.drawLine(QPointF(crisp(plot.px(t)), plot.top), QPointF(crisp(plot.px(t)), plot.bottom));
  for (double t : plot.y.ticks)
    painter.drawLine(QPointF(plot.left, crisp(plot.py(t))), QPointF(plot.right, crisp(plot.py(t))));
}

// The marks, dashed across the plot.
void paintMarks(QPainter& painter, const Chart& chart, const Plot& plot) {
  QPen markPen(kMarkInk, 1.5);
  markPen.setCapStyle(Qt::FlatCap);
  markPen.setDashPattern({6, 3});
  painter.setPen(markPen);
  for (const Mark& m : chart.marks)
    if (std::isfinite(m.y)) painter.drawLine(QPointF(plot.left, plot.py(m.y)), QPointF(plot.right, plot.py(m.y)));
}

// An x tick's text under it, level or slanted up to the tick.
void paintXTickText(QPainter& painter, const Layout& layout, const Fonts& fonts, double x, const QString& text) {
  const double tickHeight = fonts.tick.metrics.height();
  if (layout.xSlanted) {
    painter.save();
    // Slanted text is rotated about a point just under its tick. The rectangle reaches 2000 pixels
    // to the left, so right-aligned text ends at that point.
    painter.translate(x, layout.xTextTop + tickHeight * kSlantDrop);
    painter.rotate(-45);
    painter.drawText(QRectF(-2000, -tickHeight / 2, 2000, tickHeight), Qt::AlignRight | Qt::AlignVCenter, text);
    painter.restore();
  } else {
    // A 1000-pixel-wide rectangle centred on the tick holds centred text of any usual width.
    painter.drawText(QRectF(x - 500, layout.xTextTop, 1000, tickHeight), Qt::AlignHCenter | Qt::AlignTop, text);
  }
}

// The frame, the ticks outside it and their texts.
void paintAxes(QPainter& painter, const Layout& layout, const Fonts& fonts) {
  const Plot& plot = layout.plot;
  painter.setPen(QPen(kInk, 1));
  painter.drawRect(QRectF(crisp(plot.left), crisp(plot.top), crisp(plot.right) - crisp(plot.left),
                          crisp(plot.bottom) - crisp(plot.top)));
  painter.setFont(fonts.tick.font);
  for (std::size_t i = 0; i < plot.x.ticks.size(); ++i) {
    const double x = crisp(plot.px(plot.x.ticks[i]));
    painter.drawLine(QPointF(x, crisp(plot.bottom)), QPointF(x, crisp(plot.bottom) + kTick));
    // Every tick gets its stroke, but only every xEvery-th tick gets text. With xEvery 3, ticks 0,
    // 3, 6 and so on are labelled; categories past the end of xLabels have empty text and stay
    // bare.
    if (i % layout.xEvery == 0 && !layout.xTexts[i].isEmpty()) paintXTickText(painter, layout, fonts, x, layout.xTexts[i]);
  }
  const double tickHeight = fonts.tick.metrics.height();
  for (std::size_t i = 0; i < plot.y.ticks.size(); ++i) {
    const double y = crisp(plot.py(plot.y.ticks[i]));
    painter.drawLine(QPointF(crisp(plot.left) - kTick, y), QPointF(crisp(plot.left), y));
    // The y texts are thinned the same way and right-aligned in a box that ends kTick plus
    // kYTickGap left of the frame.
    if (i % layout.yEvery != 0) continue;
    painter.drawText(QRectF(0, y - tickHeight / 2, plot.left - kTick - kYTickGap, tickHeight),
                     Qt::AlignRight | Qt::AlignVCenter, layout.yTexts[i]);
  }
}

// The axes' titles, cut short to the plot's width and height, the y title
// turned upright; the chart's title over all.
void paintTitles(QPainter& painter, const Chart& chart, const Layout& layout, const Fonts& fonts) {
  const Plot& plot = layout.plot;
  const QFontMetricsF& axisMetrics = fonts.axisTitle.metrics;
  painter.setFont(fonts.axisTitle.font);
  // A null rectangle means the layout left no room for this title.
  if (!layout.xTitle.isNull())
    painter.drawText(layout.xTitle, Qt::AlignHCenter | Qt::AlignTop,
                     axisMetrics.elidedText(qs(chart.xTitle), Qt::ElideRight, layout.xTitle.width()));
  if (!layout.yTitle.isNull()) {
    painter.save();
    // The layout centres yTitle's x range on 0, so after this turn the title is centred on the
    // plot's middle height.
    painter.translate(0, (plot.top + plot.bottom) / 2);
    painter.rotate(-90);
    // Turned upright, the rect's y runs rightwards from the chart's edge.
    painter.drawText(layout.yTitle, Qt::AlignHCenter | Qt::AlignTop,
                     axisMetrics.elidedText(qs(chart.yTitle), Qt::ElideRight, layout.yTitle.width()));
    painter.restore();
  }
  if (!layout.title.isNull()) {
    painter.setFont(fonts.title.font);
    // The rectangle's height comes from the wrapped size the layout measured, so the text wraps
    // into it.
    painter.drawText(layout.title, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, qs(chart.title));
  }
}

// The bands, under the lines: one polygon per unbroken run.
void paintBands(QPainter& painter, const Chart& chart, const Plot& plot) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(kBandShade);
  for (const Band& band : chart.bands)
    for (const std::vector<Range>& run : runsOf(band.ranges)) {
      QPolygonF shape;
      // A range alone is as wide as a pixel column.
      const double half = run.size() == 1 ? 0.5 : 0;
      for (const Range& r : run) shape << QPointF(plot.px(r.x) - half, plot.py(r.high));
      for (auto r = run.rbegin(); r != run.rend(); ++r) shape << QPointF(plot.px(r->x) + half, plot.py(r->low) + 0.5);
      // The polygon runs along the highs left to right, then back along the lows, which closes it
      // over the run.
      painter.drawPolygon(shape);
    }
  painter.setBrush(Qt::NoBrush);
}

// An axis that does not start at zero: a break mark at its foot.
void paintAxisBreak(QPainter& painter, const Chart& chart, const Plot& plot) {
  // No break when the axis is forced to start at zero or happens to start there.
  if (chart.yFromZero || plot.y.min == 0) return;
  painter.setPen(QPen(kInk, 1.25));
  const double x = crisp(plot.left), y = plot.bottom - 10;
  // The white patch blanks the frame under the two strokes, so they read as a cut in the axis.
  painter.fillRect(QRectF(x - 6, y - 3, 12, 6), Qt::white);
  painter.drawLine(QPointF(x - 6, y + 1), QPointF(x + 6, y - 3));
  painter.drawLine(QPointF(x - 6, y + 5), QPointF(x + 6, y + 1));
}

// The lines: one path per unbroken run, then the run's markers.
void paintLines(QPainter& painter, const Chart& chart, const Plot& plot, const std::vector<int>& ranks) {
  for (std::size_t i = 0; i < chart.lines.size(); ++i) {
    const Line& line = chart.lines[i];
    const QColor ink = line.light ? kMarkInk : kInk;
    for (const std::vector<Point>& run : runsOf(line.points)) {
      // A single-point run draws no path, but the marker condition below still shows it.
      if (run.size() > 1) {
        QPainterPath path(QPointF(plot.px(run[0].x), plot.py(run[0].y)));
        for (std::size_t k = 1; k < run.size(); ++k) path.lineTo(plot.px(run[k].x), plot.py(run[k].y));
        // ranks is indexed like chart.lines, so the same i gives the line's rank.
        painter.setPen(penOf(line, ranks[i]));
        painter.drawPath(path);
      }
      if (line.markers || run.size() == 1)
        for (const Point& p : run) drawMarker(painter, QPointF(plot.px(p.x), plot.py(p.y)), ranks[i], ink);
    }
  }
}

// The labels of the lines and marks on white, over the grid, with their
// leaders; in the painter's font.
void paintLabels(QPainter& painter, const Layout& layout) {
  for (const Placed& label : layout.labels) {
    // The leader is drawn before the white box, so the box covers the leader's end.
    if (!label.leader.isNull()) {
      painter.setPen(QPen(kLightInk, 1));
      painter.drawLine(label.leader);
    }
    painter.fillRect(label.rect, Qt::white);
    painter.setPen(kInk);
    painter.drawText(label.rect, Qt::AlignCenter, label.text);
  }
}

// The legend: each key's sample, a line's in its pen with its marker or a
// band's shade, then its text; in the painter's font.
void paintLegend(QPainter& painter, const Chart& chart, const Layout& layout, const std::vector<int>& ranks) {
  for (const Key& key : layout.legend) {
    // A negative index is a band: legendRows stores band b as -1 - b. Its sample is a
    // 10-pixel-high swatch centred on the key's row.
    if (key.line < 0) {
      painter.fillRect(QRectF(key.sample.x(), key.sample.y() - 5, kSample, 10), kBandShade);
    } else {
      const Line& line = chart.lines[key.line];
      painter.setPen(penOf(line, ranks[key.line]));
      painter.drawLine(key.sample, key.sample + QPointF(kSample, 0));
      // In the legend the marker is drawn in black even for a light line.
      if (line.markers) drawMarker(painter, key.sample + QPointF(kSample / 2, 0), ranks[key.line], kInk);
    }
    painter.setPen(kInk);
    painter.drawText(key.rect, Qt::AlignLeft | Qt::AlignVCenter, key.text);
  }
}

// Writes each note left-aligned in its rectangle, including a closing "... and N more" line when
// placeNotes added one.
void paintNotes(QPainter& painter, const Layout& layout, const Fonts& fonts) {
  painter.setFont(fonts.note.font);
  painter.setPen(kInk);
  for (const Placed& note : layout.notes) painter.drawText(note.rect, Qt::AlignLeft | Qt::AlignVCenter, note.text);
}

// The chart as laid out, from the back to the front.
void paint(QPainter& painter, const Chart& chart, const Layout& layout, const Fonts& fonts) {
  // The order decides what covers what. Bands lie over the grid and under the lines, and the
  // labels' white boxes go over the lines.
  paintBackground(painter, chart);
  paintGrid(painter, layout.plot);
  paintMarks(painter, chart, layout.plot);
  paintAxes(painter, layout, fonts);
  paintTitles(painter, chart, layout, fonts);
  paintBands(painter, chart, layout.plot);
  paintAxisBreak(painter, chart, layout.plot);
  // Computed once and passed to both the lines and the legend, so their patterns match.
  const std::vector<int> ranks = ranksOf(chart);
  paintLines(painter, chart, layout.plot, ranks);
  // One font serves both the labels and the legend, which set none of their own.
  painter.setFont(fonts.label.font);  // the labels' and the legend's
  paintLabels(painter, layout);
  paintLegend(painter, chart, layout, ranks);
  paintNotes(painter, layout, fonts);
}

// The title, if any, followed by every note, one per line. With neither, the result is an empty
// string.
QString descriptionOf(const Chart& chart) {
  QStringList parts;
  if (!chart.title.empty()) parts << qs(chart.title);
  for (const std::string& n : chart.notes) parts << qs(n);
  return parts.join(QLatin1Char('\n'));
}

}  // namespace

// The path must be longer than the extension, so ".svg" alone gives nothing. "Chart.SVG" gives
// Svg.
std::optional<Format> formatOf(std::string_view path) {
  auto endsWith = [&](std::string_view ext) {
    return path.size() > ext.size() &&
           std::equal(ext.rbegin(), ext.rend(), path.rbegin(), [](char a, char b) {
             // Only the path's ASCII capitals are lowered; the extensions given are already
             // lowercase.
             return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
           });
  };
  if (endsWith(".svg")) return Format::Svg;
  if (endsWith(".png")) return Format::Png;
  return std::nullopt;
}

// Runs the whole layout and keeps only the plot, so an out-of-range size throws
// std::invalid_argument here as in render.
Plot plotOf(const Chart& chart) {
  requireApplication();
  return layOut(chart, Fonts(chart)).plot;
}

// Gives the title, the line and mark labels, and the notes, in that order, in their final
// rectangles after keepInPicture. Axis titles, tick texts and legend keys are not included.
std::vector<PlacedText> textsOf(const Chart& chart) {
  requireApplication();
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
  requireApplication();
  const Fonts fonts(chart);
  // Draws straight into the painter's current coordinates, with no scaling to its device.
  paint(painter, chart, layOut(chart, fonts), fonts);
}

std::string render(const Chart& chart, Format format) {
  requireApplication();
  const Fonts fonts(chart);
  // Laid out once, before choosing the format, so SVG and PNG share one layout.
  const Layout layout = layOut(chart, fonts);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (format == Format::Svg) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setResolution(96);
    svg.setSize(QSize(chart.width, chart.height));
    // At 96 dpi, with the size equal to the viewBox, one SVG unit is one pixel, matching the PNG.
    svg.setViewBox(QRect(0, 0, chart.width, chart.height));
    // QSvgGenerator writes the title and description into the XML as they
    // are: a dyno message's "&" would leave the file unreadable.
    svg.setTitle(qs(chart.title).toHtmlEscaped());
    svg.setDescription(descriptionOf(chart).toHtmlEscaped());
    // The painter finishes the SVG when it is destroyed at the end of this block, before the bytes
    // are read.
    QPainter painter(&svg);
    paint(painter, chart, layout, fonts);
  } else {
    QImage image(chart.width, chart.height, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);  // 96 dpi
    image.setDotsPerMeterY(3780);
    {
      // The inner scope ends the painter before save, so the picture is complete when it is
      // encoded.
      QPainter painter(&image);
      paint(painter, chart, layout, fonts);
    }
    image.save(&buffer, "PNG");
  }
  // A std::string holds the binary PNG, zero bytes included, unchanged.
  return bytes.toStdString();
}

// Nothing is written when render throws.
void write(const Chart& chart, const std::string& path, Format format) { writeWhole(path, render(chart, format)); }

}  // namespace milvane::plot
