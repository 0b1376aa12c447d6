#pragma once
// Where each of the dyno's inputs comes from, and the log's notation: the
// window form of milvane3-calc's --column and of its options giving an
// input for every run. Each input lists the log's columns and "the same
// for every run" with a value box; the automatic matching of header names
// fills it in first.

#include <QDialog>
#include <QString>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/number.h"
#include "runlog/mapping.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace milvane::logbook {

// An input of the dyno as the logbook names it: its label's caption
// ("Car Weight (lbs.)"), or the column's name for the option pair.
QString captionOf(std::string_view column);

class MappingDialog : public QDialog {
  Q_OBJECT

 public:
  // header: the log's header as read; settings: what was chosen so far
  // (the notation among it); userNotation: the user's own.
  MappingDialog(std::span<const std::string> header, const runlog::MappingSettings& settings,
                const calc::NumberLocale& userNotation, QWidget* parent = nullptr);

  // What the user chose.
  runlog::MappingSettings settings() const;
  // What keeps that from reading the log (an input with no column and no
  // value, two columns read alike), and the input it is about; nothing
  // when it reads. OK does not close the dialog then: it marks the box and
  // says why.
  struct Problem {
    std::string input;  // the tool's name for it, or none
    QString why;
  };
  std::optional<Problem> problem() const;
  void accept() override;

  // An input's row: its choice of column and its value box.
  QComboBox& columnOf(std::string_view column) const;
  QLineEdit& valueOf(std::string_view column) const;
  QComboBox& notation() const { return *notation_; }

 private:
  struct Input {
    std::string column;  // the tool's name for it
    QComboBox* choice;
    QLineEdit* value;
    // The window's start text the value box was filled with, while no value
    // was given: left as it is, the input keeps taking the start text, in
    // whichever notation the log is read.
    std::optional<QString> start;
  };
  // An input's row: its column chosen as found (or the same value for every
  // run), and the value; the notation's row.
  void addInput(QFormLayout& form, std::string_view column, const QString& caption,
                const std::optional<runlog::Mapping>& found, const runlog::MappingSettings& settings);
  void addNotation(QFormLayout& form, const runlog::MappingSettings& settings);

  std::vector<std::string> header_;
  std::vector<Input> inputs_;
  QComboBox* notation_;
  QLabel* problem_;
  calc::NumberLocale userNotation_;
};

}  // namespace milvane::logbook
