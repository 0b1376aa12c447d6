/*
 * Starts programs found on PATH, each as a QProcess child of one owner object, and reports failure
 * through the callback: a program not found, a failed start, a crash or a non-zero exit status.
 * Each process deletes itself once it ends; the destructor kills those still running.
 */
#include "formkit/qt/program_starter.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <utility>

namespace milvane::formkit {

ProgramStarter::ProgramStarter(std::function<void(const std::string& failure)> failed)
    : failed_(std::move(failed)) {}

ProgramStarter::~ProgramStarter() {
  // Disconnected first, so that a kill emits nothing into the handlers: no failure is reported,
  // and no deleteLater is queued during destruction. waitForFinished then blocks until the killed
  // process is gone.
  for (QProcess* process : programs_->findChildren<QProcess*>()) {
    process->disconnect();
    if (process->state() == QProcess::NotRunning) continue;
    process->kill();
    process->waitForFinished();
  }
}

void ProgramStarter::start(std::string_view program, const std::vector<std::string>& arguments,
                           std::string failure) {
  const QString path = QStandardPaths::findExecutable(QString::fromUtf8(program));
  if (path.isEmpty()) {
    failed_(failure);
    return;
  }
  auto* process = new QProcess(programs_.get());
  process->setProgram(path);
  QStringList args;
  for (const std::string& a : arguments) args << QString::fromUtf8(a);
  process->setArguments(args);
  // It writes where this program writes and reads nothing, as a detached
  // program would; so does what it starts, which outlives it.
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setStandardInputFile(QProcess::nullDevice());
  // Copied into both connections with its own failure text. It uses deleteLater, since it runs
  // inside the process's own signal.
  const auto ended = [this, process, failure = std::move(failure)](bool failed) {
    process->deleteLater();
    if (failed) failed_(failure);
  };
  // Only FailedToStart is handled here: a process that never started emits no finished. A crash
  // comes through finished as CrashExit.
  QObject::connect(process, &QProcess::errorOccurred, process, [ended](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) ended(true);
  });
  QObject::connect(process, &QProcess::finished, process, [ended](int code, QProcess::ExitStatus status) {
    ended(status == QProcess::CrashExit || code != 0);
  });
  process->start();
}

int ProgramStarter::watched() const {
  // Direct children only. A process that has ended still counts until its deferred deletion has
  // run.
  return static_cast<int>(programs_->findChildren<QProcess*>(Qt::FindDirectChildrenOnly).size());
}

}  // namespace milvane::formkit
