#pragma once
// How a message shows a text the user wrote.

#include <string>
#include <string_view>

namespace milvane::tools {

// A text in double quotes, as messages show what was typed: "13.4O"; a
// text longer than 40 characters cut to those with "…" after them.
std::string quoted(std::string_view text);

}  // namespace milvane::tools
