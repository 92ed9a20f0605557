// A program that installs the application's crash reporter and then faults
// the way its first argument says, for the reporter's tests:
//   fault_child <mode> <helper> [watchdog period ms] [block ms]
// Modes: segv, abort, exception, overflow, block (the main thread sleeps
// inside the event loop, then the program ends normally), harmless (notes
// twelve harmless exceptions and ends normally), ignored-pipe (SIGPIPE was
// ignored before the install and is raised), removed (the reporter is removed
// again before a memory fault), callback-aborts (a memory fault whose
// after-report callback aborts).
#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/fault/application_fault_reporter.h"

namespace {

using namespace tagwr::app::fault;

// Deep enough for any stack; the volatile limit keeps the compiler from
// calling it infinite.
volatile long recursionLimit = 1L << 40;

int recurse(long depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth >= recursionLimit) return frame[0];
  return recurse(depth + 1) + frame[0];
}

void abortingCallback(const FaultInfo&) { std::abort(); }

void throwUncaught() { throw std::runtime_error("boom in the child"); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string mode = argv[1];
  QCoreApplication application(argc, argv);
  if (mode == "ignored-pipe") signal(SIGPIPE, SIG_IGN);
  ApplicationFaultSetup setup;
  setup.version = "1.2.3.4";
  setup.alert.helperPath = argv[2];
  if (argc > 3) setup.watchdogPeriod = std::chrono::milliseconds(std::atoi(argv[3]));
  if (!installApplicationFaultReporter(setup)) return 3;

  if (mode == "removed") removeApplicationFaultReporter();
  if (mode == "callback-aborts") FaultReporter::setAfterReportCallback(abortingCallback);
  if (mode == "segv" || mode == "removed" || mode == "callback-aborts") {
    // Not null: the undefined-behaviour checks would catch a null store first.
    volatile int* volatile address = reinterpret_cast<int*>(0x10);
    *address = 1;
  } else if (mode == "abort") {
    std::abort();
  } else if (mode == "exception") {
    throwUncaught();
  } else if (mode == "overflow") {
    return recurse(0);
  } else if (mode == "ignored-pipe") {
    raise(SIGPIPE);
  } else if (mode == "harmless") {
    for (int i = 0; i < 12; ++i) {
      FaultReporter::noteHarmlessException("AccessibilityException", "no element");
    }
  } else if (mode == "block") {
    const int blockMs = argc > 4 ? std::atoi(argv[4]) : 0;
    const int periodMs = argc > 3 ? std::atoi(argv[3]) : 1000;
    // The block starts just before the watchdog's first check, so that check
    // finds the main thread busy.
    const int startMs = periodMs > 50 ? periodMs - 50 : 0;
    QTimer::singleShot(
        startMs, [blockMs] { std::this_thread::sleep_for(std::chrono::milliseconds(blockMs)); });
    QTimer::singleShot(startMs + blockMs + 3 * periodMs, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
  }
  removeApplicationFaultReporter();
  return 0;
}
