// The record forms of milvane3-calc: one record and a list of records, each
// in text, CSV and JSON, with the cases that set the forms apart (a text
// that is nothing, a cell that needs quotes, a sign of more than one byte,
// a list with no record).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "milvane3-calc/records.h"

namespace milvane::cli {
namespace {

const std::vector<Column> kRunColumns{{"et", ""}, {"et-hp", "ET HP"}, {"mph-hp", "MPH HP"}, {kMessageColumn, ""}};

struct RecordCase {
  const char* name;
  Format format;
  char delimiter;
  std::vector<Text> texts;
  const char* written;
};
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class OneRecord : public testing::TestWithParam<RecordCase> {};

TEST_P(OneRecord, IsWrittenInItsForm) {
  const RecordCase& c = GetParam();
  EXPECT_EQ(RecordWriter(c.format, kRunColumns, c.delimiter).record(c.texts), c.written);
}

const RecordCase kRecordCases[] = {
    // The text form shows the captioned columns that have a text, and nothing else.
    {"text_results_only", Format::Text, ',', {"12.5", "348", "300", std::nullopt}, "ET HP: 348\nMPH HP: 300\n"},
    {"text_result_not_written", Format::Text, ',', {"x", std::nullopt, std::nullopt, "Bad entry, recheck entries"}, ""},
    // CSV: the header, then the row; nothing is an empty cell, a cell with
    // the delimiter or a quote is quoted.
    {"csv_nothing_is_empty", Format::Csv, ',', {"x", std::nullopt, std::nullopt, "Bad entry, recheck entries"},
     "et,et-hp,mph-hp,message\nx,,,\"Bad entry, recheck entries\"\n"},
    {"csv_semicolon_leaves_a_comma_plain", Format::Csv, ';', {"12,5", "348", "300", std::nullopt},
     "et;et-hp;mph-hp;message\n12,5;348;300;\n"},
    // JSON: one object on a line; nothing is null, a quote and a control
    // character are escaped.
    {"json_null_and_escapes", Format::Json, ',', {"1\"2\t\x01", "348", std::nullopt, std::nullopt},
     "{\"et\": \"1\\\"2\\t\\u0001\", \"et-hp\": \"348\", \"mph-hp\": null, \"message\": null}\n"},
};
INSTANTIATE_TEST_SUITE_P(Forms, OneRecord, testing::ValuesIn(kRecordCases),
                         [](const auto& info) { return std::string(info.param.name); });

const std::vector<Column> kGearColumns{{"gear", "Gear"}, {"mph", "MPH"}, {"drop", "Drop"}};

TEST(RecordList, TextIsATableAlignedByCharacters) {
  // U+2212, the minus sign of some notations, is three bytes and one character.
  const std::vector<std::vector<Text>> rows{{"1st", "\u221250", "1200"}, {"2nd", "101.5", std::nullopt}};
  EXPECT_EQ(RecordWriter(Format::Text, kGearColumns, ',').list("gears", rows, std::nullopt),
            "Gear  MPH    Drop\n"
            "1st   \u221250    1200\n"
            "2nd   101.5\n");
}

TEST(RecordList, CsvAndJsonWithTheMessage) {
  const std::vector<std::vector<Text>> rows{{"1st", "50", "1200"}, {"2nd", "101.5", std::nullopt}};
  EXPECT_EQ(RecordWriter(Format::Csv, kGearColumns, ';').list("gears", rows, "Bad entry, recheck entries"),
            "gear;mph;drop\n1st;50;1200\n2nd;101.5;\n");
  EXPECT_EQ(RecordWriter(Format::Json, kGearColumns, ',').list("gears", rows, std::nullopt),
            "{\"gears\": [{\"gear\": \"1st\", \"mph\": \"50\", \"drop\": \"1200\"}, "
            "{\"gear\": \"2nd\", \"mph\": \"101.5\", \"drop\": null}], \"message\": null}\n");
}

// A message about the first gear leaves no record: each form still says
// what its columns are, and JSON the message.
TEST(RecordList, NoRecord) {
  EXPECT_EQ(RecordWriter(Format::Text, kGearColumns, ',').list("gears", {}, "Enter all data, except MPH"),
            "Gear  MPH  Drop\n");
  EXPECT_EQ(RecordWriter(Format::Csv, kGearColumns, ',').list("gears", {}, "Enter all data, except MPH"),
            "gear,mph,drop\n");
  EXPECT_EQ(RecordWriter(Format::Json, kGearColumns, ',').list("gears", {}, "Enter all data, except MPH"),
            "{\"gears\": [], \"message\": \"Enter all data, except MPH\"}\n");
}

TEST(RecordFormats, NamedOnce) {
  EXPECT_EQ(formatChoices(), "text (default), csv or json");
  for (const Format f : {Format::Text, Format::Csv, Format::Json})
    EXPECT_EQ(formatNamed(formatNames()[static_cast<std::size_t>(f)]), f);
  EXPECT_EQ(formatNamed(""), Format::Text);
}

}  // namespace
}  // namespace milvane::cli
