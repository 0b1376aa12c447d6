#pragma once
// The logs opened or saved last, the latest first, kept in the user's
// settings (none without them), and the File > Open Recent menu of them.

#include <QString>
#include <QStringList>

#include <functional>

class QMenu;
class QSettings;

namespace milvane::logbook {

class RecentFiles {
 public:
  explicit RecentFiles(QSettings* settings) : settings_(settings) {}

  // A log opened or saved: first in the list, which keeps the last eight.
  void remember(const QString& path);
  QStringList files() const;
  // The menu filled with them, each item numbered and opening its file.
  void fill(QMenu& menu, const std::function<void(const QString& path)>& open) const;

 private:
  QSettings* settings_;
};

}  // namespace milvane::logbook
