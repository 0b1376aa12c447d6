/*
 * Presents a LogDocument to Qt views as a flat table. The constructor passes each of the
 * document's change signals on to the matching begin and end calls of QAbstractTableModel, so
 * views stay in step with edits, inserts, removals and resets made anywhere on the document. Each
 * read goes straight to the document (cell text, result, mapping, records) and the table keeps no
 * copy of its own. Columns past the mapping's columns hold cells beyond the header, and are shaded
 * and titled apart. Edits go back through the document's setCellText.
 */
#include "milvane3-logbook/document/log_table.h"

#include <QColor>

#include "milvane3-logbook/document/shown.h"

namespace milvane::logbook {

using Kind = runlog::Mapping::Column::Kind;

LogTable::LogTable(LogDocument& document, QObject* parent) : QAbstractTableModel(parent), document_(document) {
  connect(&document_, &LogDocument::aboutToReset, this, &LogTable::beginResetModel);
  connect(&document_, &LogDocument::reset, this, &LogTable::endResetModel);
  connect(&document_, &LogDocument::rowsAboutToBeInserted, this,
          [this](int first, int last) { beginInsertRows({}, first, last); });
  connect(&document_, &LogDocument::rowsInserted, this, &LogTable::endInsertRows);
  connect(&document_, &LogDocument::rowsAboutToBeRemoved, this,
          [this](int first, int last) { beginRemoveRows({}, first, last); });
  connect(&document_, &LogDocument::rowsRemoved, this, &LogTable::endRemoveRows);
  // The whole row, first column to last, is reported changed, because the tooltip and shade of
  // every cell in it come from the row's one result.
  connect(&document_, &LogDocument::rowChanged, this,
          [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
  // Column changes come only as the document's extra columns grow or shrink.
  connect(&document_, &LogDocument::extraColumnsAboutToChange, this, [this](int before, int after) {
    // This runs before the count changes, so columnCount() still includes the `before` extra
    // columns, and first is where the mapping's columns end. For example, with 10 columns of which
    // 2 are extra, first is 8: growing to 3 inserts column 10 alone, and shrinking to 1 removes
    // column 9 alone.
    const int first = columnCount() - before;
    if (after > before)
      beginInsertColumns({}, first + before, first + after - 1);
    else
      beginRemoveColumns({}, first + after, first + before - 1);
  });
  // The same comparison of before and after picks the end call that pairs with the begin call made
  // in the handler above.
  connect(&document_, &LogDocument::extraColumnsChanged, this, [this](int before, int after) {
    if (after > before)
      endInsertColumns();
    else
      endRemoveColumns();
  });
}

// A parent that is valid has no rows, so views see a flat table with no children.
int LogTable::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : document_.rowCount(); }

int LogTable::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : document_.columnCount(); }

QVariant LogTable::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
      // The display text is cut after 200 characters with an ellipsis. The edit text below is
      // given whole, so an editor never writes back a cut cell.
      return shown(document_.cellText(index.row(), index.column()));
    case Qt::EditRole:
      return text(document_.cellText(index.row(), index.column()));
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
      // The run's message goes to the accessible description as well as the tooltip, so it can
      // also be heard and not only seen.
      return message(index);
    case Qt::BackgroundRole:
      return shade(index);
    default:
      return {};
  }
}

QVariant LogTable::message(const QModelIndex& index) const {
  const runlog::RowResult& result = document_.result(index.row());
  // A run without a message has no tooltip at all.
  if (result.message().empty()) return {};
  // A cell past the header's says only the message: where it points is another cell.
  const auto column = static_cast<std::size_t>(index.column());
  if (result.where.empty() || column >= document_.mapping().columns().size()) return text(result.message());
  return text(result.where) + QStringLiteral(": ") + text(result.message());
}

// Translucent, so that it reads on a light and a dark palette alike.
QVariant LogTable::shade(const QModelIndex& index) const {
  const auto column = static_cast<std::size_t>(index.column());
  const runlog::Mapping& mapping = document_.mapping();
  if (column >= mapping.columns().size()) {
    // A cell past the header's, marked strongly where the row has one.
    const std::size_t cell = *document_.cellOfColumn(index.column());
    // has is true only when this row's record is long enough to reach that cell. A shorter row
    // leaves the cell unshaded.
    const bool has = cell < document_.log().records[static_cast<std::size_t>(index.row())].size();
    return has ? QVariant(QColor(220, 40, 40, 150)) : QVariant();
  }
  const runlog::RowResult& result = document_.result(index.row());
  if (result.message().empty()) return {};
  const runlog::Mapping::Column& kind = mapping.columns()[column];
  // The strong shade (alpha 150) goes only to the cell the result names as failed, and only in a
  // column of the log's own. Every other cell of a run with a message, including the columns the
  // logbook adds, gets the faint shade (alpha 50).
  const bool failed = kind.kind == Kind::Own && result.failedCell == kind.index;
  return QColor(220, 40, 40, failed ? 150 : 50);
}

QVariant LogTable::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Runs are numbered from 1 in the vertical header.
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= columnCount()) return {};
  const runlog::Mapping& mapping = document_.mapping();
  const auto c = static_cast<std::size_t>(section);
  if (c >= mapping.columns().size())
    return QStringLiteral("(cell %1, past the header)").arg(*document_.cellOfColumn(section) + 1);
  return shown(mapping.headerCells()[c]);
}

Qt::ItemFlags LogTable::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  // Only the log's own columns are editable; columns the logbook adds are read only.
  return document_.isOwnColumn(index.column()) ? flags | Qt::ItemIsEditable : flags;
}

bool LogTable::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  // The document decides whether the edit is taken, and its answer is returned to the view.
  return document_.setCellText(index.row(), index.column(), value.toString().toStdString());
}

}  // namespace milvane::logbook
