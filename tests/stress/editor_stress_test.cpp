// The gear tables' editor start, many times over: every choice of a Help
// item starts one editor and returns at once, whether or not the editor
// has ended, and once the editors have ended the program keeps no child,
// zombie or file descriptor of them. With no editor to start, the message
// comes every time and nothing is left behind either.

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <dirent.h>
#include <unistd.h>

#include "tests/stress/stress.h"

namespace milvane::stress {
namespace {

constexpr int kRounds = 10;
const char* const kItems[] = {"mnuTranny", "mnutran02a", "mnutran02c", "mnutran096", "mnutrandf", "mnutranb"};

int openDescriptors() {
  int count = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d) != nullptr) ++count;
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

class EditorStart : public QtStress {
 protected:
  void SetUp() override {
    QtStress::SetUp();
    press("frmchoice", "btntrans");
    press("frmchoice", "Command1");
  }
  // Every Help item of both converters once; the longest choice, in ms.
  qint64 chooseAll() {
    qint64 longest = 0;
    for (const char* window : {"frmtrans", "frmtrn2"})
      for (const char* item : kItems) {
        QElapsedTimer t;
        t.start();
        choose(window, item);
        longest = std::max(longest, t.elapsed());
      }
    return longest;
  }
  // The toolkit learns of each editor's end as an event: events are handled
  // until no editor runs, and the processes' objects are gone.
  static void letTheEditorsEnd(const QDeadlineTimer& deadline) {
    while (children() > 0 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST_F(EditorStart, EveryChoiceStartsOneEditorAndLeavesNothingBehind) {
  QTemporaryDir bin;
  ASSERT_TRUE(bin.isValid());
  // An editor that notes its start, then stays a little, so that some are
  // still running while the next ones start.
  const QString log = bin.filePath("started.log");
  const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
  ASSERT_FALSE(sleep.isEmpty());
  {
    QFile script(bin.filePath("xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n'%2' 0.2\n").arg(log, sleep).toUtf8());
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }
  const auto started = [&] {
    QFile f(log);
    return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
  };
  const OnlyOnPath only(bin.path());
  QDeadlineTimer deadline(30000);
  chooseAll();  // warm-up: whatever the first start sets up for good
  letTheEditorsEnd(deadline);
  const int descriptors = openDescriptors();
  qint64 longest = 0;
  for (int round = 0; round < kRounds; ++round) longest = std::max(longest, chooseAll());
  const int expected = 12 * (kRounds + 1);

  while (started() < expected && !deadline.hasExpired()) QThread::msleep(20);
  EXPECT_EQ(started(), expected);
  // The handlers did not wait for the editors, which each take 200 ms.
  EXPECT_LT(longest, 150);
  // An editor that ends well shows nothing.
  letTheEditorsEnd(deadline);
  EXPECT_EQ(children(), 0);
  EXPECT_EQ(openDescriptors(), descriptors);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(EditorStart, NoEditorIsReportedEveryTimeAndLeavesNothingBehind) {
  QTemporaryDir empty;
  const OnlyOnPath only(empty.path());
  chooseAll();
  const int descriptors = openDescriptors();
  for (int round = 0; round < kRounds; ++round) chooseAll();
  ASSERT_EQ(boxes.size(), 12u * (kRounds + 1));
  for (const Box& b : boxes) EXPECT_EQ(b.icon, QMessageBox::Warning);
  EXPECT_EQ(children(), 0);
  EXPECT_EQ(openDescriptors(), descriptors);
  EXPECT_TRUE(window("frmtrans")->isVisible());
  EXPECT_TRUE(window("frmtrn2")->isVisible());
}

}  // namespace
}  // namespace milvane::stress
