#pragma once
// The Qt 6 Widgets binding: one place that turns a window definition into
// widgets. Twips become device-independent pixels at 15 twips a pixel (Qt
// scales them for high-DPI screens, and pictures are drawn for the screen's
// device pixel ratio); MS Sans Serif becomes the desktop's sans-serif font at
// the same point size, made smaller only where a caption would otherwise be
// clipped. A label that a text box or button overlaps lays its caption out in
// the part of it left clear, and lies beneath them. Every widget carries its
// control's name as objectName and an accessible name: a text box has its
// naming label as buddy and name, a button, option or frame its caption, a
// frame without caption and an image their role.

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>

#include "toolkit/toolkit.h"

class QApplication;
class QMessageBox;
class QWidget;

namespace milvane::toolkit {

class QtToolkit;

class QtWindow : public Window {
 public:
  QtWindow(const WindowDef& definition, QtToolkit& toolkit);
  ~QtWindow() override;

  QMainWindow* widget() const { return window_; }
  QWidget* control(std::string_view name) const;

 protected:
  std::string doText(const ControlDef& box) const override;
  void doSetText(const ControlDef& box, std::string_view text) override;
  bool doSelected(const ControlDef& option) const override;
  float doHeight() const override;
  float doWidth() const override;
  void doSetTop(float twips) override;
  void doSetLeft(float twips) override;
  WindowState doWindowState() const override;
  void doSetWindowState(WindowState state) override;
  bool doVisible() const override;
  void doShow() override;
  void doHide() override;
  void doDestroy() override;

 private:
  void build();
  QtToolkit& toolkit_;
  QPointer<QMainWindow> window_;
  // Receiver of every signal connection into this window's handlers; it
  // goes with the widgets, so no signal reaches a window that is gone.
  std::unique_ptr<QObject> receiver_;
  std::map<std::string, QPointer<QWidget>, std::less<>> controls_;
};

class QtToolkit : public Toolkit {
 public:
  explicit QtToolkit(QApplication& application);

  // For tests: called with each message box once it is open; the box is
  // then accepted, so a test never hangs on a modal dialog.
  std::function<void(QMessageBox&)> answerMessageBox;

  float screenWidth() const override;
  float screenHeight() const override;
  void messageBox(std::string_view text, MessageStyle style) override;
  bool startProgram(std::string_view program, const std::vector<std::string>& arguments) override;
  void processEvents() override;
  std::string applicationDirectory() const override;
  calc::NumberLocale numberLocale() const override;

  // The Qt window of a loaded window, or nullptr.
  QMainWindow* widget(std::string_view window) const;

 protected:
  std::shared_ptr<Window> createWindow(const WindowDef& definition) override;
  int runEventLoop() override;
  void quitEventLoop() override;

 private:
  friend class QtWindow;
  QApplication& application_;
  // Border and title bar around a window, in pixels, as the window manager
  // last reported them; used for the outer size of a window not yet shown.
  int decorationWidth_ = 0;
  int decorationHeight_ = 0;
  bool running_ = false;  // inside run()'s event loop
};

// Twips to device-independent pixels and back.
int toPixels(float twips);
float toTwips(int pixels);

}  // namespace milvane::toolkit
