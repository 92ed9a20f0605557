#include "app/fault/application_fault_reporter.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tagwr::app::fault {
namespace {

// Runs on the watchdog thread: the answer comes only when the main thread's
// event loop gets to the queued call.
void askMainThreadToAnswer() {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) {
    // No event loop to watch (not yet, or no longer).
    FaultReporter::watchdogAnswered();
    return;
  }
  QMetaObject::invokeMethod(
      application, [] { FaultReporter::watchdogAnswered(); }, Qt::QueuedConnection);
}

}  // namespace

bool installApplicationFaultReporter(const ApplicationFaultSetup& setup) {
  prepareFaultAlert(setup.alert);
  const bool installed = FaultReporter::install(setup.kinds, std::string(), setup.version, nullptr);
  FaultReporter::setWatchdogCheckCallback(askMainThreadToAnswer);
  FaultReporter::setAfterReportCallback(startFaultAlert);
  FaultReporter::setWatchdogPeriod(setup.watchdogPeriod);
  return installed;
}

void removeApplicationFaultReporter() {
  FaultReporter::remove(FaultReporter::installedKinds());
  FaultReporter::setWatchdogCheckCallback(nullptr);
}

}  // namespace tagwr::app::fault
