#include "forms/calculate.h"

#include <optional>
#include <string>
#include <vector>

namespace milvane::forms {

Outcome calculateFromWindow(const Tool& tool, toolkit::Toolkit& toolkit, const toolkit::Window& window) {
  std::vector<std::string> held;
  for (const Box& box : tool.inputs) held.push_back(window.text(box.name));
  const std::vector<std::string_view> texts(held.begin(), held.end());
  // Only the first option button is read; the other is its other half.
  const bool optionSelected = tool.option && window.optionState(tool.option->name) == toolkit::kSelected;
  return tool.calculate({texts, optionSelected}, toolkit.numberLocale());
}

void writeOutcome(toolkit::Toolkit& toolkit, toolkit::Window& window, const Outcome& outcome) {
  for (const Outcome::Write& w : outcome.writes) window.setText(w.box->name, w.text);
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

void setStartTexts(const Tool& tool, toolkit::Toolkit& toolkit, toolkit::Window& window) {
  const calc::NumberLocale locale = toolkit.numberLocale();
  for (const Box& box : tool.inputs)
    if (const std::optional<std::string> text = Tool::startText(box, locale)) window.setText(box.name, *text);
}

}  // namespace milvane::forms
