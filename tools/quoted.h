#pragma once
// How a message shows a text the user wrote.

#include <string>
#include <string_view>

namespace milvane::tools {

// A text as a message or a chart names it: longer than 40 characters, cut
// to those with "…" after them (a cell may hold megabytes).
std::string cut(std::string_view text);

// A text in double quotes, as messages show what was typed: "13.4O", cut
// as above.
std::string quoted(std::string_view text);

}  // namespace milvane::tools
