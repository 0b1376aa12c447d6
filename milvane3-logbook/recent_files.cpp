/*
 * Keeps up to eight recent paths under one settings key, newest first, and rebuilds a menu from
 * them. Without settings, nothing is kept and the list is empty.
 */
#include "milvane3-logbook/recent_files.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace milvane::logbook {

namespace {
const QString kKey = QStringLiteral("recentFiles");
constexpr int kKept = 8;
}  // namespace

void RecentFiles::remember(const QString& path) {
  if (settings_ == nullptr) return;
  QStringList kept = files();
  // An earlier entry for the path is removed, so reopening moves it to the front instead of
  // listing it twice.
  kept.removeAll(path);
  kept.prepend(path);
  while (kept.size() > kKept) kept.removeLast();
  settings_->setValue(kKey, kept);
}

QStringList RecentFiles::files() const {
  return settings_ == nullptr ? QStringList() : settings_->value(kKey).toStringList();
}

void RecentFiles::fill(QMenu& menu, const std::function<void(const QString& path)>& open) const {
  menu.clear();
  const QStringList kept = files();
  for (int i = 0; i < kept.size(); ++i) {
    const QString path = kept.at(i);
    QAction* action = menu.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
    action->setObjectName(QStringLiteral("mnuRecent%1").arg(i + 1));
    action->setToolTip(QDir::toNativeSeparators(path));
    // The path is captured by value, so each item opens its own file after the loop ends.
    QObject::connect(action, &QAction::triggered, &menu, [open, path] { open(path); });
  }
  menu.setEnabled(true);
  // An empty list shows one disabled "(none)" item instead of an empty menu.
  if (kept.isEmpty()) menu.addAction(QStringLiteral("(none)"))->setEnabled(false);
}

}  // namespace milvane::logbook
