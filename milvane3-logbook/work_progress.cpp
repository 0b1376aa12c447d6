#include "milvane3-logbook/work_progress.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace milvane::logbook {

WorkProgress::WorkProgress(QWidget* window, const QString& title, const QString& label, const QString& name)
    : dialog_(label, QStringLiteral("Cancel"), 0, kSteps, window) {
  dialog_.setObjectName(name);
  dialog_.setWindowTitle(title);
  dialog_.setWindowModality(Qt::WindowModal);
  dialog_.setMinimumDuration(500);
}

void WorkProgress::withoutCancel() { dialog_.setCancelButton(nullptr); }

runlog::Progress WorkProgress::part(int from, int to) {
  return [this, from, to](std::size_t done, std::size_t total) {
    const double share = total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
    const int step = from + static_cast<int>(share * (to - from));
    // The bar shows each step before the work goes on, and a Cancel pressed
    // by then stops it here.
    const auto show = [this, step] {
      dialog_.setValue(step);
      if (dialog_.wasCanceled()) cancelled_ = true;
    };
    if (QThread::currentThread() == dialog_.thread()) {
      show();
    } else {
      QMetaObject::invokeMethod(&dialog_, show, Qt::BlockingQueuedConnection);
    }
    return !cancelled_;
  };
}

namespace {

// One worker for the logbook's long work, kept for the program's life: a log
// opened again reuses the memory the last one freed, as on one thread.
QThreadPool& worker() {
  static QThreadPool pool;
  static const bool once = [] {
    pool.setMaxThreadCount(1);
    pool.setExpiryTimeout(-1);
    return true;
  }();
  (void)once;
  return pool;
}

}  // namespace

void WorkProgress::run(const std::function<void()>& work) {
  std::exception_ptr failure;
  QFutureWatcher<void> done;  // its end wakes the loop below
  done.setFuture(QtConcurrent::run(&worker(), [&work, &failure] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
  }));
  while (!done.isFinished())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents |
                                    (dialog_.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents));
  if (failure) std::rethrow_exception(failure);
}

void WorkProgress::pauseBeforeComputing() {
  dialog_.reset();
  dialog_.setMinimum(kReading);
}

}  // namespace milvane::logbook
