// Test entry for what draws with Qt GUI and no widgets (charts, icons): one
// QGuiApplication for every test, as the programs make one before they draw.

#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
  // Offscreen unless told otherwise, also when ctest lists the tests.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
