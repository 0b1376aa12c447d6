#pragma once
// The log open in the logbook as a table for a view: a row for each of the
// document's records and a column for each written column, the cells as
// the log writes them, shown cut where they are long. A run with a message
// is shaded, its failed cell more so, and the message is every cell's
// tooltip. Editing a cell of the log's own is a step on the document's
// undo stack.

#include <QAbstractTableModel>

#include "milvane3-logbook/document/log_document.h"

namespace milvane::logbook {

class LogTable : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit LogTable(LogDocument& document, QObject* parent = nullptr);

  LogDocument& document() { return document_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  // A run's message, as a cell's tooltip, and the shade of a cell of a run with one.
  QVariant message(const QModelIndex& index) const;
  QVariant shade(const QModelIndex& index) const;

  LogDocument& document_;
};

}  // namespace milvane::logbook
