#pragma once
// What the logbook asks about a log's file before it goes on, each a
// message box of its own words and buttons, named for automation; the
// window acts on the answer.

#include <QString>
#include <QStringList>

#include <optional>

#include "milvane3-logbook/document/log_document.h"

class QWidget;

namespace milvane::logbook {

// The file open here changed on disk (or is gone) since it was read or
// saved here: asked when it is noticed, and again before a save over it.
enum class OnDisk {
  Save,      // saving: the file is gone, so written there again
  SaveAs,    // the log kept in a file of its own
  Reload,    // changed: read again, the changes here lost
  KeepEditing,
};
OnDisk askAboutDisk(QWidget* parent, const QString& title, const QString& name, LogDocument::Disk disk, bool saving,
                    bool unsaved);

// Whether the columns the log lacks (named in added) are written into it;
// nothing for Cancel.
std::optional<runlog::Added> askAddedColumns(QWidget* parent, const QString& title, const QString& name,
                                             const QStringList& added);

// Unsaved changes before the log is closed.
enum class Unsaved { Save, Discard, Cancel };
Unsaved askUnsaved(QWidget* parent, const QString& title, const QString& name);

}  // namespace milvane::logbook
