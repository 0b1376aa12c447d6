#pragma once
// A season's horsepower estimates run by run: ET HP, MPH HP and average
// HP in the order of the log's rows, each row labelled by a column of the
// log (kept as text) or by its row number. A row with a message leaves a
// gap in the lines and is listed under the chart, never dropped silently.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/number.h"
#include "chart/chart.h"
#include "cli/batch.h"

namespace milvane::cli {

class SeasonChart {
 public:
  // label: the cell of the log that labels each run; nothing for the row number.
  SeasonChart(std::optional<std::size_t> labelCell, calc::NumberLocale locale)
      : labelCell_(labelCell), locale_(std::move(locale)) {}

  // Each row of the dyno's batch, in order.
  void add(const BatchRow& row);

  chart::Chart chart(const std::string& title, const std::string& labelTitle) const;

 private:
  std::optional<std::size_t> labelCell_;
  calc::NumberLocale locale_;
  std::vector<std::string> labels_;
  std::vector<std::optional<double>> etHp_, mphHp_, averageHp_;
  std::vector<std::string> notes_;
};

}  // namespace milvane::cli
