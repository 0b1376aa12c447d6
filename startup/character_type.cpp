#include "startup/character_type.h"

#include <langinfo.h>
#include <strings.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace milvane::startup {
namespace {

bool utf8Encoding() {
  const char* codeset = nl_langinfo(CODESET);
  return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0;
}

// Every category LC_ALL stands for, but the character type.
constexpr const char* kOtherCategories[] = {"LC_NUMERIC", "LC_TIME",  "LC_COLLATE",   "LC_MONETARY",
                                            "LC_MESSAGES", "LC_PAPER", "LC_NAME",      "LC_ADDRESS",
                                            "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

// The UTF-8 form of the character type now set ("de_DE.ISO-8859-1@euro"
// gives "de_DE.UTF-8"), else C.UTF-8, if this system has it; set as the
// character type, or empty.
std::string utf8CharacterType() {
  std::string name = std::setlocale(LC_CTYPE, nullptr);
  name = name.substr(0, name.find_first_of(".@")) + ".UTF-8";
  for (const std::string& candidate : {name, std::string("C.UTF-8")})
    if (std::setlocale(LC_CTYPE, candidate.c_str()) != nullptr) return candidate;
  return {};
}

}  // namespace

void useUtf8CharacterType() {
  // The locale as Qt will take it from the environment.
  if (std::setlocale(LC_ALL, "") != nullptr && !utf8Encoding()) {
    const std::string characterType = utf8CharacterType();
    if (!characterType.empty()) {
      const char* all = std::getenv("LC_ALL");
      if (all != nullptr && *all != '\0') {
        const std::string locale = all;
        for (const char* category : kOtherCategories) setenv(category, locale.c_str(), 1);
        unsetenv("LC_ALL");
      }
      setenv("LC_CTYPE", characterType.c_str(), 1);
    }
  }
  // The C library's locale as it was at the start; Qt sets it from the
  // environment.
  std::setlocale(LC_ALL, "C");
}

}  // namespace milvane::startup
