#pragma once
// A season's horsepower estimates run by run: ET HP, MPH HP and average
// HP in the order of the log's runs.
//
// Up to a few dozen runs every run is marked and labelled by a column of
// the log (kept as text) or by its run number; a run with a message leaves
// a gap in the lines and is listed under the chart. Past that the x axis is
// the run number with round ticks, and a log of any length is kept in a
// fixed number of bins: each holds the low, the high and the sum of every
// series over the same number of runs, and when the bins are full each
// pair is folded into one of twice the width. While a bin holds one run the
// series are lines; once bins are wider, the average is a band of its low
// and high in each bin under the means of the three. The runs with a
// message are counted under the chart and the first few listed. Memory
// stays the same however long the log.

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "plot/chart.h"
#include "tools/tool.h"

namespace milvane::charts {

class SeasonChart {
 public:
  // Up to this many runs, each is marked and labelled.
  static constexpr std::size_t kEveryRun = 40;
  // The most bins kept: about a pixel column each on a wide chart.
  static constexpr std::size_t kBins = 1024;
  // The rows with a message listed under a long season's chart.
  static constexpr std::size_t kListed = 5;

  // A run as the chart takes it: its row and label, its results and message.
  struct Run {
    std::size_t number;        // the log's row: the first after the header is 1
    std::string_view label;    // the text of the cell that labels the runs; empty: "run N"
    const tools::Outcome& outcome;
    std::string_view message;  // empty when the run has none
  };
  // Any run added, by its place among them (0 the first).
  using Runs = std::function<Run(std::size_t place)>;

  // Each run of the log in order, computed by the dyno.
  void add(const Run& run);
  // A run added before and read anew in place (its results, its message or
  // its label), as the logbook edits one: the bin it shares is made again
  // from the runs in it, and the list of messages from the first runs.
  // Every run keeps its place and row.
  void change(std::size_t place, const Runs& runs);
  // The runs added.
  std::size_t runs() const { return runs_; }

  // The chart of the runs added so far. logName names the log in the title
  // ("standard input", a path; empty for a log that has none yet);
  // labelName is the column that labels the runs, empty for the row number.
  plot::Chart chart(const std::string& logName, const std::string& labelName) const;

 private:
  // One series over the runs of a bin that have results.
  struct Stat {
    double low = 0, high = 0, sum = 0;
    std::size_t count = 0;
    void add(const Stat& other);
  };
  struct Bin {
    std::size_t row = 0;       // the log's row of its first run
    std::size_t runs = 0;      // with a message or not
    std::size_t messages = 0;  // of them, those with a message
    std::array<Stat, 3> series;  // ET HP, MPH HP, average HP
    void take(const Run& run);
  };
  // The runs with a message listed under the chart.
  static constexpr std::size_t kNoted = std::max(kEveryRun, kListed);

  // The chart's lines: every run marked and labelled, or the bins' means
  // (and the average's low and high) along the run number.
  void everyRun(plot::Chart& c, const std::string& labelName) const;
  void binned(plot::Chart& c) const;
  // The first runs' notes made again from the runs.
  void noteAgain(const Runs& runs);

  std::size_t runs_ = 0;
  std::size_t width_ = 1;  // runs a bin holds
  std::vector<Bin> bins_;
  std::vector<std::string> labels_;  // of the first kEveryRun runs
  std::size_t withMessage_ = 0;
  std::vector<std::string> notes_;  // the first rows with a message
  std::vector<std::size_t> noted_;  // their places among the runs
};

}  // namespace milvane::charts
