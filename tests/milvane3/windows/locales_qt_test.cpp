// The same entries through the windows and through milvane3-calc in a table
// of locales: every result text and every message is the same in both, the
// decimal separator and the signs of the locale included (Swedish writes
// its minus as U+2212).

#include <gtest/gtest.h>

#include <QLocale>
#include <QRadioButton>

#include <cstddef>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tools/tool.h"
#include "tests/qt_support.h"
#include "tests/run_program.h"

namespace milvane {
namespace {

struct Entry {
  const char* name;
  std::string_view command;
  std::string_view menuButton;
  // The typed texts by column; {d} is the locale's decimal separator, {m}
  // its minus sign, {x} the decimal mark it does not use. Other inputs
  // keep the text the window starts with.
  std::vector<std::pair<std::string_view, std::string>> texts;
  bool otherOption = false;  // Rear Wheel, or inches
};

const Entry kEntries[] = {
    {"dyno", "dyno", "btndyno", {{"car-weight", "3000"}, {"passenger-weight", "200"}, {"et", "13{d}0"}, {"mph", "105{d}5"}}},
    {"rpm_to_mph_negative", "rpm-to-mph", "btntrans",
     {{"rpm", "{m}5000"}, {"tire", "26{d}5"}, {"gear", "1"}, {"final-drive", "3{d}73"}}},
    {"mph_to_rpm", "mph-to-rpm", "Command1", {{"mph", "60{d}5"}, {"tire", "26"}, {"gear", "0{d}7"}, {"final-drive", "3{d}73"}}},
    {"displacement", "displacement", "btndisplace", {{"bore", "86{d}5"}, {"stroke", "86"}, {"cylinders", "6"}}},
    {"displacement_other_mark", "displacement", "btndisplace", {{"bore", "86{x}5"}, {"stroke", "86"}}},
    {"compression_inches", "compression-ratio", "btncratio",
     {{"bore", "4{d}03"}, {"stroke", "3{d}48"}, {"chamber", "64"}, {"gasket", "8{d}5"}, {"deck", "{m}1E1"}},
     true},
};

const char* const kLocales[] = {"C", "de_DE", "fr_FR", "sv_SE"};

std::string expand(std::string text, const QLocale& locale) {
  const std::string decimal = locale.decimalPoint().toStdString();
  const std::string other = decimal == "." ? "," : ".";
  for (auto [mark, with] : {std::pair<std::string, std::string>{"{d}", decimal},
                            {"{m}", locale.negativeSign().toStdString()}, {"{x}", other}}) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
      text.replace(at, mark.size(), with);
  }
  return text;
}

// A value of milvane3-calc's JSON output ("column": "text"); empty for null.
std::string jsonValue(const std::string& json, std::string_view column) {
  const std::string key = "\"" + std::string(column) + "\": ";
  const std::size_t at = json.find(key);
  if (at == std::string::npos || json.compare(at + key.size(), 4, "null") == 0) return {};
  const std::size_t start = at + key.size() + 1;
  return json.substr(start, json.find('"', start) - start);
}

// The fixture sets Qt's default locale back after each test.
class BothFrontEnds : public QtProgram, public testing::WithParamInterface<std::tuple<const char*, Entry>> {};

TEST_P(BothFrontEnds, GiveTheSameTextsInTheSameLocale) {
  const auto& [localeName, entry] = GetParam();
  const QLocale locale = std::string_view(localeName) == "C" ? QLocale::c() : QLocale(QString::fromLatin1(localeName));
  QLocale::setDefault(locale);
  const tools::Tool& tool = *tools::findTool(entry.command);

  // The window: opened from the menu, typed into, calculated.
  ASSERT_NE(open(entry.menuButton, tool.window), nullptr);
  std::vector<std::string> args{std::string(entry.command), "--locale", localeName, "--format", "json"};
  for (const auto& [column, pattern] : entry.texts) {
    const tools::Box* box = nullptr;
    for (const tools::Box& b : tool.inputs)
      if (b.column == column) box = &b;
    ASSERT_NE(box, nullptr) << column;
    const std::string text = expand(pattern, locale);
    type(tool.window, box->name, qs(text));
    args.push_back("--" + std::string(column));
    args.push_back(text);
  }
  if (entry.otherOption) {
    // The second button of the pair is the one after the first in the window.
    for (QRadioButton* button : tk.widget(tool.window)->findChildren<QRadioButton*>())
      if (button->objectName() != qs(tool.option->name)) button->click();
    args.push_back("--" + std::string(tool.option->column));
    args.push_back(std::string(tool.option->otherWord));
  }
  for (QPushButton* button : tk.widget(tool.window)->findChildren<QPushButton*>()) button->click();

  // The command line on the same texts.
  const testing_support::Ran run = testing_support::runProgram(MILVANE_CALC, args);
  for (const tools::Box& box : tool.results)
    EXPECT_EQ(text(tool.window, box.name).toStdString(), jsonValue(run.out, box.column)) << box.column;
  if (messages.isEmpty()) {
    EXPECT_EQ(run.status, 0) << run.err;
  } else {
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(messages.front().toStdString()), std::string::npos) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, BothFrontEnds,
                         testing::Combine(testing::ValuesIn(kLocales), testing::ValuesIn(kEntries)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace milvane
