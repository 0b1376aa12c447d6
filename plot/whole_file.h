#pragma once
// A file written whole or not at all: the bytes go to a file beside the old
// one, which takes its place only once every byte is written, so a full
// disk or a folder gone leaves the old file as it was. The charts, the
// logbook's saved log and every export are written so.

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace milvane::plot {

// A file that could not be written: what() is "cannot write PATH: REASON".
class WriteError : public std::runtime_error {
 public:
  WriteError(const std::string& path, std::string reason)
      : std::runtime_error("cannot write " + path + ": " + reason), reason(std::move(reason)) {}
  std::string reason;  // the system's, as Qt words it
};

// path: in the file system's encoding. Throws WriteError.
void writeWhole(const std::string& path, std::string_view bytes);

}  // namespace milvane::plot
