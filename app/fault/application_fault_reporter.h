// How the desktop application sets up its crash reporter at start-up: every
// kind switched on, the watchdog asking the Qt main thread to answer, and the
// fault alert program started after a report.
//
// Threading: call both functions on the main thread, after the
// QApplication exists and before it is destroyed (the watchdog posts to it).
#pragma once

#include <chrono>
#include <string>

#include "app/fault/fault_alert.h"
#include "app/fault/fault_reporter.h"

namespace tagwr::app::fault {

struct ApplicationFaultSetup {
  unsigned kinds = kFaultAll;
  std::string version;  // the application's version, "%d.%d.%d.%d"
  std::chrono::milliseconds watchdogPeriod{std::chrono::seconds(120)};
  FaultAlertProgram alert;  // the helper is found beside the program by default
};

// Installs the kinds, then sets the watchdog check (a queued call to
// FaultReporter::watchdogAnswered on the main thread), the after-report
// callback (startFaultAlert) and the period. Returns false when some kind
// could not be installed (already logged).
bool installApplicationFaultReporter(const ApplicationFaultSetup& setup);

// Removes every kind installed; call before the QApplication goes away.
void removeApplicationFaultReporter();

}  // namespace tagwr::app::fault
