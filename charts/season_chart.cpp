#include "charts/season_chart.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "tools/dyno.h"
#include "tools/quoted.h"

namespace milvane::charts {
namespace {

// 1,204: digits in groups of three, as a count under a chart reads best.
std::string grouped(std::size_t n) {
  std::string digits = std::to_string(n);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

}  // namespace

void SeasonChart::Stat::add(const Stat& other) {
  if (other.count == 0) return;
  low = count == 0 ? other.low : std::min(low, other.low);
  high = count == 0 ? other.high : std::max(high, other.high);
  sum += other.sum;
  count += other.count;
}

namespace {

// A run's label on the chart and in its note.
std::string labelOf(const SeasonChart::Run& run) {
  return run.label.empty() ? "run " + std::to_string(run.number) : tools::cut(run.label);
}

std::string noteOf(const SeasonChart::Run& run) {
  return "Run " + std::to_string(run.number) + " (" + labelOf(run) + "): " + std::string(run.message);
}

}  // namespace

void SeasonChart::Bin::take(const Run& run) {
  const auto value = [&](const tools::Box& box) -> Stat {
    const tools::Value* written = run.outcome.valueOf(box);
    if (!run.message.empty() || written == nullptr) return {};
    const double v = tools::asDouble(*written);
    return {v, v, v, 1};
  };
  ++runs;
  if (!run.message.empty()) ++messages;
  series[0].add(value(tools::dyno::kEtHp));
  series[1].add(value(tools::dyno::kMphHp));
  series[2].add(value(tools::dyno::kAverageHp));
}

void SeasonChart::add(const Run& run) {
  if (bins_.size() == kBins && bins_.back().runs == width_) {
    // Full: each pair of bins becomes one of twice the width.
    for (std::size_t i = 0; i < kBins / 2; ++i) {
      Bin merged = bins_[2 * i];
      merged.runs += bins_[2 * i + 1].runs;
      merged.messages += bins_[2 * i + 1].messages;
      for (std::size_t s = 0; s < merged.series.size(); ++s) merged.series[s].add(bins_[2 * i + 1].series[s]);
      bins_[i] = merged;
    }
    bins_.resize(kBins / 2);
    width_ *= 2;
  }
  if (bins_.empty() || bins_.back().runs == width_) bins_.push_back(Bin{run.number, 0, 0, {}});
  bins_.back().take(run);

  const std::size_t place = runs_++;
  if (labels_.size() < kEveryRun) labels_.push_back(labelOf(run));
  if (!run.message.empty()) {
    ++withMessage_;
    if (notes_.size() < kNoted) {
      notes_.push_back(noteOf(run));
      noted_.push_back(place);
    }
  }
}

void SeasonChart::change(std::size_t place, const Runs& runs) {
  if (place >= runs_) return;
  // Bins fill in order, each width_ runs from a multiple of width_.
  Bin& bin = bins_[place / width_];
  const std::size_t first = place / width_ * width_;
  const std::size_t messagesBefore = bin.messages;
  bin = Bin{runs(first).number, 0, 0, {}};
  for (std::size_t p = first; p < std::min(first + width_, runs_); ++p) bin.take(runs(p));
  withMessage_ = withMessage_ - messagesBefore + bin.messages;

  if (place < labels_.size()) labels_[place] = labelOf(runs(place));
  // The notes list the first runs with a message: this one may join them,
  // leave them or say another message.
  if (notes_.size() < kNoted || place <= noted_.back()) noteAgain(runs);
}

void SeasonChart::noteAgain(const Runs& runs) {
  notes_.clear();
  noted_.clear();
  for (std::size_t p = 0; p < runs_ && notes_.size() < kNoted; ++p) {
    const Run run = runs(p);
    if (run.message.empty()) continue;
    notes_.push_back(noteOf(run));
    noted_.push_back(p);
  }
}

namespace {

// ET HP, MPH HP and average HP, the series in the order of a bin's.
const tools::Box* const kSeries[] = {&tools::dyno::kEtHp, &tools::dyno::kMphHp, &tools::dyno::kAverageHp};

}  // namespace

plot::Chart SeasonChart::chart(const std::string& logName, const std::string& labelName) const {
  plot::Chart c;
  c.title = logName.empty() ? "Horsepower run by run" : "Horsepower run by run: " + logName;
  c.yTitle = "Horsepower (" + std::string(tools::dyno::kAverageHp.unit) + ")";
  c.yFromZero = false;
  if (runs_ <= kEveryRun) {
    everyRun(c, labelName);
  } else {
    binned(c);
  }
  return c;
}

void SeasonChart::everyRun(plot::Chart& c, const std::string& labelName) const {
  // Every run marked and labelled.
  c.xTitle = labelName.empty() ? "Run" : "Run (" + tools::cut(labelName) + ")";
  c.xLabels = labels_;
  c.notes = notes_;
  for (std::size_t s = 0; s < 3; ++s) {
    plot::Line line;
    line.label = tools::captionOnOneLine(*kSeries[s]);
    for (std::size_t i = 0; i < bins_.size(); ++i) {
      const Stat& v = bins_[i].series[s];
      if (v.count > 0) {
        line.points.push_back(plot::Point{static_cast<double>(i), v.sum});
      } else {
        line.points.push_back(std::nullopt);
      }
    }
    line.markers = true;
    c.lines.push_back(std::move(line));
  }
}

void SeasonChart::binned(plot::Chart& c) const {
  // Many runs: by run number, the means of each bin, and the average's
  // low and high once a bin holds more than one run.
  c.xTitle = "Run";
  for (std::size_t i = 0; i < std::min(notes_.size(), kListed); ++i) c.notes.push_back(notes_[i]);
  if (withMessage_ > 0)
    c.notes.insert(c.notes.begin(), grouped(withMessage_) + (withMessage_ == 1 ? " run" : " runs") +
                                        " with a message" + (withMessage_ > kListed ? ", the first:" : ":"));
  // A bin's x: the middle of the runs it spans.
  const auto xOf = [&](std::size_t i) {
    const std::size_t next = i + 1 < bins_.size() ? bins_[i + 1].row : bins_[i].row + bins_[i].runs;
    return width_ == 1 ? static_cast<double>(bins_[i].row) : (bins_[i].row + next - 1) / 2.0;
  };
  if (width_ > 1) {
    plot::Band band;
    band.label = tools::captionOnOneLine(tools::dyno::kAverageHp) + ", low to high";
    for (std::size_t i = 0; i < bins_.size(); ++i) {
      const Stat& v = bins_[i].series[2];
      if (v.count > 0) {
        band.ranges.push_back(plot::Range{xOf(i), v.low, v.high});
      } else {
        band.ranges.push_back(std::nullopt);
      }
    }
    c.bands.push_back(std::move(band));
  }
  for (std::size_t s = 0; s < 3; ++s) {
    plot::Line line;
    line.label = tools::captionOnOneLine(*kSeries[s]) + (width_ > 1 ? ", mean" : "");
    for (std::size_t i = 0; i < bins_.size(); ++i) {
      const Stat& v = bins_[i].series[s];
      if (v.count > 0) {
        line.points.push_back(plot::Point{xOf(i), v.sum / static_cast<double>(v.count)});
      } else {
        line.points.push_back(std::nullopt);
      }
    }
    c.lines.push_back(std::move(line));
  }
}

}  // namespace milvane::charts
