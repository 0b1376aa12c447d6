// The gear tables' editor start, many times over: every choice of a Help
// item starts one editor and returns at once, whether or not the editor
// has ended, and once the editors have ended the program keeps no child,
// zombie or file descriptor of them. With no editor to start, the message
// comes every time and nothing is left behind either.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "tests/stress/stress.h"

namespace milvane::stress {
namespace {

constexpr int kRounds = 10;
const char* const kItems[] = {"mnuTranny", "mnutran02a", "mnutran02c", "mnutran096", "mnutrandf", "mnutranb"};
constexpr int kItemCount = 2 * std::size(kItems);  // both converters

// How long the editors may take to start and end. Under AddressSanitizer a
// process start costs several times as much: Qt then forks the whole
// instrumented process rather than sharing its memory with the child.
constexpr int kDeadlineMs = kAddressSanitizer ? 300000 : 60000;

// The descriptors a started program could leave open in this process: the
// pipes, and the process handles (pidfds), that watch it. Not the ones of
// Qt's own threads, which come and go on their own clock.
int programDescriptors() {
  int count = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (dirent* e = readdir(d)) {
      char target[64] = {};
      const std::string link = std::string("/proc/self/fd/") + e->d_name;
      if (readlink(link.c_str(), target, sizeof target - 1) <= 0) continue;
      const std::string_view t = target;
      if (t.starts_with("pipe:") || t.starts_with("anon_inode:[pidfd]") || t.starts_with("pidfd:")) ++count;
    }
    closedir(d);
  }
  return count;
}

// Processes whose parent is this one and that have ended but not been
// reaped, or that still run.
int children() {
  int count = 0;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return -1;
  while (dirent* e = readdir(proc)) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(e->d_name));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray line = stat.readAll();
    // pid (comm) state ppid ...; comm may hold blanks, so start after ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() > 1 && fields[1].toLong() == getpid()) ++count;
  }
  closedir(proc);
  return count;
}

// A gate the stand-in editors wait at: a named pipe each one reads a line
// from. Every line let through releases one editor; when the gate closes
// (here, or with this process, however it ends) every editor still waiting
// reads the end of the pipe and goes, so none outlives the test.
class Gate {
 public:
  explicit Gate(const QString& path) : path_(path.toStdString()) {
    if (mkfifo(path_.c_str(), 0600) == 0) fd_ = open(path_.c_str(), O_RDWR | O_CLOEXEC);
  }
  ~Gate() {
    if (fd_ >= 0) close(fd_);
  }
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  void letThrough(int editors) const {
    const std::string lines(editors, '\n');
    ASSERT_EQ(write(fd_, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  }

 private:
  std::string path_;
  int fd_ = -1;
};

// Puts one directory in place of PATH for the life of the object.
class OnlyOnPath {
 public:
  explicit OnlyOnPath(const QString& directory) : saved_(qgetenv("PATH")) { qputenv("PATH", directory.toUtf8()); }
  ~OnlyOnPath() { qputenv("PATH", saved_); }
  OnlyOnPath(const OnlyOnPath&) = delete;
  OnlyOnPath& operator=(const OnlyOnPath&) = delete;

 private:
  QByteArray saved_;
};

class EditorStart : public QtProgram {
 protected:
  void SetUp() override {
    QtProgram::SetUp();
    click("frmchoice", "btntrans");
    click("frmchoice", "Command1");
  }
  // Every Help item of both converters once.
  void chooseAll() {
    for (const char* window : {"frmtrans", "frmtrn2"})
      for (const char* item : kItems) choose(window, item);
  }
  // The toolkit learns of each editor's end as an event: events are handled
  // until no editor runs and the toolkit holds no process object of one.
  void letTheEditorsEnd(const QDeadlineTimer& deadline) {
    while ((children() > 0 || tk.programsWatched() > 0) && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
};

TEST_F(EditorStart, EveryChoiceStartsOneEditorAndLeavesNothingBehind) {
  QTemporaryDir bin;
  ASSERT_TRUE(bin.isValid());
  // An editor that notes its start, waits at the gate until the test lets
  // it through, then notes its end: the handlers must return while every
  // editor they started still runs.
  const Gate gate(bin.filePath("gate"));
  ASSERT_TRUE(gate.isOpen());
  {
    QFile script(bin.filePath("xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\n"
                                "echo \"$1\" >> '%1/started.log'\n"
                                "read line < '%2'\n"
                                "echo \"$1\" >> '%1/ended.log'\n")
                     .arg(bin.path(), QString::fromStdString(gate.path()))
                     .toUtf8());
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }
  const auto lines = [&](const char* name) {
    QFile f(bin.filePath(QString::fromLatin1(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
  };
  const auto started = [&] { return lines("started.log"); };
  const OnlyOnPath only(bin.path());
  QDeadlineTimer deadline(kDeadlineMs);
  gate.letThrough(kItemCount);
  chooseAll();  // warm-up: whatever the first start sets up for good
  letTheEditorsEnd(deadline);
  ASSERT_EQ(tk.programsWatched(), 0);
  const int descriptors = programDescriptors();
  const int endedBefore = lines("ended.log");
  ASSERT_EQ(endedBefore, kItemCount);
  for (int round = 0; round < kRounds; ++round) chooseAll();
  const int expected = kItemCount * (kRounds + 1);

  while (started() < expected && !deadline.hasExpired()) QThread::msleep(20);
  EXPECT_EQ(started(), expected);
  // Every choice returned while no editor of the rounds has ended.
  EXPECT_EQ(lines("ended.log"), endedBefore);
  // An editor that ends well shows nothing.
  gate.letThrough(kItemCount * kRounds);
  letTheEditorsEnd(deadline);
  EXPECT_EQ(lines("ended.log"), expected);
  EXPECT_EQ(children(), 0);
  EXPECT_EQ(tk.programsWatched(), 0);
  EXPECT_EQ(programDescriptors(), descriptors);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(EditorStart, NoEditorIsReportedEveryTimeAndLeavesNothingBehind) {
  QTemporaryDir empty;
  const OnlyOnPath only(empty.path());
  chooseAll();
  const int descriptors = programDescriptors();
  for (int round = 0; round < kRounds; ++round) chooseAll();
  ASSERT_EQ(messages.size(), kItemCount * (kRounds + 1));
  for (const QMessageBox::Icon icon : icons) EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_EQ(children(), 0);
  EXPECT_EQ(tk.programsWatched(), 0);
  EXPECT_EQ(programDescriptors(), descriptors);
  EXPECT_TRUE(window("frmtrans")->isVisible());
  EXPECT_TRUE(window("frmtrn2")->isVisible());
}

}  // namespace
}  // namespace milvane::stress
