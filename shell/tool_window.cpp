/*
 * Sets up how tool windows and the menu window lead to each other: openTool shows a tool in the
 * normal state, and toolForm adds a Close item and an Unload handler that shows the menu window.
 */
#include "shell/tool_window.h"

#include <map>
#include <string>
#include <utility>

namespace milvane::shell {

void openTool(toolkit::Toolkit& toolkit, std::string_view window) {
  if (toolkit::Window* w = toolkit.show(window)) w->setWindowState(toolkit::WindowState::Normal);
}

toolkit::Form toolForm(const toolkit::WindowDef& definition, toolkit::Handler load,
                       std::map<std::string, toolkit::Handler, std::less<>> clicks) {
  toolkit::Form form{&definition, std::move(load), {}, std::move(clicks)};
  // emplace leaves alone a Close handler already in clicks.
  form.clicks.emplace(kCloseItem.name,
                      [](toolkit::Toolkit& tk, toolkit::Window& w) { tk.unload(w); });
  form.unload = [](toolkit::Toolkit& tk, toolkit::Window&) { tk.show(kMenuWindow); };
  return form;
}

}  // namespace milvane::shell
