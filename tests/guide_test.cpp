// The user guide's figures against the program. Tuners check their numbers
// with the guide, so its worked examples and constant tables must be what
// the program does:
//   - each worked example table, headed by a window caption, is typed into
//     that window through the in-memory toolkit, the window's button is
//     pressed, and every figure in the "It shows" column must be the text of
//     the box its label names, with no message;
//   - the dyno's weight classes and its pressure and temperature tables are
//     probed at both ends of each row through the calculation itself;
//   - the message table names, word for word, the message each window shows
//     for an empty box and the bad-entry message.
// The guide is read from the source tree (MILVANE_GUIDE).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "milvane3/project.h"
#include "calc/dyno.h"
#include "formkit/memory/memory_toolkit.h"

namespace milvane {
namespace {

using formkit::ControlDef;
using formkit::ControlKind;
using formkit::WindowDef;

// A Markdown table: its header cells and its rows below the separator.
struct Table {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// A caption as the guide writes it: runs of blanks made one, no blanks at
// either end ("Average        HP" is "Average HP").
std::string collapsed(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
  return trimmed(out);
}

std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(trimmed(line).substr(1));
  for (std::string cell; std::getline(in, cell, '|');) out.push_back(trimmed(cell));
  return out;
}

std::vector<Table> guideTables() {
  std::ifstream file(MILVANE_GUIDE);
  EXPECT_TRUE(file) << "cannot read " << MILVANE_GUIDE;
  std::vector<Table> tables;
  bool inTable = false;
  for (std::string line; std::getline(file, line);) {
    const std::string text = trimmed(line);
    if (text.empty() || text[0] != '|') {
      inTable = false;
    } else if (!inTable) {
      tables.push_back({cells(text), {}});
      inTable = true;
    } else if (text.rfind("|---", 0) != 0) {
      tables.back().rows.push_back(cells(text));
    }
  }
  return tables;
}

std::vector<const WindowDef*> toolWindows() {
  std::vector<const WindowDef*> windows;
  for (const formkit::Form& form : project::projectForms())
    if (form.definition->name != "frmchoice") windows.push_back(form.definition);
  return windows;
}

const ControlDef* controlCaptioned(const WindowDef& window, ControlKind kind, std::string_view caption,
                                   std::string_view parent = {}) {
  for (const ControlDef& c : window.controls)
    if (c.kind == kind && collapsed(c.caption) == caption && (parent.empty() || c.parent == parent)) return &c;
  return nullptr;
}

// The text box that a label with this caption names.
std::string boxLabelled(const WindowDef& window, std::string_view caption) {
  const ControlDef* label = controlCaptioned(window, ControlKind::Label, caption);
  return label == nullptr ? std::string() : std::string(label->names);
}

TEST(GuideWorkedExamples, GiveWhatTheWindowsShow) {
  std::vector<std::string_view> covered;
  for (const Table& table : guideTables()) {
    if (table.header.size() != 3 || table.header[1] != "You type or choose") continue;
    const WindowDef* window = nullptr;
    for (const WindowDef* w : toolWindows())
      if (w->caption == table.header[0]) window = w;
    ASSERT_NE(window, nullptr) << "worked example for no window: " << table.header[0];
    SCOPED_TRACE(std::string(window->caption));
    covered.push_back(window->name);

    formkit::MemoryToolkit tk;
    tk.start(project::projectRecord());
    ASSERT_NE(tk.show(window->name), nullptr);
    std::vector<std::pair<std::string, std::string>> shown;
    for (const auto& row : table.rows) {
      ASSERT_EQ(row.size(), 3u);
      const std::string box = boxLabelled(*window, row[0]);
      if (!row[1].empty() && !box.empty()) {
        tk.type(window->name, box, row[1]);
      } else if (!row[1].empty()) {
        // An option group: the frame's caption, then the option's.
        const ControlDef* group = controlCaptioned(*window, ControlKind::Frame, row[0]);
        ASSERT_NE(group, nullptr) << "no box or option group labelled " << row[0];
        const ControlDef* option = controlCaptioned(*window, ControlKind::OptionButton, row[1], group->name);
        ASSERT_NE(option, nullptr) << "no option " << row[1] << " in " << row[0];
        tk.choose(window->name, option->name);
      }
      if (!row[2].empty()) {
        ASSERT_FALSE(box.empty()) << "no result box labelled " << row[0];
        shown.emplace_back(box, row[2]);
      }
    }
    ASSERT_FALSE(shown.empty());

    const ControlDef* button = nullptr;
    for (const ControlDef& c : window->controls)
      if (c.kind == ControlKind::PushButton) button = &c;
    ASSERT_NE(button, nullptr);
    tk.press(window->name, button->name);
    EXPECT_TRUE(tk.messages().empty()) << "a message: " << tk.messages().front().text;
    for (const auto& [box, text] : shown) EXPECT_EQ(tk.window(window->name).text(box), text) << box;
  }
  for (const WindowDef* w : toolWindows())
    EXPECT_NE(std::find(covered.begin(), covered.end(), w->name), covered.end())
        << "the guide has no worked example for " << w->caption;
}

TEST(GuideMessages, AreTheWindowsOwnWords) {
  std::vector<std::string> listed;
  for (const Table& table : guideTables())
    if (table.header == std::vector<std::string>{"Message", "What it means"})
      for (const auto& row : table.rows) listed.push_back(row[0]);
  ASSERT_FALSE(listed.empty()) << "no message table";
  const auto inGuide = [&](const std::string& text) {
    return std::find(listed.begin(), listed.end(), text) != listed.end();
  };
  for (const WindowDef* window : toolWindows()) {
    // Pressed as the window opens: its first required box is still empty.
    formkit::MemoryToolkit tk;
    tk.start(project::projectRecord());
    ASSERT_NE(tk.show(window->name), nullptr);
    for (const ControlDef& c : window->controls)
      if (c.kind == ControlKind::PushButton) tk.press(window->name, c.name);
    ASSERT_EQ(tk.messages().size(), 1u) << window->caption;
    EXPECT_TRUE(inGuide(tk.messages().front().text)) << "not in the guide: " << tk.messages().front().text;
  }
  EXPECT_TRUE(inGuide("Bad entry, recheck entries"));
}

// The numbers in a text that reads as the pattern word for word, where "#"
// stands for a number (digits and points); nothing when it does not.
std::optional<std::vector<double>> numbersIn(const std::string& text, const std::string& pattern) {
  std::istringstream words(text), expected(pattern);
  std::vector<double> numbers;
  std::string word, want;
  while (expected >> want) {
    if (!(words >> word)) return std::nullopt;
    if (want != "#") {
      if (word != want) return std::nullopt;
    } else if (word.find_first_not_of("0123456789.") == std::string::npos) {
      numbers.push_back(std::stod(word));
    } else {
      return std::nullopt;
    }
  }
  if (words >> word) return std::nullopt;
  return numbers;
}

// The values a row of a range table holds: "up to 1599", "over 1599 to
// 1999", "over 2599", "29.92 and above", "28.86 to below 29.92",
// "below 19.79". Each bound that belongs to the row is probed, and for an
// open bound the nearest value inside it.
template <typename T>
std::vector<T> probes(const std::string& range) {
  const auto at = [](double v) { return static_cast<T>(v); };
  const auto up = [](double v) { return std::nextafter(static_cast<T>(v), std::numeric_limits<T>::infinity()); };
  const auto down = [](double v) { return std::nextafter(static_cast<T>(v), -std::numeric_limits<T>::infinity()); };
  if (const auto n = numbersIn(range, "up to #")) return {at((*n)[0])};
  if (const auto n = numbersIn(range, "over # to #")) return {up((*n)[0]), at((*n)[1])};
  if (const auto n = numbersIn(range, "over #")) return {up((*n)[0])};
  if (const auto n = numbersIn(range, "# and above")) return {at((*n)[0])};
  if (const auto n = numbersIn(range, "# to below #")) return {at((*n)[0]), down((*n)[1])};
  if (const auto n = numbersIn(range, "below #")) return {down((*n)[0])};
  ADD_FAILURE() << "not a range: " << range;
  return {};
}

float single(const std::string& text) { return calc::toSingle(std::stod(text)); }

TEST(GuideDynoTables, HoldTheConstantsTheDynoUses) {
  bool weights = false, pressures = false, temperatures = false;
  for (const Table& table : guideTables()) {
    const std::vector<std::string>& h = table.header;
    if (h == std::vector<std::string>{"Car weight (lb)", "ET divisor", "MPH divisor"}) {
      weights = true;
      for (const auto& row : table.rows)
        for (float weight : probes<float>(row[0])) {
          const calc::WeightClass c = calc::weightClass(weight);
          EXPECT_EQ(c.etDivisor, single(row[1])) << row[0] << " at " << weight;
          EXPECT_EQ(c.mphDivisor, single(row[2])) << row[0] << " at " << weight;
        }
    } else if (h == std::vector<std::string>{"Pressure (in. Hg)", "Factor"}) {
      pressures = true;
      for (const auto& row : table.rows)
        for (double pressure : probes<double>(row[0]))
          EXPECT_EQ(calc::barometricFactor(pressure), single(row[1])) << row[0] << " at " << pressure;
    } else if (h == std::vector<std::string>{"Temperature (°F)", "Factor"}) {
      temperatures = true;
      for (const auto& row : table.rows)
        for (double temperature : probes<double>(row[0]))
          EXPECT_EQ(calc::temperatureFactor(temperature), single(row[1])) << row[0] << " at " << temperature;
    }
  }
  EXPECT_TRUE(weights) << "no weight class table";
  EXPECT_TRUE(pressures) << "no pressure table";
  EXPECT_TRUE(temperatures) << "no temperature table";
}

}  // namespace
}  // namespace milvane
