/*
 * Builds a NumberLocale from a locale name, taking only the decimal separator from the C library's
 * numeric category. numberLocaleNamed handles the fixed names and the ".UTF-8" retry, and lookUp
 * queries one name.
 */
#include "cli/number_locale.h"

#include <langinfo.h>
#include <locale.h>

#include <string>

namespace milvane::cli {
namespace {

std::optional<calc::NumberLocale> lookUp(const std::string& name) {
  locale_t loc = newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr)) return std::nullopt;
  calc::NumberLocale result;
  const char* radix = nl_langinfo_l(RADIXCHAR, loc);
  // A null or empty radix leaves the NumberLocale's default separator.
  if (radix != nullptr && *radix != '\0') result.decimal = radix;
  freelocale(loc);
  return result;
}

}  // namespace

std::optional<calc::NumberLocale> numberLocaleNamed(std::string_view name) {
  if (name == "C" || name == "POSIX") return calc::NumberLocale{};
  if (name == "system") return lookUp("");
  if (name.empty()) return std::nullopt;
  const std::string given(name);
  if (auto found = lookUp(given)) return found;
  // Only a name without a codeset is retried, e.g. "de_DE" as "de_DE.UTF-8"; "de_DE.ISO-8859-1" is
  // not.
  if (given.find('.') == std::string::npos) {
    if (auto found = lookUp(given + ".UTF-8")) return found;
  }
  return std::nullopt;
}

}  // namespace milvane::cli
