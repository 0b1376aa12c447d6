// The logbook's chart view and gear chart page, offscreen: the page's
// figures and files against milvane3-calc gear-chart, a bad entry, a click
// on a chart, the names and the keyboard.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "plot/chart.h"
#include "milvane3-logbook/views/chart_view.h"
#include "milvane3-logbook/views/gear_page.h"
#include "tests/run_program.h"
#include "charts/gear_chart.h"

namespace milvane::logbook {
namespace {

using testing_support::Ran;
using testing_support::readFile;
using testing_support::scratch;

template <typename W = QLineEdit>
W* child(QWidget& page, const char* name) {
  W* w = page.findChild<W*>(QString::fromLatin1(name));
  if (w == nullptr) ADD_FAILURE() << "no control " << name;
  return w;
}

// Types the text into the box as a user would: the old text selected and
// replaced, key by key.
void type(QWidget& page, const char* box, const std::string& text) {
  QLineEdit* edit = child(page, box);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, QString::fromStdString(text));
}

std::vector<std::vector<std::string>> tableOf(QWidget& page) {
  auto* table = child<QTableWidget>(page, "tblshifts");
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < table->rowCount(); ++r) {
    rows.emplace_back();
    for (int c = 0; c < table->columnCount(); ++c) rows.back().push_back(table->item(r, c)->text().toStdString());
  }
  return rows;
}

struct Worked {
  const char* name;
  calc::NumberLocale locale;
  const char* localeName;
  const char* tire;
  const char* finalDrive;
  std::vector<std::string> gears;
  const char* shift;
  const char* redline;
};
void PrintTo(const Worked& w, std::ostream* os) { *os << w.name; }

const Worked kFiveSpeed{"five_speed", {}, "C", "26", "3.89", {"3.45", "1.94", "1.29", "0.97", "0.76"}, "6500", "7000"};
const Worked kGerman{"german_six_speed",           {",", "-", "+"}, "de_DE", "25,6", "3,42",
                     {"2,97", "2,07", "1,43", "1,00", "0,84", "0,56"}, "6200",  "6800"};

void enter(GearPage& page, const Worked& w) {
  child<QSpinBox>(page, "spngears")->setValue(static_cast<int>(w.gears.size()));
  type(page, "txttire", w.tire);
  type(page, "txtfinal", w.finalDrive);
  for (std::size_t g = 0; g < w.gears.size(); ++g)
    type(page, ("txtgear" + std::to_string(g + 1)).c_str(), w.gears[g]);
  type(page, "txtshift", w.shift);
  type(page, "txtredline", w.redline);
}

class GearPageFigures : public testing::TestWithParam<Worked> {};

// What the page shows and writes is what milvane3-calc gear-chart gives and
// draws for the same entries: the table cell by cell, the CSV file and the
// chart file byte for byte.
TEST_P(GearPageFigures, AsTheCommandLineGivesThem) {
  const Worked& w = GetParam();
  GearPage page(w.locale);
  enter(page, w);
  ASSERT_TRUE(page.current()) << page.status().toStdString();
  EXPECT_EQ(page.status(), QString());

  const std::string chartFile = scratch("cli.svg");
  std::vector<std::string> args{"gear-chart", "--tire", w.tire, "--final-drive", w.finalDrive, "--shift-rpm", w.shift,
                                "--redline", w.redline, "--locale", w.localeName, "--format", "csv",
                                "--chart", chartFile, "--gears"};
  args.insert(args.end(), w.gears.begin(), w.gears.end());
  const Ran run = testing_support::runProgram(MILVANE_CALC, args);
  ASSERT_EQ(run.status, 0) << run.err;

  const char d = w.locale.decimal == "," ? ';' : ',';
  std::vector<std::vector<std::string>> cli;
  for (std::size_t at = run.out.find('\n', 0), from = 0; at != std::string::npos;
       from = at + 1, at = run.out.find('\n', from)) {
    cli.emplace_back(std::vector<std::string>{{}});
    for (char c : run.out.substr(from, at - from)) {
      if (c == d)
        cli.back().emplace_back();
      else
        cli.back().back().push_back(c);
    }
  }
  cli.erase(cli.begin());  // the column names
  EXPECT_EQ(tableOf(page), cli);
  EXPECT_EQ(child<QTableWidget>(page, "tblshifts")->horizontalHeaderItem(2)->text().toStdString(),
            std::string("MPH at ") + w.shift + " rpm");

  const std::string csv = scratch("page.csv"), svg = scratch("page.svg"), png = scratch("page.png");
  page.exportTable(csv);
  EXPECT_EQ(readFile(csv), run.out);
  page.exportChart(svg);
  EXPECT_EQ(readFile(svg), readFile(chartFile));
  page.exportChart(png);
  EXPECT_TRUE(readFile(png).starts_with("\x89PNG"));
  EXPECT_THROW(page.exportChart(scratch("page.txt")), std::invalid_argument);
  EXPECT_THROW(page.exportTable(testing::TempDir() + "no such folder/page.csv"), std::runtime_error);
}

INSTANTIATE_TEST_SUITE_P(Worked, GearPageFigures, testing::Values(kFiveSpeed, kGerman),
                         [](const auto& info) { return std::string(info.param.name); });

// A bad entry is named with its box's caption; the entries stay as typed and
// the last good table and chart stay, greyed, with nothing to export, until
// the entries read again.
TEST(GearPage, ABadEntryNamesItsBoxAndKeepsTheLastFigures) {
  struct Case {
    const char* box;
    const char* text;
    const char* status;
  };
  const Case cases[] = {
      {"txtgear3", "1.9.4", "3rd Gear Ratio: Bad entry, recheck entries"},
      {"txttire", "", "Tire Diameter (in.): Enter all data, except MPH"},
      {"txtfinal", "x", "Final Drive Ratio: Bad entry, recheck entries"},
      {"txtgear5", " ", "5th Gear Ratio: Bad entry, recheck entries"},
      {"txtgear2", "0", "2nd Gear Ratio: Bad entry, recheck entries"},  // 2nd's road speed: / 0
      {"txtshift", "1e39", "Shift RPM: Bad entry, recheck entries"},
      {"txtredline", "7.000,5", "Redline RPM: Bad entry, recheck entries"},
  };
  GearPage page(kFiveSpeed.locale);
  enter(page, kFiveSpeed);
  const auto good = tableOf(page);
  const std::string title = page.findChild<ChartView*>()->chart().title;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    const QString before = child(page, c.box)->text();
    child(page, c.box)->setText(QString::fromUtf8(c.text));  // pasted: typed key by key, "1e3" would read
    EXPECT_EQ(page.status().toStdString(), c.status);
    EXPECT_FALSE(page.current());
    EXPECT_EQ(child(page, c.box)->text().toStdString(), c.text);
    EXPECT_EQ(tableOf(page), good);
    EXPECT_EQ(page.findChild<ChartView*>()->chart().title, title);
    for (const char* greyed : {"tblshifts", "chtgears", "cmdexportchart", "cmdexporttable"})
      EXPECT_FALSE(child<QWidget>(page, greyed)->isEnabled()) << greyed;
    EXPECT_THROW(page.exportTable(scratch("stale.csv")), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(scratch("stale.csv")));
    type(page, c.box, before.toStdString());
    EXPECT_TRUE(page.current());
    EXPECT_EQ(tableOf(page), good);
    EXPECT_TRUE(child<QWidget>(page, "cmdexportchart")->isEnabled());
  }
  // A redline left empty is none.
  type(page, "txtredline", "");
  EXPECT_TRUE(page.current());
  EXPECT_FALSE(page.entries().redline);
}

// A page nothing has been typed into, or emptied again, names no box,
// heads its empty table with the columns to come, says on the chart what
// to give, and has nothing to export.
TEST(GearPage, AFreshPageWaitsWithItsTableHeaded) {
  GearPage page(kFiveSpeed.locale);
  for (const char* state : {"fresh", "emptied again"}) {
    SCOPED_TRACE(state);
    EXPECT_EQ(page.status(), QString());
    EXPECT_FALSE(page.current());
    const auto* table = child<QTableWidget>(page, "tblshifts");
    QStringList headings;
    for (int c = 0; c < table->columnCount(); ++c) headings << table->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headings, (QStringList{"Gear", "Ratio", "MPH at shift", "RPM in next gear", "Drop"}));
    EXPECT_EQ(table->rowCount(), 0);
    const plot::Chart& shown = page.findChild<ChartView*>()->chart();
    EXPECT_EQ(shown.title, "Gear chart");
    ASSERT_EQ(shown.notes.size(), 1u);
    EXPECT_EQ(shown.notes[0].rfind("Give the tire", 0), 0u) << shown.notes[0];
    for (const char* plain : {"tblshifts", "chtgears"}) EXPECT_TRUE(child<QWidget>(page, plain)->isEnabled()) << plain;
    EXPECT_FALSE(child<QWidget>(page, "cmdexportchart")->isEnabled());

    enter(page, kFiveSpeed);
    ASSERT_TRUE(page.current());
    for (const char* box : {"txttire", "txtfinal", "txtgear1", "txtgear2", "txtgear3", "txtgear4", "txtgear5",
                            "txtshift", "txtredline"})
      child(page, box)->clear();
  }
}

// The gears are those up to the number chosen; fewer gears, fewer rows.
TEST(GearPage, TheNumberOfGearsChoosesTheBoxes) {
  GearPage page(kFiveSpeed.locale);
  enter(page, kFiveSpeed);
  page.show();
  child<QSpinBox>(page, "spngears")->setValue(3);
  EXPECT_EQ(page.entries().gears, (std::vector<std::string>{"3.45", "1.94", "1.29"}));
  EXPECT_EQ(tableOf(page).size(), 3u);
  EXPECT_TRUE(tableOf(page)[2][3].empty()) << "3rd is the top gear now";
  EXPECT_FALSE(child(page, "txtgear4")->isVisible());
  child<QSpinBox>(page, "spngears")->setValue(6);
  // Read first by MPH to RPM, as the next gear after the 5th.
  EXPECT_EQ(page.status().toStdString(), "6th Gear Ratio: Enter all data, except RPM");
}

plot::Chart pointsChart() {
  plot::Chart c;
  c.title = "Runs";
  for (int l = 0; l < 2; ++l) {
    plot::Line line;
    line.label = l == 0 ? "ET HP" : "MPH HP";
    line.markers = true;
    for (int p = 0; p < 5; ++p) line.points.push_back(plot::Point{static_cast<double>(p), 100.0 + 40 * l + 7 * p});
    c.lines.push_back(line);
  }
  c.xLabels = {"a", "b", "c", "d", "e"};
  return c;
}

// A click within a few pixels of a point tells its line and place, at the
// view's size and also where the view is smaller than the smallest chart
// (drawn scaled down); a click beside every point tells nothing.
TEST(ChartView, AClickTellsThePointUnderIt) {
  for (const QSize size : {QSize(700, 420), QSize(240, 180)}) {
    SCOPED_TRACE(size.width());
    ChartView view(QStringLiteral("Season chart"));
    view.setChart(pointsChart());
    view.resize(size);
    view.show();
    plot::Chart drawn = pointsChart();
    drawn.width = std::max(size.width(), plot::kSmallestWidth);
    drawn.height = std::max(size.height(), plot::kSmallestHeight);
    const double s = std::min(1.0, static_cast<double>(size.width()) / drawn.width);
    const plot::Plot plot = plot::plotOf(drawn);
    QSignalSpy clicked(&view, &ChartView::pointClicked);
    const auto at = [&](double x, double y) {
      return QPoint(static_cast<int>(std::lround(plot.px(x) * s)), static_cast<int>(std::lround(plot.py(y) * s)));
    };
    QTest::mouseClick(&view, Qt::LeftButton, {}, at(3, 140 + 21) + QPoint(2, -2));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 1);
    EXPECT_EQ(clicked[0][1].toInt(), 3);
    QTest::mouseClick(&view, Qt::LeftButton, {}, at(0, 100));
    ASSERT_EQ(clicked.size(), 2);
    EXPECT_EQ(clicked[1][0].toInt(), 0);
    EXPECT_EQ(clicked[1][1].toInt(), 0);
    QTest::mouseClick(&view, Qt::LeftButton, {}, at(2.5, 60));
    EXPECT_EQ(clicked.size(), 2);
  }
}

// A long season's chart: three lines of many bins, one of them lifted.
plot::Chart longChart(double lift) {
  plot::Chart c;
  c.title = "A long season";
  c.xTitle = "Run";
  c.yFromZero = false;
  for (int l = 0; l < 3; ++l) {
    plot::Line line;
    line.label = "line " + std::to_string(l);
    for (int p = 0; p < 300; ++p)
      line.points.push_back(plot::Point{static_cast<double>(p), 100.0 + 10 * l + 20 * std::sin(p / 10.0) + (p == 150 ? lift : 0)});
    c.lines.push_back(line);
  }
  return c;
}

// The picture a chart makes on the view: drawn at the view's size and pixel
// ratio on the window's colour.
QImage pictureOf(plot::Chart chart, const QWidget& view) {
  chart.width = view.width();
  chart.height = view.height();
  const double ratio = view.devicePixelRatioF();
  QImage image(view.size() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(view.palette().window().color());
  QPainter painter(&image);
  plot::draw(painter, chart);
  return image;
}

QImage shownBy(QWidget& view) { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// A short chart is drawn at once; a long one is drawn at once the first
// time, and when it changes it is drawn off the window's thread: the view
// shows the picture it had until the new one is ready, then the new one.
// Each picture is the chart library's at the view's size.
TEST(ChartView, ALongChartChangedIsDrawnOffTheWindowsThread) {
  ChartView view(QStringLiteral("Season chart"));
  view.resize(700, 420);
  view.show();
  view.setChart(pointsChart());
  EXPECT_TRUE(view.drawn());
  EXPECT_EQ(shownBy(view), pictureOf(pointsChart(), view));
  view.setChart(longChart(0));
  EXPECT_EQ(shownBy(view), pictureOf(longChart(0), view));
  EXPECT_TRUE(view.drawn());

  view.setChart(longChart(40));
  EXPECT_FALSE(view.drawn());
  EXPECT_EQ(shownBy(view), pictureOf(longChart(0), view));
  EXPECT_TRUE(QTest::qWaitFor([&] { return view.drawn(); }, 5000));
  EXPECT_EQ(shownBy(view), pictureOf(longChart(40), view));
  EXPECT_NE(pictureOf(longChart(40), view), pictureOf(longChart(0), view));
}

// Every control has a name and an accessible name, each box its label as
// buddy; Tab walks every box and button in order, and an access key reaches
// the number of gears.
TEST(GearPage, NamedAndWorkedFromTheKeyboard) {
  GearPage page(kFiveSpeed.locale);
  enter(page, kFiveSpeed);
  page.show();
  page.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
  std::vector<QWidget*> buddies;
  for (QLabel* label : page.findChildren<QLabel*>())
    if (label->buddy() != nullptr) buddies.push_back(label->buddy());
  for (QWidget* w : page.findChildren<QWidget*>()) {
    const bool control = w->focusPolicy() != Qt::NoFocus || qobject_cast<ChartView*>(w) != nullptr ||
                         w->objectName() == QLatin1String("lblstatus");
    if (!control || w->parent() != &page) continue;  // the parts of a control are its own
    SCOPED_TRACE(w->metaObject()->className());
    EXPECT_FALSE(w->objectName().isEmpty());
    EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    if (qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QSpinBox*>(w) != nullptr) {
      EXPECT_NE(std::find(buddies.begin(), buddies.end(), w), buddies.end()) << w->objectName().toStdString();
    }
  }
  child(page, "txttire")->setFocus();
  std::vector<std::string> order;
  for (int i = 0; i < 14; ++i) {
    order.push_back(QApplication::focusWidget()->objectName().toStdString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"txttire", "txtfinal", "spngears", "txtgear1", "txtgear2", "txtgear3",
                                             "txtgear4", "txtgear5", "txtshift", "txtredline", "cmdexportchart",
                                             "cmdexporttable", "tblshifts", "txttire"}));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String("spngears"));
}

}  // namespace
}  // namespace milvane::logbook
