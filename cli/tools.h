#pragma once
// The five calculations as the command line names them: one subcommand per
// tool, one input column (and long option) per input box and per option
// button pair, one result column per result box. The rules, texts and
// messages are the windows' own (forms/texts); this table only names them.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/number.h"
#include "forms/texts/tool_texts.h"

namespace milvane::cli {

// An input: its column (the long option without dashes) and the window's box.
struct InputColumn {
  std::string_view name;
  std::string_view box;
};

// The option button pair of a tool: the column and the two words for the
// first button (selected when the window opens) and the other one.
struct OptionColumn {
  std::string_view name;
  std::string_view first;
  std::string_view second;
};

struct ResultColumn {
  std::string_view name;
  std::string_view box;
};

struct Tool {
  std::string_view command;
  std::string_view summary;  // for --help
  const forms::ToolTexts* texts;
  std::span<const InputColumn> inputs;  // in column order
  std::optional<OptionColumn> option;
  std::span<const ResultColumn> results;  // in column order

  // The input columns' count plus the option column, if any.
  std::size_t inputColumnCount() const { return inputs.size() + (option ? 1 : 0); }
  // The text the window starts an input box with, when it has one.
  std::optional<std::string> startText(const InputColumn& column, const calc::NumberLocale& locale) const {
    return texts->startText(column.box, locale);
  }
  // Runs the window's calculate handler on texts given in column order.
  forms::Outcome calculate(std::span<const std::string_view> columnTexts, bool firstOption,
                           const calc::NumberLocale& locale) const;
  // The input column of a box of the tool's required-field list.
  const InputColumn& columnOfInput(std::size_t requiredIndex) const;
};

std::span<const Tool> tools();
const Tool* findTool(std::string_view command);

}  // namespace milvane::cli
