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
#include <vector>

#include "calc/number.h"
#include "logs/mapping.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace milvane::logbook {

class MappingDialog : public QDialog {
  Q_OBJECT

 public:
  // header: the log's header as read; settings: what was chosen so far
  // (the notation among it); userNotation: the user's own.
  MappingDialog(std::span<const std::string> header, const logs::MappingSettings& settings,
                const calc::NumberLocale& userNotation, QWidget* parent = nullptr);

  // What the user chose.
  logs::MappingSettings settings() const;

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

  std::vector<std::string> header_;
  std::vector<Input> inputs_;
  QComboBox* notation_;
  calc::NumberLocale userNotation_;
};

}  // namespace milvane::logbook
