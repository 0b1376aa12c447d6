// milvane3-calc: the five calculations of the tool windows from the command
// line, one run from long options or a whole CSV log, with the windows'
// rules, result texts and messages. No window, no display.
//
// Exit status: 0 when no run had a message, 1 when one did, 2 when the
// command itself was wrong (an unknown option, a file that cannot be read,
// a header that does not fit the tool, ...).

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "cli/batch.h"
#include "cli/number_locale.h"
#include "cli/tools.h"
#include "forms/frmcr.h"
#include "forms/frmdisplace.h"
#include "forms/frmdyno.h"
#include "forms/frmtrans.h"
#include "forms/frmtrn2.h"

#ifndef MILVANE_VERSION
#error "MILVANE_VERSION must be defined by the build"
#endif

namespace milvane::cli {
namespace {

constexpr int kNoMessage = 0;
constexpr int kSomeMessage = 1;
constexpr int kCommandWrong = 2;
constexpr const char* kProgram = "milvane3-calc";

const toolkit::WindowDef& windowOf(const Tool& tool) {
  const std::string_view name = tool.texts->window;
  for (const toolkit::WindowDef* w : {&forms::kDynoWindow, &forms::kTransWindow, &forms::kTrn2Window,
                                      &forms::kDisplaceWindow, &forms::kCrWindow})
    if (w->name == name) return *w;
  throw std::logic_error("a tool without a window");
}

// A box's caption on the command line: the caption of the label that names
// it in the window, runs of blanks taken as one ("Average        HP" reads
// "Average HP").
std::string captionOf(const toolkit::WindowDef& window, std::string_view box) {
  std::string_view caption = box;
  for (const toolkit::ControlDef& c : window.controls)
    if (c.kind == toolkit::ControlKind::Label && c.names == box) caption = c.caption;
  std::string out;
  for (char ch : caption) {
    if (ch == ' ') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += ch;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string roleOf(const toolkit::WindowDef& window, std::string_view box) {
  const toolkit::ControlDef* c = toolkit::findControl(window, box);
  return c != nullptr && !c->role.empty() ? std::string(c->role) : std::string(box);
}

// The options of one subcommand as parsed.
struct Command {
  const Tool* tool = nullptr;
  CLI::App* app = nullptr;
  std::vector<std::string> inputs;  // per input column
  std::vector<CLI::Option*> inputOptions;
  std::string option;  // the option column's word
  CLI::Option* optionOption = nullptr;
  std::string format = "text";
  CLI::Option* formatOption = nullptr;
  std::string csv;
  CLI::Option* csvOption = nullptr;
  std::string delimiter = ",";
  std::string locale = "C";
};

void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

bool writeAll(std::FILE* to, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), to) == text.size();
}

int finishOutput(int status) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%s: cannot write the output: %s\n", kProgram, std::strerror(errno));
    return kCommandWrong;
  }
  return status;
}

int runOnce(const Command& cmd, const calc::NumberLocale& locale) {
  const Tool& tool = *cmd.tool;
  std::vector<std::string> texts(tool.inputs.size());
  for (std::size_t c = 0; c < tool.inputs.size(); ++c) {
    if (cmd.inputOptions[c]->count() > 0) {
      texts[c] = cmd.inputs[c];
    } else if (auto start = tool.startText(tool.inputs[c], locale)) {
      texts[c] = *start;  // the window's start value, in the chosen notation
    }  // otherwise an empty field, as in a window where nothing was typed
  }
  std::vector<std::string_view> views(texts.begin(), texts.end());
  const bool firstOption = !tool.option || cmd.option == tool.option->first;
  const forms::Outcome outcome = tool.calculate(views, firstOption, locale);

  std::string out;
  const char d = cmd.delimiter.front();
  if (cmd.format == "text") {
    const toolkit::WindowDef& window = windowOf(tool);
    for (const ResultColumn& r : tool.results)
      if (const std::string* text = outcome.textOf(r.box)) out += captionOf(window, r.box) + ": " + *text + "\n";
  } else if (cmd.format == "csv") {
    std::string header, row;
    for (std::size_t c = 0; c < tool.inputs.size(); ++c) {
      appendField(header, tool.inputs[c].name, d);
      header += d;
      appendField(row, texts[c], d);
      row += d;
    }
    if (tool.option) {
      appendField(header, tool.option->name, d);
      header += d;
      appendField(row, cmd.option, d);
      row += d;
    }
    for (const ResultColumn& r : tool.results) {
      appendField(header, r.name, d);
      header += d;
      if (const std::string* text = outcome.textOf(r.box)) appendField(row, *text, d);
      row += d;
    }
    header += "message";
    appendField(row, outcome.messageText, d);
    out = header + "\n" + row + "\n";
  } else {
    out = "{";
    for (std::size_t c = 0; c < tool.inputs.size(); ++c) {
      appendJsonString(out, tool.inputs[c].name);
      out += ": ";
      appendJsonString(out, texts[c]);
      out += ", ";
    }
    if (tool.option) {
      appendJsonString(out, tool.option->name);
      out += ": ";
      appendJsonString(out, cmd.option);
      out += ", ";
    }
    for (const ResultColumn& r : tool.results) {
      appendJsonString(out, r.name);
      out += ": ";
      if (const std::string* text = outcome.textOf(r.box)) {
        appendJsonString(out, *text);
      } else {
        out += "null";
      }
      out += ", ";
    }
    out += "\"message\": ";
    if (outcome.message == forms::Outcome::Message::None) {
      out += "null";
    } else {
      appendJsonString(out, outcome.messageText);
    }
    out += "}\n";
  }
  writeAll(stdout, out);

  if (outcome.message == forms::Outcome::Message::None) return finishOutput(kNoMessage);
  std::string where;
  if (outcome.field) where = "--" + std::string(tool.columnOfInput(*outcome.field).name) + ": ";
  std::fprintf(stderr, "%s: %s%.*s\n", kProgram, where.c_str(), static_cast<int>(outcome.messageText.size()),
               outcome.messageText.data());
  return finishOutput(kSomeMessage);
}

int runBatch(const Command& cmd, const calc::NumberLocale& locale) {
  std::FILE* in = stdin;
  const bool fromStdin = cmd.csv == "-";
  if (!fromStdin) {
    in = std::fopen(cmd.csv.c_str(), "rb");
    if (in == nullptr) {
      std::fprintf(stderr, "%s: cannot read %s: %s\n", kProgram, cmd.csv.c_str(), std::strerror(errno));
      return kCommandWrong;
    }
  }
  std::string out, err;
  BatchReader reader(*cmd.tool, {cmd.delimiter.front(), locale, std::thread::hardware_concurrency() > 1}, out,
                     [&err](std::size_t row, std::string_view column, std::string_view message) {
                       err += kProgram;
                       err += ": row " + std::to_string(row);
                       if (!column.empty()) {
                         err += ", column ";
                         err += column;
                       }
                       err += ": ";
                       err += message;
                       err += '\n';
                     });
  constexpr std::size_t kBlock = 1 << 20;
  std::vector<char> buffer(kBlock);
  int status = kNoMessage;
  try {
    for (;;) {
      const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
      if (n > 0) reader.feed(std::string_view(buffer.data(), n));
      if (out.size() >= kBlock) {
        writeAll(stdout, out);
        out.clear();
      }
      if (!err.empty()) {
        writeAll(stderr, err);
        err.clear();
      }
      if (n < buffer.size()) break;
    }
    if (std::ferror(in)) {
      std::fprintf(stderr, "%s: cannot read %s: %s\n", kProgram, fromStdin ? "the standard input" : cmd.csv.c_str(),
                   std::strerror(errno));
      status = kCommandWrong;
    } else {
      reader.finish();
    }
  } catch (const CommandError& e) {
    std::fprintf(stderr, "%s: %s: %s\n", kProgram, fromStdin ? "standard input" : cmd.csv.c_str(), e.what());
    status = kCommandWrong;
  }
  if (!fromStdin) std::fclose(in);
  writeAll(stdout, out);
  writeAll(stderr, err);
  if (status == kNoMessage && reader.rowsWithMessage() > 0) status = kSomeMessage;
  return finishOutput(status);
}

int run(int argc, char** argv) {
  CLI::App app{"The five calculations of Milvane v1.04 from the command line: one run from its options, or a\n"
               "whole CSV log (--csv), with the same rules, result texts and messages as the windows.",
               kProgram};
  app.set_version_flag("--version", std::string(kProgram) + " " + MILVANE_VERSION);
  app.require_subcommand(1);
  app.footer("Exit status: 0 no message, 1 some run had a message, 2 the command was wrong.\n"
             "See milvane3-calc(1).");

  std::vector<Command> commands(tools().size());
  for (std::size_t t = 0; t < tools().size(); ++t) {
    const Tool& tool = tools()[t];
    Command& cmd = commands[t];
    cmd.tool = &tool;
    const toolkit::WindowDef& window = windowOf(tool);
    cmd.app = app.add_subcommand(std::string(tool.command), std::string(tool.summary) + ", as in the window \"" +
                                                                std::string(window.caption) + "\"");
    cmd.inputs.resize(tool.inputs.size());
    for (std::size_t c = 0; c < tool.inputs.size(); ++c) {
      const InputColumn& col = tool.inputs[c];
      std::string help = roleOf(window, col.box);
      if (auto start = tool.startText(col, calc::NumberLocale{})) help += " (default " + *start + ")";
      cmd.inputOptions.push_back(cmd.app->add_option("--" + std::string(col.name), cmd.inputs[c], help));
    }
    if (tool.option) {
      cmd.option = std::string(tool.option->first);
      cmd.optionOption = cmd.app
                             ->add_option("--" + std::string(tool.option->name), cmd.option,
                                          std::string(tool.option->first) + " or " +
                                              std::string(tool.option->second) + " (default " +
                                              std::string(tool.option->first) + ")")
                             ->check(CLI::IsMember({std::string(tool.option->first),
                                                    std::string(tool.option->second)}));
    }
    cmd.formatOption = cmd.app->add_option("--format", cmd.format, "output: text (default), csv or json")
                           ->check(CLI::IsMember({"text", "csv", "json"}));
    cmd.csvOption = cmd.app->add_option("--csv", cmd.csv, "read the runs from a CSV file (- for standard input)");
    cmd.app->add_option("--delimiter", cmd.delimiter, "CSV cell delimiter, one character (default ,)");
    cmd.app->add_option("--locale", cmd.locale,
                        "decimal separator of this locale (de_DE, system, ...; default C: a point)");
  }

  // CLI11 would only say that a tool is required; name the word it got.
  if (argc > 1 && argv[1][0] != '-' && findTool(argv[1]) == nullptr) {
    std::string names;
    for (const Tool& tool : tools()) names += (names.empty() ? "" : ", ") + std::string(tool.command);
    std::fprintf(stderr, "%s: no tool \"%s\"; the tools are %s\nRun with --help for more information.\n",
                 kProgram, argv[1], names.c_str());
    return kCommandWrong;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help, --version
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return kCommandWrong;
  }

  for (Command& cmd : commands) {
    if (cmd.app->parsed() == false) continue;
    if (cmd.delimiter.size() != 1 || cmd.delimiter == "\"" || cmd.delimiter == "\r" || cmd.delimiter == "\n") {
      std::fprintf(stderr, "%s: --delimiter takes one character other than a quote or a line end\n", kProgram);
      return kCommandWrong;
    }
    const std::optional<calc::NumberLocale> locale = numberLocaleNamed(cmd.locale);
    if (!locale) {
      std::fprintf(stderr, "%s: --locale: no locale \"%s\" is installed\n", kProgram, cmd.locale.c_str());
      return kCommandWrong;
    }
    if (cmd.csvOption->count() > 0) {
      std::vector<CLI::Option*> inputs = cmd.inputOptions;
      if (cmd.optionOption != nullptr) inputs.push_back(cmd.optionOption);
      for (CLI::Option* input : inputs) {
        if (input->count() > 0) {
          std::fprintf(stderr, "%s: --csv takes the inputs from its columns; %s is for a single run\n", kProgram,
                       input->get_name().c_str());
          return kCommandWrong;
        }
      }
      if (cmd.formatOption->count() > 0 && cmd.format != "csv") {
        std::fprintf(stderr, "%s: --csv writes CSV; --format %s is for a single run\n", kProgram, cmd.format.c_str());
        return kCommandWrong;
      }
      return runBatch(cmd, *locale);
    }
    return runOnce(cmd, *locale);
  }
  return kCommandWrong;
}

}  // namespace
}  // namespace milvane::cli

int main(int argc, char** argv) {
  try {
    return milvane::cli::run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "milvane3-calc: %s\n", e.what());
    return 2;
  }
}
