// Charts drawn into SVG and PNG: the lines come out where the axes put them,
// gaps break them, the picture is the size asked for and not blank, notes
// are never dropped without a word.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "plot/chart.h"
#include "plot/layout.h"
#include "plot/whole_file.h"
#include "tests/plot/svg_reader.h"

namespace milvane::plot {
namespace {

// The sample gear chart: tire 26 in, final drive 3.89, shift at 6500 rpm,
// one line per gear from rest to the shift speed, then the drops.
Chart gearChart() {
  const double gears[] = {3.45, 1.94, 1.29, 0.97, 0.76};
  const char* names[] = {"1st 3.45", "2nd 1.94", "3rd 1.29", "4th 0.97", "5th 0.76"};
  auto mph = [](double rpm, double gear) { return rpm * 26 / (gear * 3.89 * 336); };
  Chart chart;
  chart.title = "Gear chart: tire 26 in, final drive 3.89, shift 6500 rpm";
  chart.xTitle = "Road speed (mph)";
  chart.yTitle = "Engine speed (rpm)";
  for (int i = 0; i < 5; ++i)
    chart.lines.push_back({names[i], {Point{0, 0}, Point{mph(6500, gears[i]), 6500}}, std::nullopt, false, false});
  for (int i = 0; i < 4; ++i) {
    const double v = mph(6500, gears[i]);
    chart.lines.push_back({"", {Point{v, 6500}, Point{v, 6500 * gears[i + 1] / gears[i]}}, Dash::Dotted, false, true});
  }
  chart.marks.push_back({6500, "Shift 6500 rpm"});
  chart.legend = false;
  return chart;
}

TEST(ChartSvg, OnePathPerLineEndingAtItsLastPoint) {
  const Chart chart = gearChart();
  const Svg svg = parse(render(chart, Format::Svg));
  const Plot plot = plotOf(chart);

  EXPECT_EQ(svg.viewBox, "0 0 960 600");
  EXPECT_EQ(svg.title, chart.title);
  ASSERT_EQ(svg.paths.size(), chart.lines.size());
  for (std::size_t i = 0; i < chart.lines.size(); ++i) {
    const Point first = *chart.lines[i].points.front(), last = *chart.lines[i].points.back();
    ASSERT_EQ(svg.paths[i].size(), 2u) << "line " << i;
    EXPECT_NEAR(svg.paths[i].front().x, plot.px(first.x), 0.01) << "line " << i;
    EXPECT_NEAR(svg.paths[i].front().y, plot.py(first.y), 0.01) << "line " << i;
    EXPECT_NEAR(svg.paths[i].back().x, plot.px(last.x), 0.01) << "line " << i;
    EXPECT_NEAR(svg.paths[i].back().y, plot.py(last.y), 0.01) << "line " << i;
  }
  // The axes run from 0 at the plot's lower left corner, up and to the right.
  EXPECT_DOUBLE_EQ(plot.px(0), plot.left);
  EXPECT_DOUBLE_EQ(plot.py(0), plot.bottom);
  EXPECT_LT(plot.left, plot.right);
  EXPECT_LT(plot.top, plot.bottom);
  EXPECT_LE(plot.right, 960);
  EXPECT_GE(plot.top, 0);

  std::set<std::string> texts(svg.texts.begin(), svg.texts.end());
  for (const char* text : {"1st 3.45", "5th 0.76", "Shift 6500 rpm", "Road speed (mph)", "Engine speed (rpm)", "7000"})
    EXPECT_TRUE(texts.count(text)) << text;
}

// Runs of two or more points are paths; a point alone between gaps is only
// a marker; a point that is not finite is a gap too.
TEST(ChartSvg, GapsBreakALineIntoRuns) {
  Chart chart;
  chart.xLabels = {"04-06", "04-13", "04-27", "05-04", "05-18", "06-01", "06-15", "06-29"};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  chart.lines.push_back({"Average HP",
                         {Point{0, 401}, Point{1, 405}, std::nullopt, Point{3, 398}, Point{4, nan}, Point{5, 410},
                          Point{6, 412}, Point{7, 415}},
                         std::nullopt, true, false});
  chart.notes = {"Row 3: Bad entry, recheck entries", "Row 5: Bad entry, recheck entries"};
  const Svg svg = parse(render(chart, Format::Svg));
  const Plot plot = plotOf(chart);

  ASSERT_EQ(svg.paths.size(), 2u);
  EXPECT_EQ(svg.paths[0].size(), 2u);
  ASSERT_EQ(svg.paths[1].size(), 3u);
  EXPECT_NEAR(svg.paths[0].back().x, plot.px(1), 0.01);
  EXPECT_NEAR(svg.paths[1].front().x, plot.px(5), 0.01);
  EXPECT_NEAR(svg.paths[1].back().x, plot.px(7), 0.01);
  EXPECT_NEAR(svg.paths[1].back().y, plot.py(415), 0.01);
  // Categories sit in the middle of equal slots, left to right.
  EXPECT_NEAR(plot.px(0) - plot.left, plot.right - plot.px(7), 1e-9);
  EXPECT_LT(plot.px(6), plot.px(7));

  std::set<std::string> texts(svg.texts.begin(), svg.texts.end());
  for (const char* text : {"04-06", "06-29", "Row 3: Bad entry, recheck entries", "Row 5: Bad entry, recheck entries"})
    EXPECT_TRUE(texts.count(text)) << text;
  EXPECT_NE(svg.description.find("Row 5: Bad entry, recheck entries"), std::string::npos);
}

// More notes than the space under the plot holds: the last line counts the
// rest, and the description keeps them all.
TEST(ChartSvg, NotesThatDoNotFitAreCounted) {
  Chart chart = gearChart();
  for (int row = 1; row <= 300; ++row) chart.notes.push_back("Row " + std::to_string(row) + ": Missing input");
  const Svg svg = parse(render(chart, Format::Svg));
  long shown = 0, more = -1;
  for (const std::string& text : svg.texts) {
    if (text.rfind("Row ", 0) == 0) ++shown;
    if (text.rfind("... and ", 0) == 0) more = std::stol(text.substr(8));
  }
  EXPECT_GT(shown, 10);
  EXPECT_EQ(shown + more, 300);
  EXPECT_NE(svg.description.find("Row 300: Missing input"), std::string::npos);
}

// Round ticks from 0: 1, 2, 2.5 or 5 times a power of ten, 5 to 10 steps;
// a given top stays the top unless the data reach above it.
TEST(ChartAxis, RoundTicksFromZero) {
  struct Case {
    const char* name;
    double high;
    std::optional<double> top;
    double max, step;
  };
  const Case cases[] = {
      {"rpm", 6500, std::nullopt, 7000, 1000},
      {"mph", 170.2, std::nullopt, 180, 20},
      {"exactly a tick", 7000, std::nullopt, 7000, 1000},
      {"small", 0.37, std::nullopt, 0.4, 0.05},
      {"two and a half", 23, std::nullopt, 25, 2.5},
      {"redline", 6500, 7200, 7200, 1000},
      {"redline below the data", 6500, 6000, 7000, 1000},
      {"all zero", 0, std::nullopt, 1, 0.1},
  };
  for (const Case& c : cases) {
    Chart chart;
    chart.lines.push_back({"a", {Point{0, 0}, Point{1, c.high}}, std::nullopt, false, false});
    chart.yMax = c.top;
    const Axis y = plotOf(chart).y;
    EXPECT_EQ(y.min, 0) << c.name;
    EXPECT_NEAR(y.max, c.max, 1e-9) << c.name;
    ASSERT_GE(y.ticks.size(), 2u) << c.name;
    EXPECT_EQ(y.ticks.front(), 0) << c.name;
    EXPECT_NEAR(y.ticks[1] - y.ticks[0], c.step, 1e-9) << c.name;
    EXPECT_GE(y.ticks.size(), 6u) << c.name;
    EXPECT_LE(y.ticks.size(), 11u) << c.name;
    EXPECT_LE(y.ticks.back(), y.max + 1e-9) << c.name;
  }
}

TEST(ChartPng, RequestedSizeAndNotBlank) {
  Chart chart = gearChart();
  chart.width = 800;
  chart.height = 500;
  const std::string bytes = render(chart, Format::Png);
  const QImage image = QImage::fromData(QByteArray::fromStdString(bytes), "PNG");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 800);
  EXPECT_EQ(image.height(), 500);
  std::set<QRgb> colours;
  long dark = 0, darkInTitle = 0;
  const int titleBottom = static_cast<int>(plotOf(chart).top);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      colours.insert(pixel);
      if (qGray(pixel) < 96) {
        ++dark;
        if (y < titleBottom) ++darkInTitle;
      }
    }
  EXPECT_GT(colours.size(), 8u);
  EXPECT_GT(dark, 3000);
  EXPECT_GT(darkInTitle, 200) << "the title's text";  // glyphs, not an empty font
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
}

// A 320 x 240 picture keeps its labels within a pixel of its edges: from
// (1, 1) to (319, 239). Each row is a label 60 x 16 somewhere, with a leader
// from (100, 100) to its left edge, and where it must end up.
TEST(ChartLayout, LabelsKeptInThePicture) {
  struct Case {
    const char* name;
    QRectF label;
    QRectF kept;
  };
  const Case cases[] = {
      {"fits, left alone", {200, 100, 60, 16}, {200, 100, 60, 16}},
      {"touches the edges, left alone", {1, 1, 60, 16}, {1, 1, 60, 16}},
      {"past the right edge", {290, 100, 60, 16}, {259, 100, 60, 16}},
      {"above the top", {200, -10, 60, 16}, {200, 1, 60, 16}},
      {"past the top right corner", {300, -30, 60, 16}, {259, 1, 60, 16}},
      {"past the left edge", {-20, 100, 60, 16}, {1, 100, 60, 16}},
      {"below the foot", {200, 235, 60, 16}, {200, 223, 60, 16}},
      {"wider than the picture, cut at its left", {150, 100, 400, 16}, {1, 100, 318, 16}},
  };
  for (const Case& c : cases) {
    std::vector<Placed> labels = {{c.label, "label", QLineF(100, 100, c.label.left() - 1, c.label.center().y())},
                                  {c.label, "guide's label", QLineF()}};
    keepInPicture(labels, 320, 240);
    for (const Placed& label : labels) EXPECT_EQ(label.rect, c.kept) << c.name << ", " << label.text.toStdString();
    // A leader still runs from the line's end to its label; a label beside
    // its line gets none.
    EXPECT_EQ(labels[0].leader, QLineF(100, 100, c.kept.left() - 1, c.kept.center().y())) << c.name;
    EXPECT_TRUE(labels[1].leader.isNull()) << c.name;
  }
}

// A window draws the chart through draw(): pixel for pixel the PNG's picture,
// and at twice the pixels where the screen has a device pixel ratio of 2.
TEST(ChartPng, DrawnIntoAPainterAsInTheFile) {
  const Chart chart = gearChart();
  const QImage file = QImage::fromData(QByteArray::fromStdString(render(chart, Format::Png)), "PNG")
                          .convertToFormat(QImage::Format_RGB32);
  QImage drawn(chart.width, chart.height, QImage::Format_RGB32);
  {
    QPainter painter(&drawn);
    draw(painter, chart);
  }
  EXPECT_TRUE(drawn == file);

  QImage sharp(chart.width * 2, chart.height * 2, QImage::Format_RGB32);
  sharp.setDevicePixelRatio(2);
  {
    QPainter painter(&sharp);
    draw(painter, chart);
  }
  const QImage down = sharp.scaled(chart.width, chart.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  long differ = 0;
  for (int y = 0; y < file.height(); ++y)
    for (int x = 0; x < file.width(); ++x)
      if (std::abs(qGray(down.pixel(x, y)) - qGray(file.pixel(x, y))) > 96) ++differ;
  EXPECT_LT(differ, file.width() * file.height() / 100) << "the same picture, drawn finer";
}

TEST(ChartFile, FormatByExtension) {
  const std::pair<const char*, std::optional<Format>> cases[] = {
      {"gears.svg", Format::Svg},   {"out/GEARS.SVG", Format::Svg}, {"season.Png", Format::Png},
      {"season.pdf", std::nullopt}, {"svg", std::nullopt},          {"charts.svg/season", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [path, format] : cases) EXPECT_EQ(formatOf(path), format) << path;
}

TEST(ChartFile, WritesTheFileOrNamesThePath) {
  const std::string path = QDir::tempPath().toStdString() + "/milvane_chart_test.svg";
  write(gearChart(), path, Format::Svg);
  std::ifstream in(path, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, render(gearChart(), Format::Svg));
  std::remove(path.c_str());

  const std::string nowhere = "/nonexistent-milvane-dir/gears.png";
  try {
    write(gearChart(), nowhere, Format::Png);
    ADD_FAILURE() << "no error for " << nowhere;
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(nowhere), std::string::npos) << e.what();
  }

  Chart tiny = gearChart();
  tiny.width = 100;
  EXPECT_THROW(render(tiny, Format::Png), std::invalid_argument);
}

// Every byte as given, over what was there; a file that cannot be written
// is named with the system's reason, as the programs' messages give them.
TEST(WholeFile, WritesEveryByteOrNamesThePathAndWhy) {
  const std::string path = QDir::tempPath().toStdString() + "/milvane_whole_file_test.csv";
  const std::string bytes("run;hp\r\n1;\0\xFF\n", 13);
  writeWhole(path, "an older and longer file");
  writeWhole(path, bytes);
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), bytes);
  std::remove(path.c_str());

  const std::string nowhere = "/nonexistent-milvane-dir/table.csv";
  try {
    writeWhole(nowhere, bytes);
    ADD_FAILURE() << "no error for " << nowhere;
  } catch (const WriteError& e) {
    EXPECT_FALSE(e.reason.empty());
    EXPECT_EQ(e.what(), "cannot write " + nowhere + ": " + e.reason);
  }
}

}  // namespace
}  // namespace milvane::plot
