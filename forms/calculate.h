#pragma once
// The pattern every calculate handler follows: arm the bad-entry trap, run
// the required-field check, read the inputs as numbers, compute, and write
// each result as text. The calculation rules themselves live in calc/.

#include <functional>
#include <span>
#include <string_view>

#include "calc/number.h"
#include "toolkit/toolkit.h"

namespace milvane::forms {

inline constexpr std::string_view kBadEntry = "Bad entry, recheck entries";

// A tool's input boxes, in the order the required-field check takes them,
// and the message it shows for the first empty one.
struct RequiredFields {
  std::span<const std::string_view> boxes;
  std::string_view message;
};

// Reads a window's boxes as numbers and writes results into them, in the
// user's locale. Every read and write goes to the window as it is now.
class Entries {
 public:
  Entries(toolkit::Window& window, calc::NumberLocale locale)
      : window_(window), locale_(std::move(locale)) {}

  float single(std::string_view box) const { return calc::readSingle(window_.text(box), locale_); }
  double dbl(std::string_view box) const { return calc::readDouble(window_.text(box), locale_); }
  void writeWhole(std::string_view box, calc::Whole value) {
    window_.setText(box, calc::wholeText(value, locale_));
  }
  void writeSingle(std::string_view box, float value) {
    window_.setText(box, calc::singleText(value, locale_));
  }
  const calc::NumberLocale& locale() const { return locale_; }

 private:
  toolkit::Window& window_;
  calc::NumberLocale locale_;
};

// The required-field check: true when no listed box is exactly empty (a
// blank is text). Otherwise shows the message for the first empty box, OK
// button only, and returns false once it is dismissed.
bool requiredFieldsFilled(toolkit::Toolkit& toolkit, const toolkit::Window& window,
                          const RequiredFields& fields);

// Runs the body inside the bad-entry trap: a run-time error from any step
// abandons the rest and shows "Bad entry, recheck entries" with the
// exclamation style. Results written before the error keep their text.
void withBadEntryTrap(toolkit::Toolkit& toolkit, const std::function<void()>& body);

using Calculation = std::function<void(toolkit::Toolkit&, toolkit::Window&, Entries&)>;

// A calculate handler: trap, then the required-field check, then the body.
toolkit::Handler calculateHandler(RequiredFields fields, Calculation body);

}  // namespace milvane::forms
