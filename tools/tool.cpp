/*
 * Implements the shared calculate machinery behind every tool. Entries keeps one optional text per
 * input, in the order of the tool's inputs. Tool::calculate runs the required-field check over
 * those texts, then hands the tool's compute function a Readings and a Writes that both fill the
 * same Outcome, and turns any calc::RuntimeError into the bad-entry message. Readings falls back
 * to a box's start text when the box was not set, and it marks in Outcome::field the box being
 * read.
 */
#include "tools/tool.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace milvane::tools {

std::string captionOnOneLine(const Box& box) {
  std::string out;
  // Only the space character counts as a blank. For example, "Average  HP " becomes "Average HP".
  for (char c : box.caption) {
    if (c != ' ') {
      out += c;
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Matches by name rather than address and returns the first write for that name.
const std::string* Outcome::textOf(const Box& box) const {
  for (const Write& w : writes)
    if (w.box->name == box.name) return &w.text;
  return nullptr;
}

// Every slot starts as nullopt, which means not set.
Entries::Entries(const Tool& tool) : tool_(&tool), texts_(tool.inputs.size()) {}

Entries& Entries::set(const Box& input, std::string_view text) {
  // indexOf throws std::logic_error for a box that is not an input. Setting the same box again
  // overwrites its text.
  texts_[tool_->indexOf(input)] = text;
  return *this;
}

Entries& Entries::set(std::string_view column, std::string_view text) {
  const Box* input = tool_->inputByColumn(column);
  if (input == nullptr)
    throw std::logic_error(std::string(column) + " is no input column of " + std::string(tool_->window));
  return set(*input, text);
}

std::optional<std::string_view> Entries::textOf(const Box& input) const { return texts_[tool_->indexOf(input)]; }

const Value* Outcome::valueOf(const Box& box) const {
  for (const Write& w : writes)
    if (w.box->name == box.name) return &w.value;
  return nullptr;
}

double asDouble(const Value& value) {
  return std::visit([](auto v) { return static_cast<double>(v); }, value);
}

std::string_view Readings::textOf(const Box& box) {
  // The box is named before it is parsed, so a read that throws leaves this box in the outcome.
  out_.field = &box;
  if (const std::optional<std::string_view> text = entries_.textOf(box)) return *text;
  // start_ owns the text, so the returned view stays valid until the next read.
  start_ = Tool::startText(box, locale_).value_or("");
  return start_;
}

float Readings::single(const Box& box) {
  const float value = calc::readSingle(textOf(box), locale_);
  // Clearing the field after a good read leaves it null if a later arithmetic step throws.
  out_.field = nullptr;
  return value;
}

double Readings::dbl(const Box& box) {
  const double value = calc::readDouble(textOf(box), locale_);
  out_.field = nullptr;
  return value;
}

Outcome Tool::calculate(const Entries& entries, const calc::NumberLocale& locale) const {
  // texts_ is indexed by this tool's inputs, so the entries must have been built for this tool.
  if (&entries.tool() != this) throw std::logic_error("entries of another tool than " + std::string(window));
  Outcome out;
  // The required-field check: the first empty field stops the run before
  // any field is read. A box not set is empty unless it has a start text.
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const std::optional<std::string_view>& text = entries.texts_[i];
    // A set text fails only when it has zero characters, so " " passes. An unset box fails only
    // when it has no start text.
    if (text ? text->empty() : inputs[i].start.form == StartText::Form::None) {
      out.message = Outcome::Message::RequiredField;
      out.messageText = requiredMessage;
      out.field = &inputs[i];
      return out;
    }
  }
  // The bad-entry trap.
  try {
    // Writes made before a throw stay in out.
    Readings read(entries, locale, out);
    Writes write(locale, out);
    compute_(read, write, out);
  } catch (const calc::RuntimeError&) {
    out.message = Outcome::Message::BadEntry;
    out.messageText = kBadEntry;
    out.countUpTo = 0;
  }
  return out;
}

std::optional<std::string> Tool::startText(const Box& box, const calc::NumberLocale& locale) {
  switch (box.start.form) {
    case StartText::Form::None:
      return std::nullopt;
    case StartText::Form::Whole:
      // A Whole start is rounded to a whole number; a Single start is converted to float.
      return calc::wholeText(calc::roundWhole(box.start.value), locale);
    case StartText::Form::Single:
      return calc::singleText(calc::toSingle(box.start.value), locale);
  }
  return std::nullopt;
}

// Identity comes first. A copy of a box with the same name is then found by name.
std::size_t Tool::indexOf(const Box& box) const {
  for (std::size_t i = 0; i < inputs.size(); ++i)
    if (&inputs[i] == &box) return i;  // a box of the list itself, as a batch or a window sets it
  for (std::size_t i = 0; i < inputs.size(); ++i)
    if (inputs[i].name == box.name) return i;
  throw std::logic_error(std::string(box.name) + " is no input of " + std::string(window));
}

const Box* Tool::inputByColumn(std::string_view column) const {
  for (const Box& b : inputs)
    if (b.column == column) return &b;
  return nullptr;
}

// Splits on ", " exactly. For example, "vehicle weight, vehicle wt" gives two views into the
// argument, and a trailing ", " adds no empty name.
std::vector<std::string_view> namesIn(std::string_view otherNames) {
  std::vector<std::string_view> names;
  while (!otherNames.empty()) {
    const std::size_t comma = otherNames.find(", ");
    names.push_back(otherNames.substr(0, comma));
    otherNames = comma == std::string_view::npos ? std::string_view() : otherNames.substr(comma + 2);
  }
  return names;
}

}  // namespace milvane::tools
