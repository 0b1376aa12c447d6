// Takes pictures of the logbook's gear chart page and chart view, each
// widget alone without a frame, for checking how they look in a light and a
// dark palette (scripts/screenshots runs it offscreen at several scales):
//   milvane3_view_shots <folder> [--dark]
//   gear-page.png           the guide's gearbox, the page roomy
//   gear-page-smallest.png  the same at the page's smallest size
//   gear-page-stale.png     a gear ratio typed that does not read: the last
//                           figures that did, greyed
//   chart-view.png          two lines of points, as the season chart draws runs
// --dark sets the dark palette, as a dark desktop theme hands Qt one.

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>

#include <cstdio>
#include <cstring>
#include <utility>

#include "milvane3-logbook/views/chart_view.h"
#include "milvane3-logbook/views/gear_page.h"
#include "plot/chart.h"
#include "screenshooter/dark_palette.h"

namespace {

using milvane::logbook::ChartView;
using milvane::logbook::GearPage;

// Writes the widget's picture as <name>.png into the folder; false when it
// cannot be written.
bool take(QWidget& widget, const QDir& folder, const char* name) {
  const QString file = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
  if (widget.grab().save(file)) return true;
  std::fprintf(stderr, "could not write %s\n", qPrintable(file));
  return false;
}

// The guide's five-speed gearbox, typed into the page's boxes.
void enterTheGuidesGearbox(GearPage& page) {
  const std::pair<const char*, const char*> entries[] = {
      {"txttire", "26"},     {"txtfinal", "3.89"}, {"txtgear1", "3.45"}, {"txtgear2", "1.94"},
      {"txtgear3", "1.29"},  {"txtgear4", "0.97"}, {"txtgear5", "0.76"}, {"txtshift", "6500"},
      {"txtredline", "7000"},
  };
  page.findChild<QSpinBox*>(QStringLiteral("spngears"))->setValue(5);
  for (const auto& [box, text] : entries)
    page.findChild<QLineEdit*>(QString::fromLatin1(box))->setText(QString::fromLatin1(text));
}

// Types the text into the box as a user would, key by key over the old text
// cleared: the page follows each step, so the last figures that read are
// those of the longest start of the text that reads.
void typeAnew(GearPage& page, const char* box, const QString& text) {
  QLineEdit* edit = page.findChild<QLineEdit*>(QString::fromLatin1(box));
  for (qsizetype typed = 0; typed <= text.size(); ++typed) edit->setText(text.first(typed));
}

// Two lines of five marked points over named places.
milvane::plot::Chart pointsChart() {
  milvane::plot::Chart chart;
  chart.title = "Runs";
  for (int l = 0; l < 2; ++l) {
    milvane::plot::Line line;
    line.label = l == 0 ? "ET HP" : "MPH HP";
    line.markers = true;
    for (int p = 0; p < 5; ++p)
      line.points.push_back(milvane::plot::Point{static_cast<double>(p), 100.0 + 40 * l + 7 * p});
    chart.lines.push_back(line);
  }
  chart.xLabels = {"a", "b", "c", "d", "e"};
  return chart;
}

int takeGearPage(const QDir& folder) {
  int failures = 0;
  GearPage page{milvane::calc::NumberLocale{}};
  enterTheGuidesGearbox(page);
  const QSize roomy = page.sizeHint().expandedTo(QSize(1100, 700));
  page.resize(roomy);
  page.show();
  if (!take(page, folder, "gear-page")) ++failures;
  page.resize(page.minimumSizeHint());
  if (!take(page, folder, "gear-page-smallest")) ++failures;
  page.resize(roomy);
  typeAnew(page, "txtgear3", "1.9.4");
  if (!take(page, folder, "gear-page-stale")) ++failures;
  return failures;
}

int takeChartView(const QDir& folder) {
  ChartView view(QStringLiteral("Season chart"));
  view.setChart(pointsChart());
  view.resize(640, 400);
  view.show();
  return take(view, folder, "chart-view") ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const bool dark = argc == 3 && std::strcmp(argv[2], "--dark") == 0;
  if (argc != 2 && !dark) {
    std::fputs("usage: milvane3_view_shots <folder> [--dark]\n", stderr);
    return 2;
  }
  if (dark) QApplication::setPalette(milvane::tools::darkPalette());
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  const int failures = takeGearPage(folder) + takeChartView(folder);
  return failures == 0 ? 0 : 1;
}
