/*
 * Implements the part of the toolkit that is the same for every binding. Window's public
 * operations first check that the window is still loaded and that the named control exists with
 * the right kind, then call the binding's do* hooks. Toolkit keeps the loaded windows in a map by
 * name and runs the Load, Unload, click and placement handlers through dispatch. The application
 * ends when the last window unloads, when end() is called, or when a handler throws. Once ended_
 * is set, show and dispatch do nothing.
 */
#include "formkit/toolkit.h"

#include <cstdint>
#include <stdexcept>
#include <utility>

namespace milvane::formkit {

// ---- Window: name checks and the loaded guard, then the binding.

void Window::requireLoaded() const {
  if (!loaded_) throw std::logic_error("window " + std::string(name()) + " is not loaded");
}

const ControlDef& Window::control(std::string_view name, ControlKind kind) const {
  requireLoaded();
  const ControlDef* c = findControl(definition_, name);
  // A name that exists but belongs to another kind of control, such as asking for the text of an
  // option button, fails the same way as an unknown name.
  if (c == nullptr || c->kind != kind)
    throw std::logic_error("window " + std::string(this->name()) + " has no such control: " +
                           std::string(name));
  return *c;
}

std::string Window::text(std::string_view box) const {
  return doText(control(box, ControlKind::TextBox));
}

void Window::setText(std::string_view box, std::string_view text) {
  doSetText(control(box, ControlKind::TextBox), text);
}

std::int16_t Window::optionState(std::string_view option) const {
  return doSelected(control(option, ControlKind::OptionButton)) ? kSelected : kNotSelected;
}

float Window::height() const { requireLoaded(); return doHeight(); }
float Window::width() const { requireLoaded(); return doWidth(); }
void Window::setTop(float twips) { requireLoaded(); doSetTop(twips); }
void Window::setLeft(float twips) { requireLoaded(); doSetLeft(twips); }
WindowState Window::windowState() const { requireLoaded(); return doWindowState(); }
void Window::setWindowState(WindowState state) { requireLoaded(); doSetWindowState(state); }
// Unlike the other accessors, this one does not throw: an unloaded window simply reads as not
// visible.
bool Window::visible() const { return loaded_ && doVisible(); }
void Window::placeAgainWhenFramed(Handler place) { requireLoaded(); placeAgain_ = std::move(place); }

// ---- Toolkit: the lifecycle shared by every binding.

void Toolkit::start(const ProjectRecord& project) {
  project_ = project;
  show(project.startup);
}

int Toolkit::run(const ProjectRecord& project) {
  start(project);
  // When the start-up window's Load handler unloaded it or ended the application, no event loop
  // runs and the exit status is 0.
  if (ended_ || loaded_.empty()) return 0;
  return runEventLoop();
}

const Form& Toolkit::form(std::string_view window) const {
  for (const Form& f : project_.forms)
    if (f.definition != nullptr && f.definition->name == window) return f;
  throw std::logic_error("no such window: " + std::string(window));
}

Window* Toolkit::loadedWindow(std::string_view window) const {
  const auto it = loaded_.find(window);
  return it == loaded_.end() ? nullptr : it->second.get();
}

Window* Toolkit::show(std::string_view name) {
  if (ended_) return nullptr;
  const Form& f = form(name);
  std::shared_ptr<Window> window;
  // Showing a window that is already loaded reuses it, so its Load handler runs only on the first
  // loading.
  if (const auto it = loaded_.find(name); it != loaded_.end()) {
    window = it->second;
  } else {
    window = createWindow(*f.definition);
    // The window is registered before Load runs because dispatch runs handlers only for the window
    // held in loaded_.
    loaded_.emplace(std::string(name), window);
    dispatch(*window, f.load);
    // The Load handler may have unloaded the window, or thrown so that dispatch ended the
    // application.
    if (!window->loaded()) return nullptr;
  }
  window->doShow();
  return window.get();
}

void Toolkit::hide(Window& window) {
  window.requireLoaded();
  window.doHide();
}

void Toolkit::unload(Window& window) {
  // The unloading_ flag stops an Unload handler that unloads its own window from re-entering this
  // function.
  if (!window.loaded_ || window.unloading_) return;
  window.unloading_ = true;
  // Keep the object alive through its own Unload handler and past it.
  const std::shared_ptr<Window> keep = loaded_.at(std::string(window.name()));
  dispatch(window, form(window.name()).unload);
  if (!window.loaded_) return;  // the handler ended the application
  loaded_.erase(std::string(window.name()));
  window.loaded_ = false;
  window.doDestroy();
  // The map is already empty here, so the application ends directly instead of through end().
  if (loaded_.empty() && !ended_) {
    ended_ = true;
    quitEventLoop();
  }
}

void Toolkit::end() {
  if (ended_) return;
  ended_ = true;
  // The map is emptied before any window is destroyed, so code reached from doDestroy finds
  // nothing loaded.
  auto windows = std::move(loaded_);
  loaded_.clear();
  for (auto& [name, window] : windows) {
    window->loaded_ = false;
    window->doDestroy();
  }
  quitEventLoop();
}

void Toolkit::click(Window& window, std::string_view control) {
  if (!window.loaded_) return;
  const Form& f = form(window.name());
  if (const auto it = f.clicks.find(control); it != f.clicks.end()) dispatch(window, it->second);
}

void Toolkit::closedByUser(Window& window) { unload(window); }

void Toolkit::framed(Window& window) {
  if (!window.loaded_) return;
  // A copy: the placement may name itself again while it runs.
  const Handler place = window.placeAgain_;
  dispatch(window, place);
}

void Toolkit::dispatch(Window& window, const Handler& handler) {
  if (ended_ || !handler) return;
  const auto it = loaded_.find(window.name());
  if (it == loaded_.end() || it->second.get() != &window) return;  // a stale loading
  const std::shared_ptr<Window> keep = it->second;
  try {
    handler(*this, window);
  } catch (const std::exception& error) {
    // A handler that called end() before throwing gets no error message.
    if (ended_) return;
    messageBox(std::string(title()) + " has met an error it cannot recover from and will close.\n\n" +
                   error.what(),
               MessageStyle::Critical);
    end();
  }
}

}  // namespace milvane::formkit
