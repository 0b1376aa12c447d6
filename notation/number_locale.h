#pragma once
// The notation of a locale as the number rules take it: its decimal
// separator, minus sign and plus sign, as Qt's locale data gives them. The
// windows and the command line both take it from here, so a number reads
// and writes the same in either for the same locale.

#include <QLocale>

#include <optional>
#include <string_view>

#include "calc/number.h"

namespace milvane::notation {

calc::NumberLocale numberLocale(const QLocale& locale);

// "C" or "POSIX": the decimal point. "system": the user's own locale, from
// LC_ALL, LC_NUMERIC or LANG. Any other name is a locale name as Qt reads
// it ("de_DE", "sv_SE.UTF-8", "fr"); nothing when Qt knows no such locale.
std::optional<calc::NumberLocale> numberLocaleNamed(std::string_view name);

}  // namespace milvane::notation
