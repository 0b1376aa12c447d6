/*
 * Turns delimited input, fed in pieces, into an output table while it reads. Each feed passes the
 * bytes to the reader, and take then drains the records the reader has finished. The first record
 * becomes the header: it builds the Mapping, and the header row is written to out_. Every later
 * non-blank record is computed and written, and a row's message goes to report_ with a hint added
 * where one fits. Call finish once, after the last feed.
 */
#include "runlog/batch.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "tools/quoted.h"

namespace milvane::runlog {

using tools::quoted;

Batch::Batch(BatchSettings settings, std::string& out, RowReport report)
    : settings_(std::move(settings)),
      tool_(*settings_.tool),
      out_(out),
      report_(std::move(report)),
      reader_(settings_.delimiter) {}

void Batch::feed(std::string_view bytes) {
  reader_.feed(bytes);
  take();
}

void Batch::finish() {
  try {
    reader_.finish();
  } catch (const UnclosedQuote& open) {
    take();  // the records whole before it
    // The row number is the one after the last written row, or 0 when the quote was still open in
    // the header, and then no column names are given.
    throw CommandError(unclosedQuoteMessage(headerRead() ? rows_ + 1 : 0, open.cell,
                                            headerRead() ? std::span<const std::string>(mapping_->header())
                                                         : std::span<const std::string>()));
  }
  take();
  if (!headerRead()) throw CommandError("the input has no header row naming its columns");
}

void Batch::take() {
  for (ReadRecord& record : reader_.records()) {
    // The first record is always the header, even a blank one; later blank records write nothing.
    if (!headerRead()) {
      readHeader(record.cells);
    } else if (!record.blank()) {
      row(record.cells);
    }
  }
}

std::optional<std::size_t> Batch::headerCell(std::string_view name) const {
  if (!mapping_) return std::nullopt;
  return mapping_->headerCell(name);
}

void Batch::readHeader(const CsvReader::Record& header) {
  // The mapping is stored only after requireAll returns, so headerRead stays false until then.
  Mapping read(tool_, header, settings_.mapping);
  read.requireAll();
  mapping_.emplace(std::move(read));
  if (noteObserver_)
    for (const std::string& note : mapping_->notes()) noteObserver_(note);
  appendRow(out_, mapping_->headerCells(), reader_.delimiter());
}

// What a text that did not read may be: a number with a group separator,
// or, while no row has read yet, one in another notation.
std::string Batch::hintFor(std::string_view text) {
  const std::string t = trimmed(text);
  // The group separator is taken to be whichever of dot and comma is not the decimal mark.
  const char group = settings_.mapping.locale.decimal == "," ? '.' : ',';
  const std::size_t firstGroup = t.find(group);
  // Take "1,234.5" with decimal ".": the first group is at 1, and "1" is all digits.
  if (firstGroup != std::string_view::npos && firstGroup > 0 && firstGroup <= 3) {
    bool grouped = std::all_of(t.begin(), t.begin() + static_cast<long>(firstGroup),
                               [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    std::size_t at = firstGroup;
    // Each separator needs exactly three digits after it. In the example, at moves from 1 to 5,
    // where '.' ends the loop.
    while (grouped && at < t.size() && t[at] == group) {
      grouped = at + 4 <= t.size() && std::all_of(t.begin() + static_cast<long>(at) + 1,
                                                  t.begin() + static_cast<long>(at) + 4,
                                                  [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
      at += 4;
    }
    // The groups must end the text or be followed by the decimal mark; "1,234.5" passes because
    // t[5] is ".".
    if (grouped && (at == t.size() || std::string_view(settings_.mapping.locale.decimal) == t.substr(at, 1)))
      return " (is " + quoted(std::string(1, group)) + " a thousands separator? write the number without it)";
  }
  // Told once, at the first message, while no row has read.
  if (notationHinted_ || rows_ != rowsWithMessage_) return {};
  // The same text is read again with only the decimal mark swapped.
  calc::NumberLocale other = settings_.mapping.locale;
  other.decimal = std::string(1, settings_.mapping.locale.decimal == "," ? '.' : ',');
  try {
    calc::readDouble(text, other);
  } catch (const calc::RuntimeError&) {
    return {};
  }
  // This is set only on success, so a failed try can still hint at a later message.
  notationHinted_ = true;
  return " (it reads with the decimal mark " + quoted(other.decimal) +
         ": give --locale with the notation the log was written in" +
         (other.decimal == "," ? ", de_DE for one)" : ", C for one)");
}

void Batch::row(const CsvReader::Record& record) {
  const RowResult result = mapping_->compute(record, settings_.mapping.locale);
  // This is counted before reporting, so report_ and observer_ get row numbers starting at 1.
  ++rows_;
  appendRow(out_, mapping_->rowCells(record, result), reader_.delimiter());

  const std::string_view message = result.message();
  if (!message.empty()) {
    // This is counted before hintFor runs, so rows_ equal to rowsWithMessage_ there means every
    // row so far has had a message.
    ++rowsWithMessage_;
    std::string told(message);
    if (result.outcome.message == tools::Outcome::Message::BadEntry && result.outcome.field != nullptr)
      told += hintFor(result.failedText);
    if (report_) report_(rows_, result.where, told);
  }
  // The observer sees every row, including those without a message.
  if (observer_) observer_({rows_, record, result.outcome, message});
}

}  // namespace milvane::runlog
