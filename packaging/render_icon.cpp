// Renders the program's SVG icon to a PNG of one size in the sixteen VGA
// colours (plus transparency), for the icon theme's fixed-size folders.
//   render_icon <in.svg> <out.png> <pixels>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

// Palette for the indexed output. Indices 0 to 15 of the PNG's colour table are these entries in
// this order.
constexpr QRgb kVga[16] = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

// Returns the palette index at the least squared RGB distance from c. The comparison is strict, so
// a tie keeps the lower index, and -1 marks that nothing has been compared yet.
int nearest(QRgb c) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const long dr = qRed(c) - qRed(kVga[i]), dg = qGreen(c) - qGreen(kVga[i]), db = qBlue(c) - qBlue(kVga[i]);
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: render_icon <in.svg> <out.png> <pixels>\n", stderr);
    return 2;
  }
  // Set before the QGuiApplication exists, so the renderer runs without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  // toInt gives 0 for text that is not a number, which the size <= 0 check below rejects.
  const int size = QString::fromLocal8Bit(argv[3]).toInt();
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  if (!svg.isValid() || size <= 0) return 1;

  QImage rendered(size, size, QImage::Format_ARGB32);
  // Areas the SVG leaves uncovered stay at alpha 0 and so map to the transparent entry.
  rendered.fill(Qt::transparent);
  QPainter painter(&rendered);
  svg.render(&painter);
  painter.end();

  QImage indexed(size, size, QImage::Format_Indexed8);
  QVector<QRgb> table(kVga, kVga + 16);
  // Index 16, fully transparent, sits after the sixteen opaque colours.
  table.append(qRgba(0, 0, 0, 0));
  indexed.setColorTable(table);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const QRgb c = rendered.pixel(x, y);
      const int a = qAlpha(c);
      // Pixels under half opacity become transparent. The rest lose their alpha and take the
      // nearest opaque colour.
      if (a < 128) {
        indexed.setPixel(x, y, 16);
        continue;
      }
      indexed.setPixel(x, y, static_cast<uint>(nearest(qRgb(qRed(c), qGreen(c), qBlue(c)))));
    }
  // Exits with 0 only when the PNG was saved. A bad SVG or size gives 1, and a wrong argument
  // count gives 2.
  return indexed.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
