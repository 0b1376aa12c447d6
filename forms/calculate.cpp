#include "forms/calculate.h"

namespace milvane::forms {

bool requiredFieldsFilled(toolkit::Toolkit& toolkit, const toolkit::Window& window,
                          const RequiredFields& fields) {
  for (std::string_view box : fields.boxes) {
    if (window.text(box).empty()) {
      toolkit.messageBox(fields.message, toolkit::MessageStyle::OkOnly);
      return false;
    }
  }
  return true;
}

void withBadEntryTrap(toolkit::Toolkit& toolkit, const std::function<void()>& body) {
  try {
    body();
  } catch (const calc::RuntimeError&) {
    toolkit.messageBox(kBadEntry, toolkit::MessageStyle::Exclamation);
  }
}

toolkit::Handler calculateHandler(RequiredFields fields, Calculation body) {
  return [fields, body = std::move(body)](toolkit::Toolkit& tk, toolkit::Window& w) {
    withBadEntryTrap(tk, [&] {
      if (!requiredFieldsFilled(tk, w, fields)) return;
      Entries entries(w, tk.numberLocale());
      body(tk, w, entries);
    });
  };
}

}  // namespace milvane::forms
