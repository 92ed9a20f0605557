// The helper's tests run headless: a QApplication on the offscreen platform
// (unless QT_QPA_PLATFORM names another) around the GoogleTest runner.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  // Also when the runner is started by hand or asked for its test list.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
