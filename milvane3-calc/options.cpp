/*
 * Adds the options shared by the commands, each with its check and help text, and draws a chart
 * into a file. chartSize parses "WIDTHxHEIGHT"; it serves both the --size check at parse time and
 * writeChart, which applies the size that passed the check. writeChart draws inside an
 * OffscreenApplication that lasts only for that call.
 */
#include "milvane3-calc/options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <tuple>
#include <utility>

#include "milvane3-calc/offscreen.h"
#include "milvane3-calc/records.h"

namespace milvane::cli {
namespace {

// A chart's size as given, "WIDTHxHEIGHT" in pixels; nothing when the text
// is no such size or the chart cannot have it.
std::optional<std::pair<int, int>> chartSize(const std::string& text) {
  int width = 0, height = 0;
  char x = 0, rest = 0;
  // sscanf must fill exactly three fields. "800x600" gives 3; "800x600px" also fills rest and
  // gives 4, so it is refused; "800" gives 1.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x' ||
      !plot::sizeAllowed(width, height))
    return std::nullopt;
  return std::pair{width, height};
}

std::string sizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

}  // namespace

std::string optionOf(const tools::Box& box) { return "--" + std::string(box.column); }
std::string optionOf(const tools::OptionPair& pair) { return "--" + std::string(pair.column); }

CLI::Option* addFormatOption(CLI::App& app, std::string& format, const std::string& help) {
  const auto names = formatNames();
  // IsMember restricts --format to formatNames(); the help text lists the same choices.
  return app.add_option("--format", format, help + ": " + formatChoices())
      ->check(CLI::IsMember(std::vector<std::string>(names.begin(), names.end())));
}

CLI::Option* addLocaleOption(CLI::App& app, std::string& locale) {
  return app.add_option("--locale", locale,
                        "the decimal separator and signs of this locale (de_DE, system, ...; default C)");
}

CLI::Option* addChartOption(CLI::App& app, std::string& path, const std::string& help) {
  // The validators are static, built once and shared by every command that adds the option.
  static const CLI::Validator kChartFile(
      [](std::string& given) -> std::string {
        if (plot::formatOf(given)) return {};
        return "draws an SVG or PNG file: give a name ending in .svg or .png";
      },
      "FILE.svg|FILE.png");
  return app.add_option("--chart", path, help)->check(kChartFile);
}

CLI::Option* addSizeOption(CLI::App& app, std::string& size, CLI::Option* chartOption) {
  static const CLI::Validator kChartSize(
      [](std::string& text) -> std::string {
        if (chartSize(text)) return {};
        return "takes WIDTHxHEIGHT in pixels, from " + sizeText(plot::kSmallestWidth, plot::kSmallestHeight) +
               " to " + sizeText(plot::kLargestSide, plot::kLargestSide);
      },
      "WxH");
  // A default-constructed Chart supplies the default size shown in the help text.
  const plot::Chart usual;
  return app.add_option("--size", size, "the chart's size in pixels (default " + sizeText(usual.width, usual.height) + ")")
      ->check(kChartSize)
      ->needs(chartOption);
}

void writeChart(plot::Chart picture, const std::string& path, const std::string& size) {
  // An empty size leaves the picture's own size; a bad size has already been refused by the --size
  // check.
  if (const auto given = chartSize(size)) std::tie(picture.width, picture.height) = *given;
  // The application lives until plot::write returns and is destroyed when the function returns.
  const OffscreenApplication application;
  // Dereferenced without a test; the path has passed the --chart check, so formatOf accepts it.
  plot::write(picture, path, *plot::formatOf(path));
}

}  // namespace milvane::cli
