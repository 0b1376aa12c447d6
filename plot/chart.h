#pragma once
// Line charts from plain data into an SVG or PNG file, drawn to print well
// in black and white: black lines told apart by their dash pattern, marker
// shape and a label at their end, grey bands for dense series, a light grey
// grid, round ticks, axes that start at zero unless told to fit the data.
//
// Text needs Qt's font database and so a QGuiApplication: the program makes
// one before it draws (a program without a display on Qt's offscreen
// platform, as milvane3-calc does). Without one, or with a QCoreApplication
// only, every call here that draws or lays out a chart throws
// std::logic_error. Call from the program's main thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

namespace milvane::plot {

struct Point {
  double x;
  double y;
};

enum class Dash { Solid, Dashed, Dotted, DashDot, DashDotDot, LongDash, LongDashDot, ShortDash };
inline constexpr int kDashes = 8;

struct Line {
  // Drawn at the line's last point and in the legend; an empty label
  // leaves the line out of both.
  std::string label;
  // In order; nothing (or a coordinate that is not finite) is a gap: each
  // unbroken run of two or more points is drawn as one path, a point alone
  // between gaps as its marker.
  std::vector<std::optional<Point>> points;
  // Nothing: the next pattern in Dash's order among the lines that have a
  // label, so the first labelled line is solid, the second dashed, ...;
  // past the last pattern they start again with a thinner pen.
  std::optional<Dash> dash;
  // A marker at each point, its shape (open circle, square, diamond, x, +,
  // then filled circle and square) also by the line's place among the
  // labelled lines.
  bool markers = false;
  // Thinner and dark grey, for a guide rather than a series (the drop at a
  // shift). A guide's label stays beside its end, and is left out when it
  // finds no place there clear of the other labels.
  bool light = false;
};

// A shaded band from the low to the high value at each x, drawn under the
// lines: a series too dense to draw point by point. Nothing is a gap.
struct Range {
  double x;
  double low;
  double high;
};
struct Band {
  std::string label;  // in the legend, with a sample of the shade
  std::vector<std::optional<Range>> ranges;
};

// A horizontal reference line across the plot ("Shift 6500 rpm"), labelled
// above it at the right or left end, or below where those are taken; a mark
// at the top of the y axis is labelled above the plot.
struct Mark {
  double y;
  std::string label;
};

struct Chart {
  std::string title;   // wrapped onto more lines when it is wider than the chart
  std::string xTitle;  // with the unit: "Road speed (mph)"
  std::string yTitle;
  // A categorical x axis: point i of a line at x = i carries label i, kept
  // as text; the labels slant, or only every so many show, when they are
  // crowded. Empty: a numeric x axis from 0 (lower for data below 0).
  // The y axis is always numeric, with round ticks.
  std::vector<std::string> xLabels;
  std::vector<Line> lines;
  std::vector<Band> bands;
  std::vector<Mark> marks;
  // False: the y axis fits the data with round ticks instead of starting
  // at zero, and a break mark at its foot says so.
  bool yFromZero = true;
  // The top of the y axis, such as a redline (give that as a mark too);
  // ignored when a point or mark lies higher. Nothing: the round tick at or
  // above the highest point or mark.
  std::optional<double> yMax;
  // Listed under the chart, one a line, in columns when they are many; those
  // that do not fit (they take at most a third of the height, and leave the
  // plot nearly half) are counted in a last line "... and N more". All of
  // them are also in the SVG's description.
  std::vector<std::string> notes;
  bool legend = true;  // a key under the plot for the labelled lines
  // Pixels, within the sizes below; outside them render(), write() and
  // plotOf() throw std::invalid_argument.
  int width = 960;
  int height = 600;
};

// The sizes a chart may have, in pixels.
inline constexpr int kSmallestWidth = 320;
inline constexpr int kSmallestHeight = 240;
inline constexpr int kLargestSide = 10000;
constexpr bool sizeAllowed(int width, int height) {
  return width >= kSmallestWidth && height >= kSmallestHeight && width <= kLargestSide && height <= kLargestSide;
}

enum class Format { Svg, Png };

// By the path's extension, .svg or .png in any case; nothing otherwise.
std::optional<Format> formatOf(std::string_view path);

// The chart as the bytes of an SVG or PNG file. The PNG is width x height
// pixels; the SVG has the same viewBox, the title as its title and the
// title and notes as its description. In the SVG the only path elements are
// the lines' unbroken runs, in the order of the lines and their points.
std::string render(const Chart& chart, Format format);

// render() into the file at path, replacing it whole or not at all
// (writeWhole, plot/whole_file.h): WriteError when it cannot be written.
void write(const Chart& chart, const std::string& path, Format format);

// Draws the chart as render() does, into the painter's coordinates from
// (0, 0) to (width, height): for a window that shows it, at its own size
// and device pixel ratio.
void draw(QPainter& painter, const Chart& chart);

// Where render() puts the axes, for callers and tests that need to find a
// data point on the picture.
struct Axis {
  double min = 0;
  double max = 1;
  // Multiples of a step of 1, 2, 2.5 or 5 times a power of ten; on a
  // categorical axis the categories 0 to n - 1 (the axis runs -0.5 to n - 0.5).
  std::vector<double> ticks;
};
struct Plot {
  double left = 0, top = 0, right = 0, bottom = 0;  // the plot's frame, in pixels from the top left
  Axis x;
  Axis y;
  double px(double x) const { return left + (x - this->x.min) / (this->x.max - this->x.min) * (right - left); }
  double py(double y) const { return bottom - (y - this->y.min) / (this->y.max - this->y.min) * (bottom - top); }
};
Plot plotOf(const Chart& chart);

// Where render() puts the title, the labels of the lines and marks and the
// notes, for tests that check that each stays in the picture.
struct PlacedText {
  std::string text;
  double left, top, right, bottom;
};
std::vector<PlacedText> textsOf(const Chart& chart);

}  // namespace milvane::plot
