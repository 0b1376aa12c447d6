#pragma once
// The forms milvane3-calc writes one record in, besides CSV rows: a JSON
// object and a plain-text table.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace milvane::cli {

// A named text of a record; nothing is JSON's null (a result the window
// would not have written, no message).
struct Named {
  std::string_view name;
  std::optional<std::string_view> text;
};

// {"name": "text", "other": null} on one line, without a line end.
std::string jsonObject(std::span<const Named> fields);

// Rows of texts in columns as wide as their widest text (counted in
// characters), two blanks apart, each row ending in a line feed.
std::string textTable(const std::vector<std::vector<std::string>>& rows);

}  // namespace milvane::cli
