/*
 * Connects a tool from tools/ to its window. calculateFromWindow reads the input texts and the
 * option into Entries, the tool computes an Outcome, and writeOutcome puts the outcome's texts
 * back and shows its message. calculatorForm packages that path as the Click handler of a named
 * button. It adds a Load handler that places the window and then fills in the start texts, and
 * hands the result to toolForm for Close and Unload.
 */
#include "milvane3/windows/calculate.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "milvane3/shell/placement.h"
#include "milvane3/shell/tool_window.h"

namespace milvane::windows {

tools::Outcome calculateFromWindow(const tools::Tool& tool, formkit::Toolkit& toolkit, const formkit::Window& window) {
  // held owns each text read from the window. Reserving all the room first keeps emplace_back from
  // reallocating, which would move strings that the entries already point at.
  std::vector<std::string> held;
  held.reserve(tool.inputs.size());  // the entries see the texts where they stay
  tools::Entries entries(tool);
  for (const tools::Box& box : tool.inputs) entries.set(box, held.emplace_back(window.text(box.name)));
  // Only the first option button is read; the other is its other half.
  entries.selectOption(tool.option && window.optionState(tool.option->name) == formkit::kSelected);
  return tool.calculate(entries, toolkit.numberLocale());
}

void writeOutcome(formkit::Toolkit& toolkit, formkit::Window& window, const tools::Outcome& outcome) {
  // The writes come first, so any message box appears over boxes this outcome has already updated.
  for (const tools::Outcome::Write& w : outcome.writes) window.setText(w.box->name, w.text);
  switch (outcome.message) {
    case tools::Outcome::Message::None:
      break;
    case tools::Outcome::Message::RequiredField:
      toolkit.messageBox(outcome.messageText, formkit::MessageStyle::OkOnly);
      break;
    case tools::Outcome::Message::BadEntry:
      toolkit.messageBox(outcome.messageText, formkit::MessageStyle::Exclamation);
      break;
  }
}

void setStartTexts(const tools::Tool& tool, formkit::Toolkit& toolkit, formkit::Window& window) {
  const calc::NumberLocale locale = toolkit.numberLocale();
  for (const tools::Box& box : tool.inputs)
    if (const std::optional<std::string> text = tools::Tool::startText(box, locale)) window.setText(box.name, *text);
}

formkit::Form calculatorForm(const tools::Tool& tool, const formkit::WindowDef& window,
                             std::string_view calculateButton,
                             std::map<std::string, formkit::Handler, std::less<>> otherClicks) {
  // The start texts come after the placement rule, whichever way it went.
  auto load = [&tool](formkit::Toolkit& tk, formkit::Window& w) {
    shell::placeWindow(tk, w);
    setStartTexts(tool, tk, w);
  };
  auto calculate = [&tool](formkit::Toolkit& tk, formkit::Window& w) {
    writeOutcome(tk, w, calculateFromWindow(tool, tk, w));
  };
  // emplace keeps an entry already present in otherClicks under the same name, so a caller's
  // handler for that button takes precedence over calculate.
  otherClicks.emplace(calculateButton, calculate);
  return shell::toolForm(window, load, std::move(otherClicks));
}

}  // namespace milvane::windows
