#pragma once
// What the product's bench driver and the floor share: the clock, the peak
// resident memory, and the hook that sees a window's first paint. Plain Qt;
// nothing of milvane3's own.

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <utility>

namespace bench {

// The system-wide monotonic clock, so that the runner's start time and the
// child's paint time can be compared.
inline std::int64_t nowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// CPU time this process has used, in seconds: steadier than the clock on a
// busy machine, though it leaves out the display server's share.
inline double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A field of /proc/self/status in kB (VmHWM: peak resident; VmRSS: now).
inline long statusKb(const char* field) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  char line[256];
  long kb = -1;
  const std::size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f) != nullptr)
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') kb = std::strtol(line + n + 1, nullptr, 10);
  std::fclose(f);
  return kb;
}

// One line of the report the runner reads: "key value".
inline void report(const char* key, double value) {
  std::printf("%s %.6f\n", key, value);
  std::fflush(stdout);
}

// Calls back once, at the first paint event of any widget in the top-level
// window with that object name.
class FirstPaint : public QObject {
 public:
  FirstPaint(QString window, std::function<void()> then) : window_(std::move(window)), then_(std::move(then)) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      auto* w = qobject_cast<QWidget*>(object);
      if (w != nullptr && w->window()->objectName() == window_) {
        seen_ = true;
        then_();
      }
    }
    return false;
  }

 private:
  QString window_;
  std::function<void()> then_;
  bool seen_ = false;
};

// Runs the action once the event loop has had time to show and paint what
// is pending.
inline void after(int ms, std::function<void()> action) { QTimer::singleShot(ms, qApp, std::move(action)); }

// How long the programs wait after a first paint before they measure, so
// that both have settled.
inline constexpr int kSettleMs = 400;

}  // namespace bench
