/*
 * Formats one record or a table for output. jsonObject writes named texts as a one-line JSON
 * object, escaping each string and writing null for a missing text. textTable sizes each column to
 * its widest cell, counting UTF-8 characters rather than bytes, so multi-byte signs stay aligned.
 */
#include "cli/formats.h"

#include <algorithm>
#include <cstdio>

namespace milvane::cli {
namespace {

void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

// Characters, not bytes: a UTF-8 sign (U+2212) is one.
std::size_t characters(std::string_view text) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx); U+2212, three bytes,
  // counts as one.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::string jsonObject(std::span<const Named> fields) {
  std::string out = "{";
  for (const Named& field : fields) {
    if (out.size() > 1) out += ", ";
    appendJsonString(out, field.name);
    out += ": ";
    if (field.text) {
      appendJsonString(out, *field.text);
    } else {
      out += "null";
    }
  }
  return out + "}";
}

std::string textTable(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    // Rows may differ in length: widths grows to the longest row seen so far, and a new column
    // starts at 0.
    widths.resize(std::max(widths.size(), row.size()), 0);
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], characters(row[c]));
  }
  std::string out;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      // Every cell but the last is padded to its column's width plus two blanks: width 5 and the
      // text "3.45" give 5 - 4 + 2 = 3 blanks. Trailing blanks are stripped so no line ends in
      // blanks.
      if (c + 1 < row.size()) line.append(widths[c] - characters(row[c]) + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

}  // namespace milvane::cli
