// The helper's tests run headless: a QApplication on the offscreen platform
// (unless QT_QPA_PLATFORM names another) around the GoogleTest runner, in a
// private per-user state.
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/testing/private_state.h"

int main(int argc, char** argv) {
  // Settings, caches, trash, journal and log of this run only.
  const tagwr::testing::PrivateState state;
  // Also when the runner is started by hand or asked for its test list.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
