#include "notation/number_locale.h"

#include <QString>

namespace milvane::notation {

calc::NumberLocale numberLocale(const QLocale& locale) {
  return {locale.decimalPoint().toStdString(), locale.negativeSign().toStdString(),
          locale.positiveSign().toStdString()};
}

std::optional<calc::NumberLocale> numberLocaleNamed(std::string_view name) {
  if (name == "C" || name == "POSIX") return calc::NumberLocale{};
  if (name == "system") return numberLocale(QLocale::system());
  const QLocale locale(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  // Qt falls back to the C locale for a name it does not know.
  if (locale.language() == QLocale::C) return std::nullopt;
  return numberLocale(locale);
}

}  // namespace milvane::notation
