#pragma once
// Where milvane3-calc writes: the standard output, or a file given with
// --output. A file is written through a temporary file in the same folder,
// renamed into place only when the run is complete: a failed or
// interrupted run never leaves half a file over an old one.

#include <cstdio>
#include <string>
#include <string_view>

namespace milvane::cli {

class Output {
 public:
  // The standard output when path is empty. std::runtime_error naming the
  // folder when no temporary file can be made there.
  explicit Output(std::string path);
  ~Output();  // an output not committed is removed
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void write(std::string_view text);
  // Ends the output: flushes it and, for a file, renames it into place
  // (with the old file's permissions, or the usual ones for a new file).
  // False, with errno set, when that fails; the old file is left as it was.
  bool commit();

 private:
  std::string path_;
  std::string temporary_;
  std::FILE* stream_ = stdout;
  bool failed_ = false;
};

}  // namespace milvane::cli
