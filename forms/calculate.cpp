#include "forms/calculate.h"

#include <array>
#include <string>

namespace milvane::forms {

Outcome calculateFromWindow(const ToolTexts& tool, toolkit::Toolkit& toolkit, const toolkit::Window& window) {
  std::array<std::string, 8> held;
  std::array<std::string_view, 8> texts;
  for (std::size_t i = 0; i < tool.inputs.size(); ++i) {
    held[i] = window.text(tool.inputs[i]);
    texts[i] = held[i];
  }
  // Only the first option button is read; the other is its other half.
  const bool firstOption = !tool.option.empty() && window.optionState(tool.option) == toolkit::kSelected;
  return tool.calculate(std::span(texts.data(), tool.inputs.size()), firstOption, toolkit.numberLocale());
}

void writeOutcome(toolkit::Toolkit& toolkit, toolkit::Window& window, const Outcome& outcome) {
  for (const Outcome::Write& w : outcome.written()) window.setText(w.box, w.text);
  switch (outcome.message) {
    case Outcome::Message::None:
      break;
    case Outcome::Message::RequiredField:
      toolkit.messageBox(outcome.messageText, toolkit::MessageStyle::OkOnly);
      break;
    case Outcome::Message::BadEntry:
      toolkit.messageBox(outcome.messageText, toolkit::MessageStyle::Exclamation);
      break;
  }
}

}  // namespace milvane::forms
