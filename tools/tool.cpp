#include "tools/tool.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace milvane::tools {

std::string captionOnOneLine(const Box& box) {
  std::string out;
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

const std::string* Outcome::textOf(const Box& box) const {
  for (const Write& w : writes)
    if (w.box->name == box.name) return &w.text;
  return nullptr;
}

std::string_view Readings::textOf(const Box& box) {
  out_.field = &box;
  return entries_.texts[tool_.indexOf(box)];
}

float Readings::single(const Box& box) {
  const float value = calc::readSingle(textOf(box), locale_);
  out_.field = nullptr;
  return value;
}

double Readings::dbl(const Box& box) {
  const double value = calc::readDouble(textOf(box), locale_);
  out_.field = nullptr;
  return value;
}

Outcome Tool::calculate(const Entries& entries, const calc::NumberLocale& locale) const {
  if (entries.texts.size() != inputs.size())
    throw std::logic_error("a text for each input of " + std::string(window));
  Outcome out;
  // The required-field check: the first empty field stops the run before
  // any field is read.
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (entries.texts[i].empty()) {
      out.message = Outcome::Message::RequiredField;
      out.messageText = requiredMessage;
      out.field = &inputs[i];
      return out;
    }
  }
  // The bad-entry trap.
  try {
    Readings read(*this, entries, locale, out);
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
      return calc::wholeText(calc::roundWhole(box.start.value), locale);
    case StartText::Form::Single:
      return calc::singleText(calc::toSingle(box.start.value), locale);
  }
  return std::nullopt;
}

const Box* Tool::input(std::string_view name) const {
  for (const Box& b : inputs)
    if (b.name == name) return &b;
  return nullptr;
}

const Box* Tool::result(std::string_view name) const {
  for (const Box& b : results)
    if (b.name == name) return &b;
  return nullptr;
}

std::size_t Tool::indexOf(const Box& box) const {
  for (std::size_t i = 0; i < inputs.size(); ++i)
    if (inputs[i].name == box.name) return i;
  throw std::logic_error(std::string(box.name) + " is no input of " + std::string(window));
}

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
