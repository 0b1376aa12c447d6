#pragma once
// The form toolkit as the system sees it: windows built from their
// definitions, the operations handlers call, and the lifecycle of loading,
// showing and unloading. The lifecycle lives here, once; a binding (Qt, or
// the in-memory one that tests drive) supplies only the widgets and the
// platform services through the protected hooks.
//
// Every handler runs on the one user-interface thread, to completion. A
// handler that lets an exception escape has hit an error that nothing
// trapped: the toolkit shows its own message and ends the application.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/number.h"
#include "formkit/definition.h"

namespace milvane::formkit {

enum class WindowState : std::int16_t { Normal = 0, Minimized = 1, Maximized = 2 };

// Message box styles: 0 an OK button only; 48 an exclamation icon and OK.
// 16 (a stop icon) is the toolkit's own, for errors that nothing trapped.
enum class MessageStyle : int { OkOnly = 0, Critical = 16, Exclamation = 48 };

// Option state as handlers read it.
inline constexpr std::int16_t kSelected = -1;
inline constexpr std::int16_t kNotSelected = 0;

class Toolkit;
class Window;

using Handler = std::function<void(Toolkit&, Window&)>;

// One loading of a window. The object outlives its unloading while a handler
// still holds it, but once unloaded (loaded() false) every operation on it
// throws std::logic_error: code that yields to the event loop checks
// loaded() before it touches the window again.
class Window {
 public:
  explicit Window(const WindowDef& definition) : definition_(definition) {}
  virtual ~Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const WindowDef& definition() const { return definition_; }
  std::string_view name() const { return definition_.name; }
  bool loaded() const { return loaded_; }

  // The whole text of a text box. setText replaces it; a box too narrow for
  // the new text shows its start.
  std::string text(std::string_view box) const;
  void setText(std::string_view box, std::string_view text);
  // -1 when the option button is selected, 0 when it is not.
  std::int16_t optionState(std::string_view option) const;

  // Outer size (client area, border, caption, menu bar) in twips.
  float height() const;
  float width() const;
  // Moves the window's outer top-left corner, in twips.
  void setTop(float twips);
  void setLeft(float twips);
  WindowState windowState() const;
  // Normal restores a minimized or maximized window.
  void setWindowState(WindowState state);
  bool visible() const;

  // The outer size of a window not yet shown is the toolkit's estimate: the
  // window manager may frame it otherwise, and tells only once the window is
  // on the screen. A window placed by its outer size names here what places
  // it again; the toolkit runs that (Toolkit::framed) when the window manager
  // gives the window a frame of another size than it had when it was last
  // placed, while the window is in the normal state and the user has not
  // moved it since.
  void placeAgainWhenFramed(Handler place);

 protected:
  // The binding's side. Names are checked before these are called.
  virtual std::string doText(const ControlDef& box) const = 0;
  virtual void doSetText(const ControlDef& box, std::string_view text) = 0;
  virtual bool doSelected(const ControlDef& option) const = 0;
  virtual float doHeight() const = 0;
  virtual float doWidth() const = 0;
  virtual void doSetTop(float twips) = 0;
  virtual void doSetLeft(float twips) = 0;
  virtual WindowState doWindowState() const = 0;
  virtual void doSetWindowState(WindowState state) = 0;
  virtual bool doVisible() const = 0;
  virtual void doShow() = 0;     // visible and in front
  virtual void doHide() = 0;
  virtual void doDestroy() = 0;  // the widgets go

 private:
  friend class Toolkit;
  const ControlDef& control(std::string_view name, ControlKind kind) const;
  void requireLoaded() const;

  const WindowDef& definition_;
  Handler placeAgain_;
  bool loaded_ = true;
  bool unloading_ = false;
};

// A window's definition and its event handlers. Clicks are keyed by the
// name of the push button or menu item.
struct Form {
  const WindowDef* definition = nullptr;
  Handler load;
  Handler unload;
  std::map<std::string, Handler, std::less<>> clicks;
};

// What the system hands the toolkit at start.
struct ProjectRecord {
  std::string_view title;    // caption of every message box
  std::string_view startup;  // the window loaded and shown at start
  std::span<const Form> forms;
};

class Toolkit {
 public:
  virtual ~Toolkit() = default;

  // Takes the project record and loads and shows the start-up window.
  void start(const ProjectRecord& project);
  // start, then runs the event loop until the application ends; returns the
  // exit status.
  int run(const ProjectRecord& project);

  // Shows a window modeless and brings it to the front; an unloaded window is
  // first loaded and its Load handler run. Returns the window, or nullptr when
  // it did not stay loaded (its Load handler hit an untrapped error).
  Window* show(std::string_view window);
  // Invisible, still loaded, contents unchanged.
  void hide(Window& window);
  // Runs the Unload handler, then the window and its controls are gone. When
  // no window is loaded any more, the application ends.
  void unload(Window& window);
  // The loaded window of that name, or nullptr.
  Window* loadedWindow(std::string_view window) const;

  // Ends the application at once: every window goes, no Unload handler runs.
  void end();
  bool ended() const { return ended_; }

  std::string_view title() const { return project_.title; }

  // Screen size in twips.
  virtual float screenWidth() const = 0;
  virtual float screenHeight() const = 0;
  // A modal message box captioned with the application title; returns once
  // the user has dismissed it.
  virtual void messageBox(std::string_view text, MessageStyle style) = 0;
  // Starts a program found on PATH with the given arguments, without a shell,
  // and returns at once, without waiting for it. When the program cannot be
  // started, or ends with an error (a non-zero exit status, or killed by a
  // signal), the toolkit shows `failure` in a modal message box of style 48:
  // before this returns when the program is not found, otherwise as an event
  // of its own. Nothing else is tracked: when the application ends, a program
  // still running is stopped, but what it started (an editor) runs on.
  virtual void startProgram(std::string_view program, const std::vector<std::string>& arguments,
                            std::string failure) = 0;
  // Handles what is pending (repaints, input, their handlers), then returns.
  virtual void processEvents() = 0;
  // The directory that holds the program's data files, without a trailing
  // separator.
  virtual std::string applicationDirectory() const = 0;
  // The user's number format.
  virtual calc::NumberLocale numberLocale() const = 0;

  // Entry points for the binding's user events: a push button pressed or a
  // menu item chosen, and a window closed by its close box.
  void click(Window& window, std::string_view control);
  void closedByUser(Window& window);
  // Entry point for the window manager's framing: runs what the window named
  // with placeAgainWhenFramed, if anything. The binding calls it only under
  // the conditions given there.
  void framed(Window& window);

 protected:
  // Creates the widgets of a window from its definition, not yet visible.
  virtual std::shared_ptr<Window> createWindow(const WindowDef& definition) = 0;
  // Runs the event loop until quitEventLoop; returns the exit status.
  virtual int runEventLoop() = 0;
  virtual void quitEventLoop() = 0;

 private:
  const Form& form(std::string_view window) const;
  void dispatch(Window& window, const Handler& handler);

  ProjectRecord project_{};
  std::map<std::string, std::shared_ptr<Window>, std::less<>> loaded_;
  bool ended_ = false;
};

}  // namespace milvane::formkit
