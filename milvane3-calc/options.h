#pragma once
// The options that more than one command of milvane3-calc takes, each with
// its check and its --help line: the output form, the notation, the chart
// file and its size.

#include <string>

#include "plot/chart.h"
#include "tools/tool.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace milvane::cli {

// The option of an input box, or of an option pair: "--" and its column.
std::string optionOf(const tools::Box& box);
std::string optionOf(const tools::OptionPair& pair);

// --format, one of formatNames(); help: what it is the form of.
CLI::Option* addFormatOption(CLI::App& app, std::string& format, const std::string& help);
// --locale, the notation of the texts read and written.
CLI::Option* addLocaleOption(CLI::App& app, std::string& locale);
// --chart, a file name ending in .svg or .png.
CLI::Option* addChartOption(CLI::App& app, std::string& path, const std::string& help);
// --size WIDTHxHEIGHT of the chart given with chartOption.
CLI::Option* addSizeOption(CLI::App& app, std::string& size, CLI::Option* chartOption);

// Draws a picture into the file given with --chart, at the size given with
// --size (the picture's own when none), in an OffscreenApplication of its own.
void writeChart(plot::Chart picture, const std::string& path, const std::string& size);

}  // namespace milvane::cli
