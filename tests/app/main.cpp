// The desktop tests run headless: a QApplication on the offscreen platform
// (unless QT_QPA_PLATFORM names another) around the GoogleTest runner, in a
// private per-user state.
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/testing/private_state.h"

// LeakSanitizer's walk over the dynamic thread-local storage of the loaded
// libraries crashes its tracer on this system's C library (seen as "Tracer
// caught signal 11" at the leak check of the program's exit, even for
// --gtest_list_tests). Thread-local storage is therefore left out of the
// roots; the one block that only glib's thread-local data holds then reads
// as a leak of glib, which is not ours to report.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libglib-2.0.so\n"; }

int main(int argc, char** argv) {
  // Settings, caches, trash, journal and log of this run only.
  const tagwr::testing::PrivateState state;
  // Also when the runner is started by hand or asked for its test list.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
