#pragma once
// The parts of an SVG file that tests look at: the points of each path
// element and how it is stroked, the texts, the title, the description and
// the view box.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <sstream>
#include <string>
#include <vector>

#include "plot/chart.h"

namespace milvane::plot {

struct Svg {
  std::vector<std::vector<Point>> paths;  // the points of each path element
  // Each path's stroke as its group gives it: colour, width and dash pattern.
  std::vector<std::string> strokes;
  std::vector<std::string> texts;
  std::string title, description, viewBox;
};

// "M75.8,543.7 L243.1,80.6 ..." as points.
inline std::vector<Point> pointsOf(const QString& d) {
  std::string text = d.toStdString();
  for (char& c : text)
    if (c == 'M' || c == 'L' || c == ',') c = ' ';
  std::istringstream in(text);
  std::vector<Point> points;
  Point p{};
  while (in >> p.x >> p.y) points.push_back(p);
  return points;
}

inline Svg parse(const std::string& bytes) {
  Svg svg;
  QXmlStreamReader xml(QByteArray::fromStdString(bytes));
  std::string stroke;  // of the group being read
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QStringView name = xml.name();
    if (name == u"svg") {
      svg.viewBox = xml.attributes().value(QLatin1String("viewBox")).toString().toStdString();
    } else if (name == u"g") {
      const QXmlStreamAttributes a = xml.attributes();
      stroke = a.value(QLatin1String("stroke")).toString().toStdString() + " " +
               a.value(QLatin1String("stroke-width")).toString().toStdString() + " " +
               a.value(QLatin1String("stroke-dasharray")).toString().toStdString();
    } else if (name == u"path") {
      svg.paths.push_back(pointsOf(xml.attributes().value(QLatin1String("d")).toString()));
      svg.strokes.push_back(stroke);
    } else if (name == u"text") {
      svg.texts.push_back(xml.readElementText().toStdString());
    } else if (name == u"title") {
      svg.title = xml.readElementText().toStdString();
    } else if (name == u"desc") {
      svg.description = xml.readElementText().toStdString();
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return svg;
}

}  // namespace milvane::plot
