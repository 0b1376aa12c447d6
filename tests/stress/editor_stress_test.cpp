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
  // Every Help item of both converters once.
  void chooseAll() {
    for (const char* window : {"frmtrans", "frmtrn2"})
      for (const char* item : kItems) choose(window, item);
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
  // An editor that notes its start, stays until the test releases it (20 s
  // at most), then notes its end: the handlers must return while every
  // editor they started still runs.
  const QString release = bin.filePath("release");
  const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
  ASSERT_FALSE(sleep.isEmpty());
  {
    QFile script(bin.filePath("xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\n"
                                "echo \"$1\" >> '%1/started.log'\n"
                                "i=0\n"
                                "while [ ! -e '%2' ] && [ $i -lt 400 ]; do '%3' 0.05; i=$((i+1)); done\n"
                                "echo \"$1\" >> '%1/ended.log'\n")
                     .arg(bin.path(), release, sleep)
                     .toUtf8());
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }
  const auto lines = [&](const char* name) {
    QFile f(bin.filePath(QString::fromLatin1(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
  };
  const auto started = [&] { return lines("started.log"); };
  const auto releaseAll = [&] { QFile(release).open(QIODevice::WriteOnly); };
  const OnlyOnPath only(bin.path());
  QDeadlineTimer deadline(60000);
  releaseAll();
  chooseAll();  // warm-up: whatever the first start sets up for good
  letTheEditorsEnd(deadline);
  const int descriptors = openDescriptors();
  const int endedBefore = lines("ended.log");
  ASSERT_TRUE(QFile::remove(release));
  for (int round = 0; round < kRounds; ++round) chooseAll();
  const int expected = 12 * (kRounds + 1);

  while (started() < expected && !deadline.hasExpired()) QThread::msleep(20);
  EXPECT_EQ(started(), expected);
  // Every choice returned while no editor of the rounds has ended.
  EXPECT_EQ(lines("ended.log"), endedBefore);
  // An editor that ends well shows nothing.
  releaseAll();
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
