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
//
// Each concern has a file of its own beside this one: the caption fonts
// (caption_font.h), the pictures of image controls (picture.h), the classic
// frames (classic_frame.h), where a window stands once the window manager
// has framed it (frame_placement.h, x11_frame.h), the programs started
// (program_starter.h) and the message boxes (message_box.h).

#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formkit/qt/program_starter.h"
#include "formkit/toolkit.h"

class QApplication;
class QMainWindow;
class QMessageBox;
class QStyle;

namespace milvane::formkit {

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
  QApplication& application_;
  // The face every caption is drawn in.
  QString captionFamily_;
  // The desktop's style with classic frames; frames use it, nothing else.
  std::unique_ptr<QStyle> frameStyle_;
  // Border and title bar around a window, in pixels, as the window manager
  // last framed one; the outer size of a window not yet shown takes it.
  QSize frameEstimate_;
  ProgramStarter programs_;
  bool running_ = false;  // inside run()'s event loop
};

// Twips to device-independent pixels and back.
int toPixels(float twips);
float toTwips(int pixels);

}  // namespace milvane::formkit
