/*
 * Shortens and quotes user text for messages, counting UTF-8 characters, not bytes.
 */
#include "tools/quoted.h"

#include <cstddef>

namespace milvane::tools {

std::string cut(std::string_view text) {
  // Cut after its first 40 characters, each whole.
  constexpr std::size_t kShown = 40;
  std::size_t end = 0, shown = 0;
  while (end < text.size() && shown < kShown) {
    // A lead byte plus its 10xxxxxx continuation bytes counts once, so "é" (C3 A9) is never split.
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    ++shown;
  }
  std::string out(text.substr(0, end));
  if (end < text.size()) out.append("\u2026");
  return out;
}

std::string quoted(std::string_view text) { return '"' + cut(text) + '"'; }

}  // namespace milvane::tools
