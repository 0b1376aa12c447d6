/*
 * With a path, Output writes into a temporary file beside that path, made by mkstemp from the path
 * plus six characters, and commit renames it over the path only when every write succeeded. The
 * path therefore keeps its old content or gets the whole new text. An Output destroyed before a
 * successful commit removes its temporary file. While the temporary file exists, its name is also
 * kept in a fixed buffer, so that a handler for SIGINT, SIGTERM, SIGHUP or SIGPIPE can remove it
 * before the process ends by that signal.
 */
#include "milvane3-calc/output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace milvane::cli {
namespace {

// The temporary file of the run, for the signal handler: an interrupted
// run takes it away and then ends as the signal would have ended it.
char interruptedFile[4096];

extern "C" void removeAndStop(int signal) {
  // The handler only calls unlink, signal and raise. Resetting to the default action and raising
  // again ends the process with the signal's own status.
  if (interruptedFile[0] != '\0') unlink(interruptedFile);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

mode_t modeForNewFile() {
  // umask can only be read by setting it, so it is set to 0 and put back at once; with a mask of
  // 022, the mode is 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

Output::Output(std::string path) : path_(std::move(path)) {
  if (path_.empty()) return;
  struct stat existing {};
  if (stat(path_.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
    throw std::runtime_error("cannot write " + path_ + ": it is a folder");
  std::vector<char> name(path_.begin(), path_.end());
  for (char c : std::string_view(".XXXXXX")) name.push_back(c);
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) throw std::runtime_error("cannot write " + path_ + ": " + std::strerror(errno));
  temporary_ = name.data();
  stream_ = fdopen(fd, "wb");
  if (stream_ == nullptr) {
    close(fd);
    unlink(temporary_.c_str());
    throw std::runtime_error("cannot write " + path_ + ": " + std::strerror(errno));
  }
  // A name too long for the buffer gets no handlers, and an interrupted run then leaves that
  // temporary file behind.
  if (temporary_.size() < sizeof interruptedFile) {
    std::memcpy(interruptedFile, temporary_.c_str(), temporary_.size() + 1);
    std::signal(SIGINT, removeAndStop);
    std::signal(SIGTERM, removeAndStop);
    std::signal(SIGHUP, removeAndStop);
    std::signal(SIGPIPE, removeAndStop);
  }
}

Output::~Output() {
  if (temporary_.empty()) return;
  if (stream_ != nullptr) std::fclose(stream_);
  unlink(temporary_.c_str());
  interruptedFile[0] = '\0';
}

void Output::write(std::string_view text) {
  // A short write is remembered, and commit reports it.
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) failed_ = true;
}

bool Output::commit() {
  if (std::fflush(stream_) != 0 || std::ferror(stream_) || failed_) {
    // A failed fwrite may leave errno at 0; EIO keeps the caller's strerror from saying there was
    // no error.
    if (errno == 0) errno = EIO;
    return false;
  }
  if (temporary_.empty()) return true;
  struct stat old {};
  // An existing file keeps its permission bits. A new one gets 0666 less the umask, as open would
  // give, instead of the 0600 that mkstemp creates.
  const mode_t mode = stat(path_.c_str(), &old) == 0 ? (old.st_mode & 07777) : modeForNewFile();
  const int fd = fileno(stream_);
  // fsync before the rename, so the renamed file's content is on disk.
  if (fchmod(fd, mode) != 0 || fsync(fd) != 0) return false;
  if (std::fclose(stream_) != 0) {
    // stream_ is cleared even when fclose fails, so the destructor does not close it a second
    // time.
    stream_ = nullptr;
    return false;
  }
  stream_ = nullptr;
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    const int saved = errno;
    // After a failed rename the temporary file is removed, with errno kept for the caller's
    // message.
    unlink(temporary_.c_str());
    errno = saved;
    temporary_.clear();
    interruptedFile[0] = '\0';
    return false;
  }
  temporary_.clear();
  interruptedFile[0] = '\0';
  return true;
}

}  // namespace milvane::cli
