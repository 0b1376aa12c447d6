#pragma once
// The pattern every calculate handler follows: gather the field texts of
// the tool's input boxes and the option it reads, let the tool's text level
// (forms/texts) check, read, compute and form the result texts, then write
// them in their order and show the message, if any. The calculation rules
// themselves live in calc/.

#include "forms/texts/tool.h"
#include "toolkit/toolkit.h"

namespace milvane::forms {

// Runs the tool's text level on the window's boxes as they are now, in the
// user's locale. Reads only; writes nothing.
Outcome calculateFromWindow(const Tool& tool, toolkit::Toolkit& toolkit, const toolkit::Window& window);

// Writes the outcome's result texts into their boxes in order, then shows
// its message: the required-field message with an OK button only, the
// bad-entry message with the exclamation style.
void writeOutcome(toolkit::Toolkit& toolkit, toolkit::Window& window, const Outcome& outcome);

// Puts the start text of each input box that has one into the window, in
// the user's notation (the Load handlers' defaults).
void setStartTexts(const Tool& tool, toolkit::Toolkit& toolkit, toolkit::Window& window);

}  // namespace milvane::forms
