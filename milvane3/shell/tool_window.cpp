/*
 * Gives every tool window its way back to the menu. openTool shows a tool window and sets it to
 * the normal state. toolForm completes a tool's own form with a Close item and an Unload handler
 * that shows the menu window.
 */
#include "milvane3/shell/tool_window.h"

#include <map>
#include <string>
#include <utility>

namespace milvane::shell {

void openTool(formkit::Toolkit& toolkit, std::string_view window) {
  if (formkit::Window* w = toolkit.show(window)) w->setWindowState(formkit::WindowState::Normal);
}

formkit::Form toolForm(const formkit::WindowDef& definition, formkit::Handler load,
                       std::map<std::string, formkit::Handler, std::less<>> clicks) {
  formkit::Form form{&definition, std::move(load), {}, std::move(clicks)};
  // emplace does not overwrite, so a caller-supplied mnuClose handler stays in place.
  form.clicks.emplace(kCloseItem.name,
                      [](formkit::Toolkit& tk, formkit::Window& w) { tk.unload(w); });
  form.unload = [](formkit::Toolkit& tk, formkit::Window&) { tk.show(kMenuWindow); };
  return form;
}

}  // namespace milvane::shell
