#pragma once
// What the stress tests share: a Qt toolkit started on the project, with
// every message box answered and recorded, and the memory measure.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include "app/project.h"
#include "toolkit/qt/qt_toolkit.h"

namespace milvane::stress {

// Resident memory of this process in bytes.
inline long residentBytes() {
  long pages = 0, resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return -1;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = -1;
  std::fclose(statm);
  return resident * sysconf(_SC_PAGESIZE);
}

// AddressSanitizer keeps freed memory in quarantine, so resident memory says
// nothing about leaks there; its leak detector guards that build instead.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

class QtStress : public testing::Test {
 protected:
  struct Box {
    QString text;
    QMessageBox::Icon icon;
  };

  void SetUp() override {
    tk.answerMessageBox = [this](QMessageBox& box) { boxes.push_back({box.text(), box.icon()}); };
    tk.start(app::projectRecord());
  }
  void TearDown() override {
    if (!tk.ended()) tk.end();
    settle();
  }

  // Runs what is pending, then deletes the widgets of unloaded windows.
  static void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QMainWindow* window(const char* name) const { return tk.widget(name); }
  void press(const char* windowName, const char* button) const {
    window(windowName)->findChild<QPushButton*>(button)->click();
  }
  void choose(const char* windowName, const char* item) const {
    window(windowName)->findChild<QAction*>(item)->trigger();
  }
  QLineEdit* box(const char* windowName, const char* name) const {
    return window(windowName)->findChild<QLineEdit*>(name);
  }

  toolkit::QtToolkit tk{*qApp};
  std::vector<Box> boxes;
};

}  // namespace milvane::stress
