#pragma once
// How milvane3-calc writes what it computed: records of named texts in one
// of three forms, text for a reader, CSV and JSON for a program.
//
// A record is a row of texts under columns. Each column has a name (the
// CSV header's and the JSON key) and, where the text form shows it, a
// caption. A text may be nothing: a result the window would not have
// written, no message. CSV writes it as an empty cell, JSON as null, and
// the text form leaves it out.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/number.h"

namespace milvane::cli {

enum class Format { Text, Csv, Json };

// The names of the forms as options take them, the default first.
std::span<const std::string> formatNames();
// "text (default), csv or json", for --help.
std::string formatChoices();
// The form of that name; Format::Text for a name that is none.
Format formatNamed(std::string_view name);

struct Column {
  std::string_view name;
  std::string caption;  // in the text form; empty where a record's text form leaves the column out
};

using Text = std::optional<std::string_view>;

// The column of a run's message, and the member of a list's.
inline constexpr std::string_view kMessageColumn = "message";

class RecordWriter {
 public:
  // delimiter: of the CSV form's cells.
  RecordWriter(Format format, std::vector<Column> columns, char delimiter)
      : format_(format), columns_(std::move(columns)), delimiter_(delimiter) {}

  // One record by itself. Text: a line "Caption: text" for each captioned
  // column with a text. CSV: the header and the row. JSON: one object on a
  // line.
  std::string record(std::span<const Text> texts) const;

  // Records of a list named `name` and the message about them (nothing:
  // none). Text: a table under the captions, in columns as wide as their
  // widest text. CSV: the header and a row for each record; the message is
  // not written. JSON: {"name": [objects], "message": ...} on a line.
  std::string list(std::string_view name, const std::vector<std::vector<Text>>& records, Text message) const;

 private:
  Format format_;
  std::vector<Column> columns_;
  char delimiter_;
};

}  // namespace milvane::cli
