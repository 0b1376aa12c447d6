/*
 * Writes bytes whole through QSaveFile and throws WriteError when any step fails.
 */
#include "plot/whole_file.h"

#include <QFile>
#include <QSaveFile>

namespace milvane::plot {

void writeWhole(const std::string& path, std::string_view bytes) {
  QSaveFile file(QFile::decodeName(path.c_str()));
  const auto size = static_cast<qint64>(bytes.size());
  // A short write also fails, and the first failing step's error text goes into WriteError.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), size) != size || !file.commit())
    throw WriteError(path, file.errorString().toStdString());
}

}  // namespace milvane::plot
