#pragma once
// The pattern every calculate handler follows: gather the field texts of
// the tool's input boxes and the option it reads, let the tool's handler
// in tools/ check, read, compute and form the result texts, then write
// them in their order and show the message, if any. The calculation rules
// themselves live in calc/.

#include <map>
#include <string>
#include <string_view>

#include "tools/tool.h"
#include "formkit/toolkit.h"

namespace milvane::windows {

// Runs the tool's handler on the window's boxes as they are now, in the
// user's locale. Reads only; writes nothing.
tools::Outcome calculateFromWindow(const tools::Tool& tool, formkit::Toolkit& toolkit, const formkit::Window& window);

// Writes the outcome's result texts into their boxes in order, then shows
// its message: the required-field message with an OK button only, the
// bad-entry message with the exclamation style.
void writeOutcome(formkit::Toolkit& toolkit, formkit::Window& window, const tools::Outcome& outcome);

// Puts the start text of each input box that has one into the window, in
// the user's notation (the Load handlers' defaults).
void setStartTexts(const tools::Tool& tool, formkit::Toolkit& toolkit, formkit::Window& window);

// The form of a tool window with a plain calculate button: Load runs the
// placement rule, then puts the start texts in; the button runs the tool's
// handler on the boxes and writes the outcome; the window's other clicks
// are given; File > Close and Unload as every tool window has them. The
// tool and the definition must outlive the form.
formkit::Form calculatorForm(const tools::Tool& tool, const formkit::WindowDef& window,
                             std::string_view calculateButton,
                             std::map<std::string, formkit::Handler, std::less<>> otherClicks = {});

}  // namespace milvane::windows
