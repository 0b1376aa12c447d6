/*
 * Connects a tool's text level to a live window. calculateFromWindow hands the input box texts and
 * the first option's state to the tool and returns its outcome, and writeOutcome puts that outcome
 * on screen. calculatorForm runs placement and then start texts on Load, and runs that chain when
 * the calculate button is clicked.
 */
#include "forms/calculate.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/placement.h"
#include "shell/tool_window.h"

namespace milvane::forms {

tools::Outcome calculateFromWindow(const tools::Tool& tool, toolkit::Toolkit& toolkit, const toolkit::Window& window) {
  std::vector<std::string> held;
  // Reserving the full count means emplace_back never reallocates, so each string stays at the
  // address that was handed to entries.set.
  held.reserve(tool.inputs.size());  // the entries see the texts where they stay
  tools::Entries entries(tool);
  for (const tools::Box& box : tool.inputs) entries.set(box, held.emplace_back(window.text(box.name)));
  // Only the first option button is read; the other is its other half.
  entries.selectOption(tool.option && window.optionState(tool.option->name) == toolkit::kSelected);
  return tool.calculate(entries, toolkit.numberLocale());
}

void writeOutcome(toolkit::Toolkit& toolkit, toolkit::Window& window, const tools::Outcome& outcome) {
  // Every write comes before the message box, so any results are already in their boxes when the
  // message appears.
  for (const tools::Outcome::Write& w : outcome.writes) window.setText(w.box->name, w.text);
  switch (outcome.message) {
    case tools::Outcome::Message::None:
      break;
    case tools::Outcome::Message::RequiredField:
      toolkit.messageBox(outcome.messageText, toolkit::MessageStyle::OkOnly);
      break;
    case tools::Outcome::Message::BadEntry:
      toolkit.messageBox(outcome.messageText, toolkit::MessageStyle::Exclamation);
      break;
  }
}

void setStartTexts(const tools::Tool& tool, toolkit::Toolkit& toolkit, toolkit::Window& window) {
  const calc::NumberLocale locale = toolkit.numberLocale();
  // A box whose start text is an empty optional keeps whatever it already shows.
  for (const tools::Box& box : tool.inputs)
    if (const std::optional<std::string> text = tools::Tool::startText(box, locale)) window.setText(box.name, *text);
}

toolkit::Form calculatorForm(const tools::Tool& tool, const toolkit::WindowDef& window,
                             std::string_view calculateButton,
                             std::map<std::string, toolkit::Handler, std::less<>> otherClicks) {
  // The start texts come after the placement rule, whichever way it went.
  auto load = [&tool](toolkit::Toolkit& tk, toolkit::Window& w) {
    shell::placeWindow(tk, w);
    setStartTexts(tool, tk, w);
  };
  // Like load, this lambda holds tool by reference, so the tool must outlive the returned form.
  auto calculate = [&tool](toolkit::Toolkit& tk, toolkit::Window& w) {
    writeOutcome(tk, w, calculateFromWindow(tool, tk, w));
  };
  // std::map::emplace keeps an existing entry, so a handler already given for calculateButton in
  // otherClicks is kept and this one is dropped.
  otherClicks.emplace(calculateButton, calculate);
  return shell::toolForm(window, load, std::move(otherClicks));
}

}  // namespace milvane::forms
