// How the programs start: each names the desktop entry it is installed with,
// and milvane3 reports its version record and draws its window icon from its
// two drawings.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <filesystem>
#include <string>

#include "startup/program.h"

namespace milvane::startup {
namespace {

class EveryProgram : public testing::TestWithParam<Program> {};

// The desktop finds a program's name and icon by the entry its windows name.
TEST_P(EveryProgram, NamesItsDesktopEntry) {
  const std::filesystem::path entry =
      std::filesystem::path(MILVANE_PACKAGING) / (std::string(GetParam().desktopId) + ".desktop");
  EXPECT_TRUE(std::filesystem::is_regular_file(entry)) << entry;
}

INSTANTIATE_TEST_SUITE_P(Programs, EveryProgram, testing::Values(kMilvane3, kLogbook),
                         [](const auto& info) { return info.index == 0 ? "Milvane3" : "Logbook"; });

TEST(Milvane3, ReportsItsVersionRecord) {
  afterApplication(kMilvane3);
  EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("milvane3"));
  EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral("Wendral Tuning"));
  EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral("1.0.0.4"));
  EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("com.wendraltuning.milvane3"));
}

// The window icon draws small sizes from the 16-pixel drawing, made for that
// grid, and larger ones from the 32-pixel drawing, not one scaled from the
// other.
TEST(Milvane3, WindowIconHasBothDrawings) {
  afterApplication(kMilvane3);
  const QIcon icon = QGuiApplication::windowIcon();
  const QList<QSize> sizes = icon.availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(16, 16)));
  EXPECT_TRUE(sizes.contains(QSize(32, 32)));
  auto drawn = [](const char* drawing, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer svg(QString::fromLatin1(drawing));
    QPainter painter(&image);
    svg.render(&painter);
    return image;
  };
  const auto shown = [&icon](int size) {
    return icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  };
  EXPECT_EQ(shown(16), drawn(":/pictures/milvane3-16.svg", 16));
  EXPECT_NE(shown(16), drawn(":/pictures/milvane3.svg", 16));
  EXPECT_EQ(shown(32), drawn(":/pictures/milvane3.svg", 32));
}

}  // namespace
}  // namespace milvane::startup
