/*
 * Builds and asks the logbook's three questions about a log's file: its state on disk, whether the
 * added columns are written in, and unsaved changes before closing. Each function builds a modal
 * QMessageBox with an object name for automation. The Save As button is a relabelled standard
 * button, and each function turns the clicked button into an enum value or an optional.
 * askAboutDisk words and buttons the box differently for a gone file and a changed one, and for
 * saving and editing.
 */
#include "milvane3-logbook/questions.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

namespace milvane::logbook {

namespace {

// A gone file cannot be reloaded. Save, which writes it back where it was, is offered only when
// saving; when not saving, Ok is relabelled Keep Editing.
void askAboutGone(QMessageBox& box, const QString& name, bool saving) {
  box.setText(QStringLiteral("%1 was removed or renamed on disk since it was opened here.").arg(name));
  box.setInformativeText(saving ? QStringLiteral("Save writes it there again.")
                                : QStringLiteral("The log stays open here; Save writes it there again."));
  box.setStandardButtons(saving ? QMessageBox::Save | QMessageBox::SaveAll | QMessageBox::Cancel
                                : QMessageBox::SaveAll | QMessageBox::Ok);
  box.button(QMessageBox::SaveAll)->setText(QStringLiteral("Save &As..."));
  if (!saving) box.button(QMessageBox::Ok)->setText(QStringLiteral("&Keep Editing"));
}

// The Reload button.
QPushButton* askAboutChanged(QMessageBox& box, const QString& name, bool saving, bool unsaved) {
  box.setText(QStringLiteral("%1 has changed on disk since it was opened here.").arg(name));
  QString told = QStringLiteral("Reload reads it again");
  // The changes made here are said to be lost only when there are unsaved changes.
  if (unsaved) told += QStringLiteral(", and the changes made here since it was last saved are lost");
  box.setInformativeText(told + QStringLiteral(". Save As keeps them in a file of their own; the file on disk "
                                                 "is not written over."));
  box.setStandardButtons(QMessageBox::SaveAll | QMessageBox::Cancel);
  // A button of its own: the standard Reset would bring an undo arrow where the style gives buttons icons.
  QPushButton* reload = box.addButton(QStringLiteral("&Reload"), QMessageBox::ResetRole);
  // The refresh icon is shown only when the style gives dialog buttons icons.
  if (box.style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, &box) != 0)
    reload->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));
  box.button(QMessageBox::SaveAll)->setText(QStringLiteral("Save &As..."));
  // When not saving, Cancel means going on with the edit, so it is named for that.
  box.button(QMessageBox::Cancel)->setText(saving ? QStringLiteral("Cancel") : QStringLiteral("&Keep Editing"));
  return reload;
}

}  // namespace

OnDisk askAboutDisk(QWidget* parent, const QString& title, const QString& name, LogDocument::Disk disk, bool saving,
                    bool unsaved) {
  QMessageBox box(QMessageBox::Warning, title, QString(), QMessageBox::NoButton, parent);
  box.setObjectName(QStringLiteral("changedOnDisk"));
  QPushButton* reload = nullptr;
  // Only a changed file has a Reload button; reload stays null for a gone one.
  if (disk == LogDocument::Disk::Gone)
    askAboutGone(box, name, saving);
  else
    reload = askAboutChanged(box, name, saving, unsaved);
  // Save As is the default in both cases, since it writes over nothing.
  box.setDefaultButton(QMessageBox::SaveAll);
  const int answer = box.exec();
  // exec() does not return a standard button for an added button, so Reload is recognised by the
  // button clicked.
  if (reload != nullptr && box.clickedButton() == reload) return OnDisk::Reload;
  switch (answer) {
    case QMessageBox::Save:
      return OnDisk::Save;
    case QMessageBox::SaveAll:
      return OnDisk::SaveAs;
    // Cancel, Keep Editing and closing the box all mean Keep Editing.
    default:
      return OnDisk::KeepEditing;
  }
}

std::optional<runlog::Added> askAddedColumns(QWidget* parent, const QString& title, const QString& name,
                                             const QStringList& added) {
  QMessageBox box(QMessageBox::Question, title, QStringLiteral("Write the results into %1 too?").arg(name),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
  box.setObjectName(QStringLiteral("addColumns"));
  box.setInformativeText(
      QStringLiteral("The log has no columns for %1. Written in, they follow its own columns in every run. "
                     "Left out, the file keeps its own columns, and File > Export Results writes the results to a "
                     "file of their own. You are asked once for this file.")
          .arg(added.join(QStringLiteral(", "))));
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Write Them In"));
  box.button(QMessageBox::No)->setText(QStringLiteral("&Keep Its Own Columns"));
  // The default keeps the file's own columns.
  box.setDefaultButton(QMessageBox::No);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return runlog::Added::All;
    case QMessageBox::No:
      return runlog::Added::None;
    // Cancel and closing the box give nothing, so the caller does not remember an answer.
    default:
      return std::nullopt;
  }
}

Unsaved askUnsaved(QWidget* parent, const QString& title, const QString& name) {
  QMessageBox box(QMessageBox::Warning, title, QStringLiteral("Save the changes to %1 before closing?").arg(name),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  box.setObjectName(QStringLiteral("unsaved"));
  box.setDefaultButton(QMessageBox::Save);
  switch (box.exec()) {
    case QMessageBox::Save:
      return Unsaved::Save;
    case QMessageBox::Discard:
      return Unsaved::Discard;
    // Cancel and closing the box both keep the log open.
    default:
      return Unsaved::Cancel;
  }
}

}  // namespace milvane::logbook
