#pragma once
// Inside the chart library, not for other layers: where each part of a chart
// goes, worked out in named steps before anything is drawn, and what the
// drawing shares with them (sizes, fonts, the data's unbroken runs). Needs Qt
// GUI and, for the fonts, a QGuiApplication.

#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "plot/chart.h"

namespace milvane::plot {

// ---- Sizes in pixels ----

inline constexpr double kPad = 12;           // around the whole chart
inline constexpr double kTick = 5;           // tick marks, outside the plot
inline constexpr double kXTickGap = 3;       // from an x tick mark down to its text
inline constexpr double kYTickGap = 4;       // from a y tick's text to its mark
inline constexpr double kXTitleGap = 4;      // from the x tick texts down to the x title
// A slanted x tick text turns about its tick, this many of its heights under
// the top of the texts.
inline constexpr double kSlantDrop = 0.35;
inline constexpr double kSample = 40;        // a legend's line sample
inline constexpr double kSampleGap = 6;      // from a legend's sample to its text
inline constexpr double kMarker = 4;         // a marker's half width
inline constexpr double kMarginGap = 10;     // from the plot's right edge to a label in the margin
inline constexpr double kGap = kMarker + 5;  // from a point to a label beside it
inline constexpr double kSlantGap = kMarker + 3;  // ... and to one off its corner

// ---- Fonts ----

struct Face {
  explicit Face(const QFont& font) : font(font), metrics(font) {}
  QFont font;
  QFontMetricsF metrics;
};

// The title's size falls with the chart's width, so that a long one wraps
// onto few lines; a small chart has smaller texts throughout.
struct Fonts {
  explicit Fonts(const Chart& chart);
  bool small;
  Face title;
  Face axisTitle;
  Face tick;
  Face label;
  Face note;
};

inline QString qs(const std::string& text) { return QString::fromStdString(text); }

// ---- Data ----

// A point or range with a coordinate that is not finite is a gap, as is
// nothing.
bool present(const std::optional<Point>& p);
bool present(const std::optional<Range>& r);

// The unbroken runs between the gaps, in order, none of them empty.
template <typename T>
std::vector<std::vector<T>> runsOf(const std::vector<std::optional<T>>& items) {
  std::vector<std::vector<T>> runs(1);
  for (const std::optional<T>& item : items) {
    if (present(item)) {
      runs.back().push_back(*item);
    } else if (!runs.back().empty()) {
      runs.emplace_back();
    }
  }
  if (runs.back().empty()) runs.pop_back();
  return runs;
}

// The line's place among the labelled lines, which picks its default dash
// and its marker; -1 for a line without a label.
std::vector<int> ranksOf(const Chart& chart);

// ---- Layout ----

struct Placed {
  QRectF rect;
  QString text;
  QLineF leader;  // from a line's end to its label in the margin; null when beside it
};

// A key of the legend: a line's (line is its index) or a band's (line is
// -1 - the band's index).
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
  double xTextHeight = 0;  // down from xTextTop, slanted texts included
  double overTop = 0;      // room above the plot for the label of a mark at its top
  std::vector<Placed> labels;  // at the lines' ends and on the marks
  std::vector<Key> legend;
  std::vector<Placed> notes;
};

// Where everything goes; throws std::invalid_argument for a size outside
// the allowed ones.
Layout layOut(const Chart& chart, const Fonts& fonts);

// However crowded, every label stays in the picture of width x height: one
// that reaches past an edge is moved back inside, one wider than the picture
// is cut to its width at its left edge, and a leader follows its label.
// The labels are never taller than the smallest picture.
void keepInPicture(std::vector<Placed>& labels, double width, double height);

}  // namespace milvane::plot
