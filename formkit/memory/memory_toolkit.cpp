/*
 * Implements the display-less windows and toolkit. Each MemoryWindow keeps text-box texts and
 * option states in maps keyed by control name, seeded from its definition, plus a position offset
 * by the screen origin. The toolkit keeps shown windows back to front, records writes, messages
 * and started programs, and runs posted actions in batches. Each user action first checks that the
 * window is visible and the control has the right kind, then changes state or calls the base
 * Toolkit's click, closedByUser or framed.
 */
#include "formkit/memory/memory_toolkit.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>

namespace milvane::formkit {

MemoryWindow::MemoryWindow(const WindowDef& definition, MemoryToolkit& toolkit)
    : Window(definition),
      toolkit_(toolkit),
      top_(toolkit.screenTopTwips + static_cast<float>(definition.design.top)),
      left_(toolkit.screenLeftTwips + static_cast<float>(definition.design.left)),
      caption_(MemoryToolkit::kCaption) {
  // doText and doSelected use at(), so a box or button absent from the definition throws.
  for (const ControlDef& c : definition.controls) {
    if (c.kind == ControlKind::TextBox) texts_.emplace(c.name, c.caption);
    if (c.kind == ControlKind::OptionButton) selected_.emplace(c.name, c.selected);
  }
}

bool MemoryWindow::front() const {
  // The window is in front only while visible and named by frontWindow.
  return visible_ && !toolkit_.zOrder_.empty() && toolkit_.frontWindow() == name();
}

std::string MemoryWindow::doText(const ControlDef& box) const { return texts_.at(std::string(box.name)); }

void MemoryWindow::doSetText(const ControlDef& box, std::string_view text) {
  texts_[std::string(box.name)] = std::string(text);
  // Only writes by the system are recorded; type changes texts_ without a record.
  toolkit_.writes_.push_back({std::string(name()), std::string(box.name), std::string(text)});
}

bool MemoryWindow::doSelected(const ControlDef& option) const {
  return selected_.at(std::string(option.name));
}

void MemoryWindow::doSetTop(float twips) {
  // A position the system sets counts from the screen origin and clears movedByUser_, so a later
  // frame() can reach framed again.
  top_ = toolkit_.screenTopTwips + twips;
  movedByUser_ = false;
}

void MemoryWindow::doSetLeft(float twips) {
  left_ = toolkit_.screenLeftTwips + twips;
  movedByUser_ = false;
}

float MemoryWindow::doHeight() const {
  const float menuBar = definition().menus.empty() ? 0 : MemoryToolkit::kMenuBar;
  // E.g. a 3000-twip client area with menus, framed at kCaption: 3000 + 120 + 330 + 300 = 3750
  // twips.
  return static_cast<float>(definition().design.height) + 2 * MemoryToolkit::kBorder + caption_ + menuBar;
}

float MemoryWindow::doWidth() const {
  return static_cast<float>(definition().design.width) + 2 * MemoryToolkit::kBorder;
}

void MemoryWindow::doShow() {
  visible_ = true;
  auto& z = toolkit_.zOrder_;
  // Removing first keeps each window in the list once, and showing again brings it to the front.
  z.erase(std::remove(z.begin(), z.end(), this), z.end());
  z.push_back(this);
}

void MemoryWindow::doDestroy() {
  visible_ = false;
  auto& z = toolkit_.zOrder_;
  z.erase(std::remove(z.begin(), z.end(), this), z.end());
}

std::shared_ptr<Window> MemoryToolkit::createWindow(const WindowDef& definition) {
  ++loads_[std::string(definition.name)];
  return std::make_shared<MemoryWindow>(definition, *this);
}

MemoryWindow& MemoryToolkit::window(std::string_view name) const {
  auto* w = dynamic_cast<MemoryWindow*>(loadedWindow(name));
  if (w == nullptr) throw std::logic_error("window not loaded: " + std::string(name));
  return *w;
}

// A user reaches only what is on the screen.
MemoryWindow& MemoryToolkit::visibleWindow(std::string_view name) const {
  MemoryWindow& w = window(name);
  if (!w.visible()) throw std::logic_error("window not visible: " + std::string(name));
  return w;
}

void MemoryToolkit::type(std::string_view window, std::string_view box, std::string_view text) {
  MemoryWindow& w = visibleWindow(window);
  const ControlDef* c = findControl(w.definition(), box);
  if (c == nullptr || c->kind != ControlKind::TextBox)
    throw std::logic_error("no such text box: " + std::string(box));
  w.texts_[std::string(box)] = std::string(text);
}

void MemoryToolkit::choose(std::string_view window, std::string_view option) {
  MemoryWindow& w = visibleWindow(window);
  const ControlDef* chosen = findControl(w.definition(), option);
  if (chosen == nullptr || chosen->kind != ControlKind::OptionButton)
    throw std::logic_error("no such option button: " + std::string(option));
  // Option buttons of one frame form a group: exactly one is selected.
  for (const ControlDef& c : w.definition().controls)
    if (c.kind == ControlKind::OptionButton && c.parent == chosen->parent)
      w.selected_[std::string(c.name)] = (c.name == option);
}

void MemoryToolkit::press(std::string_view window, std::string_view control) {
  MemoryWindow& w = visibleWindow(window);
  const ControlDef* c = findControl(w.definition(), control);
  const bool isButton = c != nullptr && c->kind == ControlKind::PushButton;
  // A name can be pressed when it is a push button or any menu or menu item of the window.
  if (!isButton && findMenu(w.definition(), control) == nullptr)
    throw std::logic_error("nothing to press: " + std::string(control));
  click(w, control);
}

void MemoryToolkit::close(std::string_view window) { closedByUser(visibleWindow(window)); }

void MemoryToolkit::minimize(std::string_view window) { visibleWindow(window).state_ = WindowState::Minimized; }

void MemoryToolkit::maximize(std::string_view window) { visibleWindow(window).state_ = WindowState::Maximized; }

void MemoryToolkit::move(std::string_view window, float top, float left) {
  MemoryWindow& w = visibleWindow(window);
  // A user's move is in desktop twips, without the screen origin that doSetTop adds.
  w.top_ = top;
  w.left_ = left;
  w.movedByUser_ = true;
}

void MemoryToolkit::programEnds(std::size_t n, int status) {
  // at() throws when n is past the programs started. The text is copied, so it stays valid if
  // onMessageBox calls clearRecords.
  const std::string failure = programFailures_.at(n);
  if (status != 0) messageBox(failure, MessageStyle::Exclamation);
}

void MemoryToolkit::frame(std::string_view window, float captionTwips) {
  MemoryWindow& w = visibleWindow(window);
  // An unchanged height is no event.
  if (w.caption_ == captionTwips) return;
  w.caption_ = captionTwips;
  if (w.state_ == WindowState::Normal && !w.movedByUser_) framed(w);
}

int MemoryToolkit::loads(std::string_view window) const {
  const auto it = loads_.find(window);
  return it == loads_.end() ? 0 : it->second;
}

std::string MemoryToolkit::frontWindow() const {
  // doHide leaves a window in zOrder_, so the scan from the back skips hidden ones.
  for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it)
    if ((*it)->visible_ && (*it)->loaded()) return std::string((*it)->name());
  return {};
}

void MemoryToolkit::clearRecords() {
  messages_.clear();
  programs_.clear();
  programFailures_.clear();
  writes_.clear();
}

void MemoryToolkit::messageBox(std::string_view text, MessageStyle style) {
  messages_.push_back({std::string(text), style});
  if (onMessageBox) onMessageBox(messages_.back());
}

void MemoryToolkit::startProgram(std::string_view program, const std::vector<std::string>& arguments,
                                 std::string failure) {
  // When programsStart is false, the failure shows at once and nothing enters programs().
  if (!programsStart) {
    messageBox(failure, MessageStyle::Exclamation);
    return;
  }
  programs_.push_back({std::string(program), arguments});
  // This stays at the same index as programs_ for programEnds.
  programFailures_.push_back(std::move(failure));
}

void MemoryToolkit::processEvents() {
  ++eventProcessings_;
  // What is pending now runs; what those actions post waits for the next call.
  auto batch = std::move(pending_);
  pending_.clear();
  for (auto& action : batch) action();
}

}  // namespace milvane::formkit
