/*
 * Fills and checks the dialog that ties each dyno input, and the drive option, to a log column or
 * to one value for every run, and picks the log's notation. The constructor trims the header, runs
 * the automatic matching and builds one row per input, then the notation row. Each row is kept in
 * inputs_, which settings(), accept(), columnOf() and valueOf() all search by the tool's column
 * name. settings() turns the widgets back into MappingSettings. accept() passes that through
 * problem(), and the dialog closes only when a Mapping built from it has every input.
 */
#include "milvane3-logbook/mapping_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

#include <iterator>
#include <optional>
#include <stdexcept>

#include "milvane3-logbook/document/shown.h"
#include "tools/dyno.h"

namespace milvane::logbook {
namespace {

// Column indices start at 0, so -1 can never be taken for a column.
constexpr int kEveryRun = -1;  // the choice's data for "the same for every run"

// Only two notations are offered: a decimal comma when the user's own has a point, and the default
// locale when it has a comma.
calc::NumberLocale otherNotation(const calc::NumberLocale& own) {
  return own.decimal == "," ? calc::NumberLocale{} : calc::NumberLocale{",", "-", "+"};
}

QString notationName(const calc::NumberLocale& notation) {
  return notation.decimal == "," ? QStringLiteral("Decimal comma (1,5)") : QStringLiteral("Decimal point (1.5)");
}

}  // namespace

// A dyno input is shown by its box's caption on one line; any other name, such as the drive
// option, is shown as it stands.
QString captionOf(std::string_view column) {
  const tools::Box* box = tools::dyno::kTool.inputByColumn(column);
  return box != nullptr ? text(tools::captionOnOneLine(*box)) : text(column);
}

namespace {

// What the automatic matching finds with what was chosen so far; where
// the header names an input twice (or one column reads as two inputs),
// the first of them, said in `twice`; where that is no mapping at all, by
// the header's names alone, or else nothing.
std::optional<runlog::Mapping> matched(std::span<const std::string> header, const runlog::MappingSettings& settings,
                                       QStringList& twice) {
  std::optional<runlog::Mapping> found;
  // There are two attempts: first with the choices made so far, then with only their locale, so
  // stale names cannot keep the header's own names from matching.
  for (runlog::MappingSettings tried : {settings, runlog::MappingSettings{settings.locale, {}, {}, {}}}) {
    // Each ambiguity pins one input to a column, so one try per input plus a last one is enough
    // for a mapping to come out.
    for (std::size_t tries = 0; !found && tries <= std::size(tools::dyno::kInputs); ++tries) {
      try {
        found.emplace(tools::dyno::kTool, header, tried);
      } catch (const runlog::Ambiguous& a) {
        // The input was already pinned and is still ambiguous, so pinning cannot settle it and
        // this attempt ends.
        if (tried.headerNames.contains(a.input)) break;
        // The first of the two columns is taken for the input, and the matching is tried again.
        tried.headerNames[a.input] = std::string(header[a.first]);
        const QString first = named(header[a.first]);
        // When first equals second, one column read as several inputs; otherwise two columns named
        // the same input.
        twice << (a.first == a.second
                      ? QStringLiteral("“%1” reads as more than one input: it is taken for %2.")
                            .arg(first, captionOf(a.input))
                      : QStringLiteral("“%1” and “%2” both name %3: the first is taken.")
                            .arg(first, named(header[a.second]), captionOf(a.input)));
      } catch (const runlog::CommandError&) {
        // Any other failure ends this attempt without a mapping.
        break;
      }
    }
    if (found) return found;
    // The notes of a failed attempt are dropped, so they never describe a mapping that was not
    // used.
    twice.clear();
  }
  return found;
}

}  // namespace

MappingDialog::MappingDialog(std::span<const std::string> header, const runlog::MappingSettings& settings,
                             const calc::NumberLocale& userNotation, QWidget* parent)
    : QDialog(parent), header_(header.begin(), header.end()), userNotation_(userNotation) {
  setObjectName(QStringLiteral("mapping"));
  setWindowTitle(QStringLiteral("Columns and Notation"));
  while (!header_.empty() && header_.back().empty()) header_.pop_back();

  QStringList twice;
  const std::optional<runlog::Mapping> found = matched(header, settings, twice);
  auto* form = new QFormLayout;
  // Rows follow the tool's inputs in order, with drive after them; inputs_ keeps the same order.
  for (const tools::Box& box : tools::dyno::kInputs)
    addInput(*form, box.column, text(tools::captionOnOneLine(box)), found, settings);
  addInput(*form, tools::dyno::kDrive.column, QStringLiteral("Drive (front or rear)"), found, settings);
  addNotation(*form, settings);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->setObjectName(QStringLiteral("buttons"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(QStringLiteral("Where each figure of a run comes from: a column of the log, or the "
                                          "same value for every run."));
  intro->setWordWrap(true);
  layout->addWidget(intro);
  if (!twice.isEmpty()) {
    // The dialog only shows this note; it is not the problem label, so it never blocks OK.
    auto* note = new QLabel(twice.join(QLatin1Char('\n')) + QStringLiteral(" Choose the column the runs take."));
    note->setObjectName(QStringLiteral("twice"));
    note->setWordWrap(true);
    layout->addWidget(note);
  }
  layout->addLayout(form);
  // Why OK did not close the dialog, beside the box it is about.
  problem_ = new QLabel;
  problem_->setObjectName(QStringLiteral("problem"));
  problem_->setWordWrap(true);
  problem_->setVisible(false);
  layout->addWidget(problem_);
  layout->addWidget(buttons);
  // As wide as the form needs, never wider than the screen.
  if (const QScreen* screen = this->screen()) setMaximumWidth(screen->availableGeometry().width());
}

void MappingDialog::addInput(QFormLayout& form, std::string_view column, const QString& caption,
                             const std::optional<runlog::Mapping>& found, const runlog::MappingSettings& settings) {
  auto* choice = new QComboBox;
  choice->setObjectName(QStringLiteral("column-") + text(column));
  // Each item's data is its column index, so item i is column i. A blank name is shown by its
  // position counted from 1, e.g. "(column 3)" for index 2.
  for (std::size_t i = 0; i < header_.size(); ++i)
    choice->addItem(header_[i].empty() ? QStringLiteral("(column %1)").arg(i + 1) : named(header_[i]),
                    static_cast<int>(i));
  choice->addItem(QStringLiteral("the same for every run"), kEveryRun);
  auto* value = new QLineEdit;
  value->setObjectName(QStringLiteral("value-") + text(column));
  value->setAccessibleName(caption + QStringLiteral(" for every run"));
  choice->setAccessibleName(QStringLiteral("Column of ") + caption);

  const std::optional<std::size_t> cell = found ? found->cellOf(column) : std::nullopt;
  // The column the matching found is selected; without one, the last item, "the same for every
  // run", is.
  choice->setCurrentIndex(cell ? static_cast<int>(*cell) : choice->count() - 1);
  const auto given = settings.constants.find(column);
  std::optional<QString> start;
  // Without a constant given, start holds the matched fixed value's text, or empty when nothing
  // matched. With a constant given, start stays empty and the box shows that constant.
  if (given == settings.constants.end()) start = found ? text(found->fixedOf(column)) : QString();
  value->setText(start ? *start : text(given->second));
  // The value box can be edited only while no column is chosen.
  value->setEnabled(!cell);
  connect(choice, &QComboBox::currentIndexChanged, value,
          [choice, value] { value->setEnabled(choice->currentData().toInt() == kEveryRun); });

  auto* row = new QHBoxLayout;
  row->addWidget(choice, 2);
  row->addWidget(value, 1);
  auto* label = new QLabel(caption);
  label->setBuddy(choice);
  form.addRow(label, row);
  // The start text is kept so settings() can tell whether the user changed the value.
  inputs_.push_back({std::string(column), choice, value, start});
}

void MappingDialog::addNotation(QFormLayout& form, const runlog::MappingSettings& settings) {
  notation_ = new QComboBox;
  notation_->setObjectName(QStringLiteral("notation"));
  notation_->setAccessibleName(QStringLiteral("Notation of the log's numbers"));
  notation_->addItem(notationName(userNotation_) + QStringLiteral(", your own"));
  notation_->addItem(notationName(otherNotation(userNotation_)));
  // Only the decimal separator is compared: a log read with a point picks your own notation when
  // yours has a point too.
  notation_->setCurrentIndex(settings.locale.decimal == userNotation_.decimal ? 0 : 1);
  auto* notationLabel = new QLabel(QStringLiteral("Numbers in the log"));
  notationLabel->setBuddy(notation_);
  form.addRow(notationLabel, notation_);
}

// The current choices are checked against the trimmed header, as the log will be read. Each
// failure becomes a Problem naming the input it is about.
std::optional<MappingDialog::Problem> MappingDialog::problem() const {
  const runlog::MappingSettings chosen = settings();
  try {
    runlog::Mapping(tools::dyno::kTool, header_, chosen).requireAll();
  } catch (const runlog::MissingColumn& missing) {
    return Problem{missing.column, QStringLiteral("%1: choose its column, or give the value every run takes.")
                                       .arg(captionOf(missing.column))};
  } catch (const runlog::Ambiguous& a) {
    return Problem{a.input, QStringLiteral("%1: “%2” and “%3” read alike; rename one of them in "
                                           "the log to choose it.")
                                .arg(captionOf(a.input), named(header_[a.first]), named(header_[a.second]))};
  } catch (const runlog::CommandError& e) {
    // A problem without an input name marks no box in accept().
    return Problem{{}, QString::fromUtf8(e.what())};
  }
  return std::nullopt;
}

void MappingDialog::accept() {
  for (const Input& input : inputs_) {
    // Marks left by an earlier OK are cleared before checking again.
    input.choice->setProperty("problem", false);
    input.value->setProperty("problem", false);
  }
  const std::optional<Problem> found = problem();
  if (!found) {
    QDialog::accept();
    return;
  }
  problem_->setText(found->why);
  problem_->setVisible(true);
  for (const Input& input : inputs_) {
    if (input.column != found->input) continue;
    // The box marked is the one that holds the choice: the value box for "every run", otherwise
    // the column choice.
    QWidget* box = input.choice->currentData().toInt() == kEveryRun ? static_cast<QWidget*>(input.value)
                                                                    : static_cast<QWidget*>(input.choice);
    box->setProperty("problem", true);
    box->setStyleSheet(QStringLiteral("[problem=\"true\"] { border: 2px solid palette(highlight); }"));
    problem_->setBuddy(box);
    box->setFocus();
  }
}

QComboBox& MappingDialog::columnOf(std::string_view column) const {
  for (const Input& input : inputs_)
    if (input.column == column) return *input.choice;
  // Asking for an input with no row is an error in the caller, not in the user's choices.
  throw std::logic_error("no input " + std::string(column));
}

QLineEdit& MappingDialog::valueOf(std::string_view column) const {
  for (const Input& input : inputs_)
    if (input.column == column) return *input.value;
  throw std::logic_error("no input " + std::string(column));
}

runlog::MappingSettings MappingDialog::settings() const {
  runlog::MappingSettings out;
  out.locale = notation_->currentIndex() == 0 ? userNotation_ : otherNotation(userNotation_);
  for (const Input& input : inputs_) {
    const int cell = input.choice->currentData().toInt();
    if (cell == kEveryRun) {
      out.noColumn.insert(input.column);
      // The constant is written only when the text differs from the start. For example, a start of
      // "3200" left untouched adds no constant, so the matched value is taken again in whichever
      // notation is chosen. A given constant has no start, so it is always written back.
      if (input.start != input.value->text()) out.constants[input.column] = input.value->text().toStdString();
    } else {
      // The chosen index selects the header name, so the input is tied to its column by name
      // rather than by position.
      out.headerNames[input.column] = header_[static_cast<std::size_t>(cell)];
    }
  }
  return out;
}

}  // namespace milvane::logbook
