/*
 * Turns rows of optional texts into the three output forms. RecordWriter::record and
 * RecordWriter::list switch on format_ and build the whole output in one string. JSON goes through
 * appendJsonString, which escapes quotes, backslashes and control bytes. CSV goes through
 * runlog::appendRow. The text form's list is lined up by textTable, which measures cells in
 * characters rather than bytes. formatNamed turns an index into formatNames() straight into a
 * Format, so that array must stay in the enumerators' order.
 */
#include "milvane3-calc/records.h"

#include <algorithm>
#include <cstdio>

#include "runlog/csv.h"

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

// "name": "text", or "name": null.
void appendJsonMember(std::string& out, std::string_view name, const Text& text) {
  appendJsonString(out, name);
  out += ": ";
  if (text) {
    appendJsonString(out, *text);
  } else {
    out += "null";
  }
}

// {"name": "text", "other": null}, without a line end.
void appendJsonObject(std::string& out, std::span<const Column> columns, std::span<const Text> texts) {
  out += '{';
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (c > 0) out += ", ";
    // texts is indexed by column number without a check, so it needs at least as many entries as
    // columns.
    appendJsonMember(out, columns[c].name, texts[c]);
  }
  out += '}';
}

void appendCsvHeader(std::string& out, std::span<const Column> columns, char delimiter) {
  std::vector<std::string_view> names;
  for (const Column& column : columns) names.push_back(column.name);
  runlog::appendRow(out, names, delimiter);
}

void appendCsvRow(std::string& out, std::span<const Text> texts, char delimiter) {
  std::vector<std::string_view> cells;
  for (const Text& text : texts) cells.push_back(text.value_or(""));
  runlog::appendRow(out, cells, delimiter);
}

// Characters, not bytes: a UTF-8 sign (U+2212) is one.
std::size_t characters(std::string_view text) {
  // Counts each byte that is not a UTF-8 continuation byte (bit pattern 10xxxxxx), so a three-byte
  // sign counts as one.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Rows of texts in columns as wide as their widest text, two blanks apart,
// each row ending in a line feed.
std::string textTable(const std::vector<std::vector<std::string_view>>& rows) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    // Rows may differ in length. widths grows to the longest row, and each new entry starts at 0.
    widths.resize(std::max(widths.size(), row.size()), 0);
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], characters(row[c]));
  }
  std::string out;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      // The last cell gets no padding. With a column 5 wide, a cell "ab" is followed by 5 - 2 + 2
      // = 5 blanks.
      if (c + 1 < row.size()) line.append(widths[c] - characters(row[c]) + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

}  // namespace

std::span<const std::string> formatNames() {
  // In the order of Format.
  static const std::string kNames[] = {"text", "csv", "json"};
  return kNames;
}

std::string formatChoices() {
  const auto names = formatNames();
  // Needs at least one name. With three names this gives "text (default), csv or json": the last
  // name is joined by " or " and the others by ", ".
  std::string out = names[0] + " (default)";
  for (std::size_t i = 1; i < names.size(); ++i) out += (i + 1 < names.size() ? ", " : " or ") + names[i];
  return out;
}

Format formatNamed(std::string_view name) {
  const auto names = formatNames();
  const auto found = std::find(names.begin(), names.end(), name);
  // An unknown name falls back to Text rather than failing.
  return found == names.end() ? Format::Text : static_cast<Format>(found - names.begin());
}

std::string RecordWriter::record(std::span<const Text> texts) const {
  std::string out;
  switch (format_) {
    case Format::Text:
      for (std::size_t c = 0; c < columns_.size(); ++c)
        if (!columns_[c].caption.empty() && texts[c]) out += columns_[c].caption + ": " + std::string(*texts[c]) + "\n";
      break;
    case Format::Csv:
      // Each single CSV record carries its own header line.
      appendCsvHeader(out, columns_, delimiter_);
      appendCsvRow(out, texts, delimiter_);
      break;
    case Format::Json:
      appendJsonObject(out, columns_, texts);
      out += '\n';
      break;
  }
  return out;
}

std::string RecordWriter::list(std::string_view name, const std::vector<std::vector<Text>>& records,
                               Text message) const {
  std::string out;
  switch (format_) {
    case Format::Text: {
      // Row 0 holds every caption, empty ones included, so the table's first line is its header.
      std::vector<std::vector<std::string_view>> rows(1);
      for (const Column& column : columns_) rows[0].push_back(column.caption);
      for (const auto& record : records) {
        rows.emplace_back();
        for (const Text& text : record) rows.back().push_back(text.value_or(""));
      }
      out = textTable(rows);
      break;
    }
    case Format::Csv:
      appendCsvHeader(out, columns_, delimiter_);
      // The CSV form has no place for message, so it is dropped here.
      for (const auto& record : records) appendCsvRow(out, record, delimiter_);
      break;
    case Format::Json: {
      out += '{';
      appendJsonString(out, name);
      out += ": [";
      for (std::size_t r = 0; r < records.size(); ++r) {
        if (r > 0) out += ", ";
        appendJsonObject(out, columns_, records[r]);
      }
      out += "], ";
      // The message member is always present and is written as null when there is none.
      appendJsonMember(out, kMessageColumn, message);
      out += "}\n";
      break;
    }
  }
  return out;
}

}  // namespace milvane::cli
