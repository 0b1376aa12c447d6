#pragma once
// The notation numbers are read and written in: the decimal point unless a
// locale is named. Only the locale's decimal separator is taken from the C
// library; the signs stay "-" and "+". The rules of reading are the
// windows' own (calc/number.h) whatever the locale.

#include <optional>
#include <string_view>

#include "calc/number.h"

namespace milvane::cli {

// "C" or "POSIX": the decimal point. "system": the user's own locale, from
// LC_ALL, LC_NUMERIC or LANG. Any other name is looked up as given, then
// with ".UTF-8" appended when it names no codeset. Nothing when the C
// library has no such locale.
std::optional<calc::NumberLocale> numberLocaleNamed(std::string_view name);

}  // namespace milvane::cli
