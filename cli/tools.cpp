/*
 * Holds the table of the five tools, each tying a subcommand to its window texts, its input and
 * result columns and an optional option pair. It also maps between column order and the order of
 * the window's required-field list. calculate reorders column texts into that list before calling
 * the window's handler, and columnOfInput goes the other way for one box.
 */
#include "cli/tools.h"

#include <array>
#include <cassert>

namespace milvane::cli {
namespace {

constexpr InputColumn kDynoInputs[] = {
    {"car-weight", "txtcarwt"}, {"passenger-weight", "txtpasswt"}, {"et", "txtet"},
    {"sixty-foot", "txt60ft"},  {"mph", "txtmph"},                 {"pressure", "txtbar"},
    {"temperature", "txttemp"},
};
constexpr ResultColumn kDynoResults[] = {
    {"et-hp", "txtethp"}, {"mph-hp", "txtmphhp"}, {"average-hp", "txtavghp"}, {"pwr-to-wt", "txtwtpwr"}};

constexpr InputColumn kRpmToMphInputs[] = {
    {"rpm", "txtrpm1"}, {"tire", "txttire1"}, {"gear", "txtgear1"}, {"final-drive", "txtrp1"}};
constexpr ResultColumn kRpmToMphResults[] = {{"mph", "txtmph1"}};

constexpr InputColumn kMphToRpmInputs[] = {
    {"mph", "txtmph"}, {"tire", "txttire"}, {"gear", "txtgear"}, {"final-drive", "txtrp"}};
constexpr ResultColumn kMphToRpmResults[] = {{"rpm", "txtrpm"}};

constexpr InputColumn kDisplacementInputs[] = {
    {"bore", "txtbore"}, {"stroke", "txtstroke"}, {"cylinders", "txtcyls"}};
constexpr ResultColumn kDisplacementResults[] = {{"cc", "txtcc"}, {"cid", "txtin"}};

constexpr InputColumn kCompressionInputs[] = {{"bore", "txtbore1"}, {"stroke", "txtstroke1"},
                                              {"chamber", "txtccv"}, {"gasket", "txthgv"},
                                              {"deck", "txtdhv"}};
constexpr ResultColumn kCompressionResults[] = {{"compression-ratio", "txtcr"}};

constexpr OptionColumn kDrive{"drive", "front", "rear"};
constexpr OptionColumn kUnits{"units", "mm", "in"};

const Tool kTools[] = {
    {"dyno", "Horsepower from one quarter-mile run", &forms::kDynoTexts, kDynoInputs, kDrive, kDynoResults},
    {"rpm-to-mph", "Road speed from engine speed", &forms::kRpmToMphTexts, kRpmToMphInputs, std::nullopt, kRpmToMphResults},
    {"mph-to-rpm", "Engine speed from road speed", &forms::kMphToRpmTexts, kMphToRpmInputs, std::nullopt, kMphToRpmResults},
    {"displacement", "Engine displacement from bore, stroke and cylinders", &forms::kDisplacementTexts, kDisplacementInputs, kUnits, kDisplacementResults},
    {"compression-ratio", "Static compression ratio of one cylinder", &forms::kCompressionTexts, kCompressionInputs, kUnits, kCompressionResults},
};

}  // namespace

const InputColumn& Tool::columnOfInput(std::size_t requiredIndex) const {
  // The match is by box name, so requiredIndex must be below texts->inputs.size(); a box with no
  // column hits the assert and, with asserts off, yields the first column.
  const std::string_view box = texts->inputs[requiredIndex];
  for (const InputColumn& c : inputs)
    if (c.box == box) return c;
  assert(false && "every input box has a column");
  return inputs.front();
}

forms::Outcome Tool::calculate(std::span<const std::string_view> columnTexts, bool firstOption,
                               const calc::NumberLocale& locale) const {
  // From column order to the order of the required-field list.
  std::array<std::string_view, 8> ordered{};
  // Up to 8 required boxes each take the text of the column with the same box, and a box no column
  // names keeps an empty view. E.g. if texts->inputs were {"txtet", "txtcarwt"}, the dyno's
  // ordered would be {columnTexts[2], columnTexts[0]}.
  for (std::size_t i = 0; i < texts->inputs.size(); ++i) {
    for (std::size_t c = 0; c < inputs.size(); ++c)
      if (inputs[c].box == texts->inputs[i]) ordered[i] = columnTexts[c];
  }
  // Only the input columns are read from columnTexts; the option column's choice arrives as
  // firstOption.
  return texts->calculate(std::span(ordered.data(), texts->inputs.size()), firstOption, locale);
}

std::span<const Tool> tools() { return kTools; }

// This is a linear search on the exact command, returning nullptr when no tool has it.
const Tool* findTool(std::string_view command) {
  for (const Tool& t : kTools)
    if (t.command == command) return &t;
  return nullptr;
}

}  // namespace milvane::cli
