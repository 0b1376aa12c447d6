/*
 * Looks up the named locale, runs a command against an Output and commits that output only when
 * the command did not report itself wrong. Each failure along the way becomes a line on standard
 * error and exit status 2.
 */
#include "milvane3-calc/program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "notation/number_locale.h"

namespace milvane::cli {

void say(const std::string& text) { std::fprintf(stderr, "%s: %s\n", kProgram, text.c_str()); }

int runInto(const std::string& localeName, const std::string& outputPath,
            const std::function<int(const calc::NumberLocale&, Output&)>& command) {
  const std::optional<calc::NumberLocale> locale = notation::numberLocaleNamed(localeName);
  if (!locale) {
    say("--locale: no locale \"" + localeName + "\" is known");
    return kCommandWrong;
  }
  try {
    Output out(outputPath);
    const int status = command(*locale, out);
    // Returning here destroys out without a commit, so a wrong command leaves no file behind.
    if (status == kCommandWrong) return status;
    if (!out.commit()) {
      say("cannot write " + (outputPath.empty() ? std::string("the output") : outputPath) + ": " +
          std::strerror(errno));
      return kCommandWrong;
    }
    return status;
  } catch (const std::runtime_error& e) {
    say(e.what());
    return kCommandWrong;
  }
}

}  // namespace milvane::cli
