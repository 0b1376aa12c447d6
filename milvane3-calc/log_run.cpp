/*
 * Runs one tool over every row of a CSV log read from a file or from the standard input. runLog
 * builds the batch's settings from the options, opens the input and feeds its bytes to a Batch one
 * block at a time. The Batch is given the string rows, and feedAll writes rows to the Output and
 * empties it after each block, so at most one block's rows are held at once. Row messages and
 * notes reach the standard error through callbacks. With --chart, an onRow callback adds each row
 * to a season chart, which is drawn after finish.
 */
#include "milvane3-calc/log_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "milvane3-calc/options.h"
#include "milvane3-calc/program.h"
#include "runlog/batch.h"
#include "charts/season_chart.h"

namespace milvane::cli {
namespace {

using runlog::Batch;
using runlog::CommandError;

// The cell of the log that labels the runs on the season chart: the column
// named with --x, or none for the row number.
std::optional<std::size_t> labelCellOf(const Batch& batch, const std::string& name) {
  // With no --x, the chart labels each run with its row number and needs no header column.
  if (name.empty()) return std::nullopt;
  const std::optional<std::size_t> cell = batch.headerCell(name);
  // Thrown from inside the batch's row callback or after finish, and caught in runLog, which says
  // it after the input's name.
  if (!cell) throw CommandError("--x " + name + ": the header has no such column");
  return cell;
}

// The log's settings from the options; nothing, once said, when --column
// names an input's header twice.
std::optional<runlog::BatchSettings> settingsOf(const ToolOptions& options, const calc::NumberLocale& locale) {
  const tools::Tool& tool = *options.tool;
  runlog::BatchSettings settings;
  settings.tool = &tool;
  settings.mapping.locale = locale;
  if (!options.delimiter.empty()) settings.delimiter = options.delimiter.front();
  for (const std::string& c : options.columns) {
    // For "--column rpm=Engine speed", the key is "rpm" and the value is "Engine speed"; emplace
    // reports false when the key is already there.
    const std::size_t equals = c.find('=');
    if (!settings.mapping.headerNames.emplace(c.substr(0, equals), c.substr(equals + 1)).second) {
      say("--column names the header of " + c.substr(0, equals) + " twice");
      return std::nullopt;
    }
  }
  // options.inputs runs parallel to tool.inputs. Each input given on the command line becomes the
  // constant of its column, for every row.
  for (std::size_t i = 0; i < tool.inputs.size(); ++i)
    if (options.inputs[i]) settings.mapping.constants[std::string(tool.inputs[i].column)] = *options.inputs[i];
  if (tool.option && options.option) settings.mapping.constants[std::string(tool.option->column)] = *options.option;
  return settings;
}

// The log's bytes through the batch, its rows written out as they come;
// false when the file could not be read.
bool feedAll(std::FILE* in, Batch& batch, std::string& rows, Output& out) {
  std::vector<char> block(64 * 1024);
  for (;;) {
    // fread returns less than a full block only at the end of the file or on an error, so a short
    // read is the last one; even zero bytes are fed.
    const std::size_t n = std::fread(block.data(), 1, block.size(), in);
    batch.feed(std::string_view(block.data(), n));
    out.write(rows);
    rows.clear();
    if (n < block.size()) break;
  }
  // ferror tells a read error apart from a plain end of file.
  return !std::ferror(in);
}

}  // namespace

int runLog(const ToolOptions& options, const calc::NumberLocale& locale, Output& out) {
  std::optional<runlog::BatchSettings> settings = settingsOf(options, locale);
  // settingsOf has already said what was wrong.
  if (!settings) return kCommandWrong;

  const std::string& path = *options.csv;
  // "-" reads the standard input, which is left open at the end.
  const bool fromStdin = path == "-";
  const std::string inputName = fromStdin ? "the standard input" : path;
  std::FILE* in = fromStdin ? stdin : std::fopen(path.c_str(), "rb");
  if (in == nullptr) {
    say("cannot read " + inputName + ": " + std::strerror(errno));
    return kCommandWrong;
  }
  std::string rows;
  // The callback says each row's message; for row 3, where "rpm" and message "m" it says "run 3,
  // rpm: m", and with an empty where "run 3: m".
  Batch batch(std::move(*settings), rows, [](std::size_t row, std::string_view where, std::string_view message) {
    say("run " + std::to_string(row) + (where.empty() ? "" : ", " + std::string(where)) + ": " +
        std::string(message));
  });
  batch.onNote([](std::string_view note) { say("note: " + std::string(note)); });
  const SeasonChartOptions& chart = options.chart;
  charts::SeasonChart season;
  // The outer optional stays empty until the first row, when the header has been read; the inner
  // one is empty for labelling by row number.
  std::optional<std::optional<std::size_t>> labelCell;  // known once the header is read
  if (!chart.path.empty()) {
    batch.onRow([&](const runlog::BatchRow& row) {
      if (!labelCell) labelCell = labelCellOf(batch, chart.label);
      // A row shorter than the label's column gets an empty label rather than an out-of-range
      // read.
      const std::string_view label =
          *labelCell && **labelCell < row.cells.size() ? std::string_view(row.cells[**labelCell]) : std::string_view();
      season.add({row.number, label, row.outcome, row.message});
    });
  }
  int status = kNoMessage;
  try {
    if (!feedAll(in, batch, rows, out)) {
      say("cannot read " + inputName + ": " + std::strerror(errno));
      status = kCommandWrong;
    } else {
      batch.finish();
      // finish can complete a last row, so rows is written once more.
      out.write(rows);
      if (batch.rowsWithMessage() > 0) status = kSomeMessage;
      if (!chart.path.empty()) {
        if (!labelCell) labelCellOf(batch, chart.label);  // a log without runs: an empty chart, a wrong --x said
        writeChart(season.chart(fromStdin ? "standard input" : path, chart.label), chart.path, chart.size);
      }
    }
  } catch (const CommandError& e) {
    say(inputName + ": " + e.what());
    status = kCommandWrong;
  } catch (const runlog::NotALog& e) {
    say(inputName + ": " + e.what());
    status = kCommandWrong;
  }
  // The count is said after an error too, covering the rows read before it.
  if (batch.rowsWithMessage() > 0)
    say(std::to_string(batch.rowsWithMessage()) + " of " + std::to_string(batch.rows()) +
        (batch.rows() == 1 ? " run" : " runs") + (batch.rowsWithMessage() == 1 ? " has" : " have") + " a message");
  if (!fromStdin) std::fclose(in);
  return status;
}

}  // namespace milvane::cli
