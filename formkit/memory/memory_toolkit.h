#pragma once
// The in-memory binding: windows without a display, for tests. A test drives
// it as a user would (type, choose, press, close, minimize) and inspects what
// the system did: texts, option states, window states and positions, the
// message boxes shown and the programs started. Like a user, a test acts
// only on windows that are visible: an action on a hidden window throws.
// A test also plays the platform's part: a started program ending, the
// window manager framing a window otherwise than the toolkit estimated.

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formkit/toolkit.h"

namespace milvane::formkit {

class MemoryToolkit;

class MemoryWindow : public Window {
 public:
  MemoryWindow(const WindowDef& definition, MemoryToolkit& toolkit);

  // Position on the desktop, in twips: the primary screen's origin plus
  // what the system set.
  float top() const { return top_; }
  float left() const { return left_; }
  bool front() const;

 protected:
  std::string doText(const ControlDef& box) const override;
  void doSetText(const ControlDef& box, std::string_view text) override;
  bool doSelected(const ControlDef& option) const override;
  float doHeight() const override;
  float doWidth() const override;
  void doSetTop(float twips) override;
  void doSetLeft(float twips) override;
  WindowState doWindowState() const override { return state_; }
  void doSetWindowState(WindowState state) override { state_ = state; }
  bool doVisible() const override { return visible_; }
  void doShow() override;
  void doHide() override { visible_ = false; }
  void doDestroy() override;

 private:
  friend class MemoryToolkit;
  MemoryToolkit& toolkit_;
  std::map<std::string, std::string, std::less<>> texts_;
  std::map<std::string, bool, std::less<>> selected_;
  float top_, left_;
  WindowState state_ = WindowState::Normal;
  bool visible_ = false;
  float caption_;             // title bar height, as the window manager framed it
  bool movedByUser_ = false;  // since the system last set top or left
};

class MemoryToolkit : public Toolkit {
 public:
  struct Message {
    std::string text;
    MessageStyle style;
    bool operator==(const Message&) const = default;
  };
  struct StartedProgram {
    std::string program;
    std::vector<std::string> arguments;
    bool operator==(const StartedProgram&) const = default;
  };
  struct Write {
    std::string window, box, text;
    bool operator==(const Write&) const = default;
  };

  // Decorations that make the outer size from the client area, in twips.
  static constexpr float kBorder = 60;    // each side
  static constexpr float kCaption = 330;  // title bar
  static constexpr float kMenuBar = 300;  // when the window has menus

  // ---- the platform as the test sets it up
  // The primary screen: its size, and its top-left corner on the desktop,
  // from which the positions the system sets count.
  float screenWidthTwips = 1024 * 15;
  float screenHeightTwips = 768 * 15;
  float screenLeftTwips = 0;
  float screenTopTwips = 0;
  std::string appDirectory = "/opt/milvane3";
  calc::NumberLocale locale{};
  bool programsStart = true;  // false: every program fails to start
  // Called while a message box is open (before it is dismissed).
  std::function<void(const Message&)> onMessageBox;

  // ---- user actions, on a visible window
  MemoryWindow& window(std::string_view name) const;  // a loaded window, visible or not
  void type(std::string_view window, std::string_view box, std::string_view text);
  void choose(std::string_view window, std::string_view option);
  void press(std::string_view window, std::string_view control);  // push button or menu item
  void close(std::string_view window);                             // the close box
  void minimize(std::string_view window);
  void maximize(std::string_view window);
  // Drags the window by its title bar to a place on the desktop, in twips.
  void move(std::string_view window, float top, float left);
  // Queues an action that runs at the next processing of pending events.
  void post(std::function<void()> action) { pending_.push_back(std::move(action)); }

  // ---- the platform's events
  // The program started n-th (counting from 0 in programs()) ends with this
  // exit status; a non-zero one shows the program's failure message.
  void programEnds(std::size_t n, int status);
  // The window manager frames a visible window with a title bar of this
  // height instead of kCaption, which changes its outer height; the toolkit
  // hands that on (Toolkit::framed) while the window is normal and the user
  // has not moved it since it was placed.
  void frame(std::string_view window, float captionTwips);

  // ---- what the system did
  const std::vector<Message>& messages() const { return messages_; }
  const std::vector<StartedProgram>& programs() const { return programs_; }
  const std::vector<Write>& writes() const { return writes_; }
  int loads(std::string_view window) const;
  int eventProcessings() const { return eventProcessings_; }
  // Name of the window in front, empty when none is visible.
  std::string frontWindow() const;
  void clearRecords();

  // ---- the toolkit operations
  float screenWidth() const override { return screenWidthTwips; }
  float screenHeight() const override { return screenHeightTwips; }
  void messageBox(std::string_view text, MessageStyle style) override;
  void startProgram(std::string_view program, const std::vector<std::string>& arguments,
                    std::string failure) override;
  void processEvents() override;
  std::string applicationDirectory() const override { return appDirectory; }
  calc::NumberLocale numberLocale() const override { return locale; }

 protected:
  std::shared_ptr<Window> createWindow(const WindowDef& definition) override;
  int runEventLoop() override { return 0; }
  void quitEventLoop() override {}

 private:
  friend class MemoryWindow;
  MemoryWindow& visibleWindow(std::string_view name) const;
  std::deque<std::function<void()>> pending_;
  std::vector<Message> messages_;
  std::vector<StartedProgram> programs_;
  std::vector<std::string> programFailures_;  // beside programs_
  std::vector<Write> writes_;
  std::map<std::string, int, std::less<>> loads_;
  std::vector<const MemoryWindow*> zOrder_;  // back to front
  int eventProcessings_ = 0;
};

}  // namespace milvane::formkit
