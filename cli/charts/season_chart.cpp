/*
 * Collects, for each batch row given to add, one label and three optional horsepower values, then
 * turns them into a chart of three marker lines in chart. The four vectors grow together, one
 * entry per row, so index i in each belongs to the same run and becomes x position i on the chart.
 */
#include "cli/charts/season_chart.h"

#include <cstddef>

#include "forms/texts/dyno.h"

namespace milvane::cli {

void SeasonChart::add(const BatchRow& row) {
  std::string label = "row " + std::to_string(row.number);
  // The label cell is used only when this row reaches it and it is not empty; a short row or a
  // blank cell falls back to "row N".
  if (labelCell_ && *labelCell_ < row.cells.size() && !row.cells[*labelCell_].empty()) label = row.cells[*labelCell_];
  // The results are whole-number texts, which read back exactly.
  const auto value = [&](const forms::Box& box) -> std::optional<double> {
    const std::string* text = row.outcome.textOf(box);
    // A row with a message gives no value to any line, even where a result text exists, so every
    // line has a gap at that run.
    if (!row.message.empty() || text == nullptr) return std::nullopt;
    return calc::readDouble(*text, locale_);
  };
  labels_.push_back(label);
  etHp_.push_back(value(forms::dyno::kEtHp));
  mphHp_.push_back(value(forms::dyno::kMphHp));
  averageHp_.push_back(value(forms::dyno::kAverageHp));
  if (!row.message.empty())
    notes_.push_back("Row " + std::to_string(row.number) + " (" + label + "): " + std::string(row.message));
}

chart::Chart SeasonChart::chart(const std::string& title, const std::string& labelTitle) const {
  namespace dyno = forms::dyno;
  chart::Chart c;
  c.title = title;
  c.xTitle = labelTitle;
  c.yTitle = "Horsepower (" + std::string(dyno::kAverageHp.unit) + ")";
  c.xLabels = labels_;
  c.notes = notes_;
  const auto series = [](const forms::Box& box, const std::vector<std::optional<double>>& values) {
    chart::Line line;
    line.label = forms::captionOnOneLine(box);
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (values[i]) {
        line.points.push_back(chart::Point{static_cast<double>(i), *values[i]});
      } else {
        line.points.push_back(std::nullopt);
      }
    }
    line.markers = true;
    return line;
  };
  c.lines.push_back(series(dyno::kEtHp, etHp_));
  c.lines.push_back(series(dyno::kMphHp, mphHp_));
  c.lines.push_back(series(dyno::kAverageHp, averageHp_));
  return c;
}

}  // namespace milvane::cli
