// Starting the fault alert program (Messaging) after a crash report. The
// program is started with an argument vector through posix_spawn, never a
// shell, so any path reaches it unaltered:
//   Messaging -n <application name> -e <support address> -fs <crash log>
// It runs in a session of its own, so it outlives the crashed process.
#pragma once

#include <string>

#include "app/fault/fault_reporter.h"

namespace tagwr::app::fault {

inline constexpr const char* kSupportAddress = "support@tagwright.org";

struct FaultAlertProgram {
  std::string helperPath;  // empty: findFaultAlertHelper()
  std::string applicationName = "Tagwright";
  std::string supportAddress = kSupportAddress;
  std::string fallbackLogPath;  // empty: the log file; used when no crash log was written
};

// "../libexec/tagwright/Messaging" from the running program's folder, else
// "Messaging" beside it (a build tree); empty when neither is executable.
std::string findFaultAlertHelper();

// Stores the command line startFaultAlert will use. Not for the fault path.
void prepareFaultAlert(const FaultAlertProgram& program);

// An after-report callback: starts the prepared helper with the crash log of
// `info` (async-signal-safe). Does nothing when no helper was found.
void startFaultAlert(const FaultInfo& info);

}  // namespace tagwr::app::fault
