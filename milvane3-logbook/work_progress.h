#pragma once
// Opening a long log, or computing its runs anew: the work runs on a worker
// thread while the window's thread goes on handling its events and painting,
// under a bar that shows once the work takes longer than a moment, with
// Cancel where the work can stop. The work builds what it makes on the side;
// the window puts it in place once the work is done, so a cancelled open or
// recompute leaves nothing behind.

#include <QProgressDialog>
#include <QString>

#include <atomic>
#include <functional>

#include "runlog/log.h"

class QWidget;

namespace milvane::logbook {

class WorkProgress {
 public:
  // The bar's steps, and the share of them reading the bytes takes (the
  // rest is computing the runs).
  static constexpr int kSteps = 1000;
  static constexpr int kReading = 400;

  // name: the dialog's object name; title: its window title.
  WorkProgress(QWidget* window, const QString& title, const QString& label, const QString& name);

  // Without Cancel: work that must end once begun (an undo).
  void withoutCancel();

  // The progress of one part of the work, from one step of the bar to
  // another; told from the worker, which waits until the bar shows it;
  // false once the user cancelled.
  runlog::Progress part(int from, int to);

  // The work on a worker thread, this thread handling its events until it
  // ends (no click or key reaches the window until the bar shows); what it
  // throws, runlog::Cancelled included, is thrown again here.
  void run(const std::function<void()>& work);

  // The bar gone, before a message that must not stand behind it.
  void end() { dialog_.reset(); }

  // While the user is asked how to read the log: no bar behind the
  // question, and the computing that follows waits its own moment.
  void pauseBeforeComputing();

 private:
  QProgressDialog dialog_;
  std::atomic<bool> cancelled_{false};
};

}  // namespace milvane::logbook
