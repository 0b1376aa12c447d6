// A handler's entries are set box by box, by the box or by its column name,
// in any order; a box not set holds what an untouched window holds.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <variant>

#include "tools/converters.h"
#include "tools/dyno.h"

namespace milvane::tools {
namespace {

const calc::NumberLocale kGerman{",", "-", "+"};

// The texts of an outcome's writes and its message, for comparing two.
std::string shown(const Outcome& outcome) {
  std::string out;
  for (const Outcome::Write& w : outcome.writes) out += std::string(w.box->name) + "=" + w.text + ";";
  out += std::string(outcome.messageText);
  if (outcome.field != nullptr) out += " at " + std::string(outcome.field->name);
  return out;
}

TEST(Entries, ByBoxOrByColumnInAnyOrder) {
  namespace c = rpm_to_mph;
  Entries byBox(c::kTool);
  byBox.set(c::kFinalDrive, "3,73").set(c::kGear, "1").set(c::kTire, "26").set(c::kRpm, "6500");
  Entries byColumn(c::kTool);
  byColumn.set("rpm", "6500").set("tire", "26").set("gear", "1").set("final-drive", "3,73");
  const Outcome outcome = c::kTool.calculate(byBox, kGerman);
  EXPECT_EQ(shown(outcome), "txtmph1=135;");
  EXPECT_EQ(shown(c::kTool.calculate(byColumn, kGerman)), shown(outcome));

  // The box that did not read is the one named, wherever it was set.
  byColumn.set("gear", "1.0");
  EXPECT_EQ(shown(c::kTool.calculate(byColumn, kGerman)), "Bad entry, recheck entries at txtgear1");
}

TEST(Entries, ABoxNotSetHoldsItsStartTextOrNothing) {
  namespace d = dyno;
  Entries typed(d::kTool);
  typed.set(d::kCarWeight, "3200").set(d::kPassengerWeight, "180").set(d::kEt, "13,2").set(d::kMph, "104,5");
  Entries withStarts = typed;
  withStarts.set(d::kSixtyFoot, "2,2").set(d::kTemperature, "75").set(d::kPressure, "29,92");
  const Outcome outcome = d::kTool.calculate(typed, kGerman);
  EXPECT_EQ(outcome.message, Outcome::Message::None);
  EXPECT_EQ(shown(outcome), shown(d::kTool.calculate(withStarts, kGerman)));

  // A box without a start text is empty: the required-field message for it.
  Entries noEt(d::kTool);
  noEt.set(d::kCarWeight, "3200").set(d::kPassengerWeight, "180").set(d::kMph, "104,5");
  EXPECT_EQ(shown(d::kTool.calculate(noEt, kGerman)), "Enter all data, except HP & PWR WT at txtet");
  // An empty text set over a start text empties the box.
  withStarts.set(d::kPressure, "");
  EXPECT_EQ(shown(d::kTool.calculate(withStarts, kGerman)), "Enter all data, except HP & PWR WT at txtbar");

  // The option pair, selected unless said otherwise, is read.
  EXPECT_NE(shown(d::kTool.calculate(typed.selectOption(false), kGerman)), shown(outcome));
}

// Each write carries the value its text was formed from, in the rule's
// precision: the dyno's whole horsepower and single power to weight.
TEST(Outcome, EachWriteCarriesTheValueOfItsText) {
  namespace d = dyno;
  Entries entries(d::kTool);
  entries.set(d::kCarWeight, "3200").set(d::kPassengerWeight, "180").set(d::kEt, "13,2").set(d::kMph, "104,5");
  const Outcome outcome = d::kTool.calculate(entries, kGerman);
  ASSERT_EQ(outcome.writes.size(), 4u);
  for (const Outcome::Write& w : outcome.writes) {
    const std::string text = std::holds_alternative<calc::Whole>(w.value)
                                 ? calc::wholeText(std::get<calc::Whole>(w.value), kGerman)
                                 : calc::singleText(std::get<float>(w.value), kGerman);
    EXPECT_EQ(text, w.text) << w.box->name;
    EXPECT_EQ(outcome.valueOf(*w.box), &w.value);
  }
  EXPECT_TRUE(std::holds_alternative<calc::Whole>(*outcome.valueOf(d::kAverageHp)));
  EXPECT_TRUE(std::holds_alternative<float>(*outcome.valueOf(d::kPowerToWeight)));
  EXPECT_EQ(asDouble(*outcome.valueOf(d::kEtHp)), std::stod(*outcome.textOf(d::kEtHp)));
  EXPECT_EQ(d::kTool.calculate(Entries(d::kTool), kGerman).valueOf(d::kEtHp), nullptr);
}

TEST(Entries, OnlyTheToolsOwnBoxes) {
  Entries entries(rpm_to_mph::kTool);
  EXPECT_THROW(entries.set(mph_to_rpm::kTire, "26"), std::logic_error);
  EXPECT_THROW(entries.set(dyno::kEt, "13"), std::logic_error);
  EXPECT_THROW(entries.set("et", "13"), std::logic_error);
  EXPECT_THROW(entries.set("mph", "13"), std::logic_error);  // a result's column
  EXPECT_THROW((void)mph_to_rpm::kTool.calculate(entries, kGerman), std::logic_error);
}

}  // namespace
}  // namespace milvane::tools
