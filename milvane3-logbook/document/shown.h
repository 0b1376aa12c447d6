#pragma once
// A log's text as the logbook's table, lists and messages show it: a cell
// may hold megabytes (a stray paste), and is shown cut after a couple of
// hundred characters, with an ellipsis. Editing a cell gives it whole.

#include <QChar>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "tools/quoted.h"

namespace milvane::logbook {

// A text whole: a cell as editing gives it, a name or message of the program's own.
inline QString text(std::string_view s) { return QString::fromUtf8(s); }

inline QString shown(std::string_view s, qsizetype most = 200) {
  // Only the start is read: enough bytes for that many characters of up to four bytes.
  const std::size_t read = std::min(s.size(), static_cast<std::size_t>(4 * most + 4));
  QString start = text(s.substr(0, read));
  if (start.size() <= most && read == s.size()) return start;
  return start.left(most) + QChar(0x2026);
}

// A text from the log that names something (a column, in a list or a
// message), cut as the messages of both programs cut it.
inline QString named(std::string_view s) { return text(tools::cut(s)); }

}  // namespace milvane::logbook
