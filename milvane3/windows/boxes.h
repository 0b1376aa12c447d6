#pragma once
// Controls made from a tool's description: the label that names a box, an
// input box and a result box take their names, captions and roles from it,
// so a window and the command line can never name a box differently.

#include <string_view>

#include "tools/tool.h"
#include "formkit/definition.h"

namespace milvane::windows {

// The light grey of every result box.
inline constexpr formkit::Colour kResultBackground = 0xE0E0E0;

constexpr formkit::ControlDef labelFor(std::string_view label, const tools::Box& box, formkit::Rect rect) {
  return formkit::label(label, box.caption, rect).naming(box.name);
}

constexpr formkit::ControlDef inputBox(const tools::Box& box, formkit::Rect rect) {
  return formkit::textBox(box.name, rect).describedAs(box.role);
}

// The system writes a result box and never reads it; the text colour is
// fixed with the grey behind it (black unless given), so it reads in any theme.
constexpr formkit::ControlDef resultBox(const tools::Box& box, formkit::Rect rect,
                                        formkit::Colour text = formkit::kToolkitColour) {
  return formkit::textBox(box.name, rect).withColours(kResultBackground, text).describedAs(box.role);
}

}  // namespace milvane::windows
