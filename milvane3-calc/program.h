#pragma once
// What every command of milvane3-calc shares: the program's name in its
// messages, the exit statuses, and the frame a command runs in.
//
// Exit status: 0 when no run had a message, 1 when one did, 2 when the
// command itself was wrong (an unknown option, a file that cannot be read,
// a header that does not fit the tool, ...).

#include <functional>
#include <string>

#include "calc/number.h"
#include "milvane3-calc/output.h"

namespace milvane::cli {

inline constexpr int kNoMessage = 0;
inline constexpr int kSomeMessage = 1;
inline constexpr int kCommandWrong = 2;
inline constexpr const char* kProgram = "milvane3-calc";

// A line on the standard error, "milvane3-calc: text".
void say(const std::string& text);

// Runs a command in the notation of the named locale, writing to the
// output named (the standard output when none). The output is kept only
// when the command itself was right. Returns the command's exit status.
int runInto(const std::string& localeName, const std::string& outputPath,
            const std::function<int(const calc::NumberLocale&, Output&)>& command);

}  // namespace milvane::cli
