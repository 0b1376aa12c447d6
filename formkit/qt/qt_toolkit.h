#pragma once
// The Qt 6 Widgets binding: one place that turns a window definition into
// widgets. Twips become device-independent pixels at 15 twips a pixel (Qt
// scales them for high-DPI screens, and pictures are drawn for the screen's
// device pixel ratio); positions count from the top-left corner of the
// primary screen, whose size the toolkit reports as the screen size. MS Sans
// Serif becomes a sans-serif of the same widths where one is installed
// (Liberation Sans or Arimo), else the desktop's sans-serif, at the same
// point size, made smaller only where a caption would otherwise be clipped.
// A label that a text box or button overlaps lays its caption out in the
// part of it left clear, and lies beneath them. Frames are drawn the classic
// way, their title on the border line.
//
// Colours: where a window or control fixes its background, its text colour
// is fixed too (the one its definition gives, else black), and an option
// button on it draws its indicator in the colours Qt derives from that
// background, so that no theme puts light text or a dark indicator on it;
// everything else takes the desktop theme's colours.
//
// Every widget carries its control's name as objectName and an accessible
// name: a text box has its naming label as buddy and name, a button, option
// or frame its caption, a frame without caption and an image their role; a
// text box shows its role as tooltip. Enter presses the focused push button
// (there is no default button).

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formkit/toolkit.h"

class QApplication;
class QMenu;
class QMessageBox;
class QStyle;
class QWidget;

namespace milvane::formkit {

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
  // Builds the window from its definition, in these steps.
  void build();
  void createClient();
  QWidget* createControl(const ControlDef& c);
  void setColours(QWidget* w, const ControlDef& c);
  Colour backgroundBehind(const ControlDef& c) const;
  void setFontAndCaption(QWidget* w, const ControlDef& c);
  void describe(QWidget* w, const ControlDef& c);
  void nameTextBoxesByTheirLabels();
  void createMenus();
  void setFocusOrder();
  void placeAsDesigned();
  // The frame the window manager gave the window, and placing it again.
  QSize frame() const;
  void notePlacement();
  void frameSeen();
  void lookForTheFrameLater();
  void expectMove(QPoint to);
  void lookAgainSoon();

  QtToolkit& toolkit_;
  QPointer<QMainWindow> window_;
  // Receiver of every signal connection into this window's handlers; it
  // goes with the widgets, so no signal reaches a window that is gone.
  std::unique_ptr<QObject> receiver_;
  std::map<std::string, QPointer<QWidget>, std::less<>> controls_;
  // Where the system last placed the window (its frame's top-left corner, in
  // pixels) and the frame it placed it by; forgotten once the window is
  // hidden, by when the window manager has framed it.
  std::optional<QPoint> placedAt_;
  QSize placedFrame_;
  // Where the window's frame stood when it was last hidden; it is put back
  // there once it is shown and framed again.
  std::optional<QPoint> returnTo_;
  // How many more times to look for a frame that the window manager has not
  // reported yet, since the window was last shown.
  int framePolls_ = 0;
  bool lookPending_ = false;
  bool frameWatched_ = false;
  // Where the toolkit last moved the window's frame, for a moment after:
  // how many more times it is moved there again, and since when.
  std::optional<QPoint> movingTo_;
  int moveTries_ = 0;
  bool serverElsewhere_ = false;  // the X server had the frame elsewhere than Qt at the last look
  std::chrono::steady_clock::time_point movedAt_;
};

class QtToolkit : public Toolkit {
 public:
  explicit QtToolkit(QApplication& application);
  ~QtToolkit() override;

  // For tests: called with each message box once it is open; the box is
  // then accepted, so a test never hangs on a modal dialog.
  std::function<void(QMessageBox&)> answerMessageBox;

  float screenWidth() const override;
  float screenHeight() const override;
  void messageBox(std::string_view text, MessageStyle style) override;
  void startProgram(std::string_view program, const std::vector<std::string>& arguments,
                    std::string failure) override;
  void processEvents() override;
  std::string applicationDirectory() const override;
  calc::NumberLocale numberLocale() const override;

  // The Qt window of a loaded window, or nullptr.
  QMainWindow* widget(std::string_view window) const;

  // The programs started whose end the toolkit has not yet taken in: until
  // then each one's process object holds its descriptors.
  int programsWatched() const;

 protected:
  std::shared_ptr<Window> createWindow(const WindowDef& definition) override;
  int runEventLoop() override;
  void quitEventLoop() override;

 private:
  friend class QtWindow;
  QApplication& application_;
  // The face every caption is drawn in.
  QString captionFamily_;
  // The desktop's style with classic frames; frames use it, nothing else.
  std::unique_ptr<QStyle> frameStyle_;
  // Border and title bar around a window, in pixels, as the window manager
  // last reported them; used for the outer size of a window not yet shown.
  int decorationWidth_ = 0;
  int decorationHeight_ = 0;
  bool running_ = false;  // inside run()'s event loop
  // Parent of the processes of the programs started and not yet ended.
  std::unique_ptr<QObject> programs_ = std::make_unique<QObject>();
};

// Twips to device-independent pixels and back.
int toPixels(float twips);
float toTwips(int pixels);

// The face that stands in for MS Sans Serif, given the installed families:
// Liberation Sans or else Arimo (both have the widths of the classic Windows
// sans-serif, so captions fit where they were designed to), else the
// desktop's sans-serif ("Sans Serif").
QString captionFamily(const QStringList& installed);

}  // namespace milvane::formkit
