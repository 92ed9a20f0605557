// The desktop application's crash reporter. When the process faults (a fatal
// signal, an uncaught C++ exception) or its watched thread stops answering
// the watchdog, it writes a plain-text crash report beside the log file,
// calls the after-report callback (which may start the fault alert program)
// and ends the process with the fault's default action, so that a core dump
// still reaches the system's collector.
//
// Everything a report needs that is costly or unsafe to find out in a signal
// handler (process name and path, machine and system version, the crash-log
// path, the UTC offset) is gathered when the reporter is installed. The fault
// path itself only calls async-signal-safe functions: no allocation, no
// stdio, no Qt, no locks.
//
// Threading: install, remove and the setters belong to the thread that
// installs (the main thread). The fault path may be entered from any thread;
// the first fault wins and a concurrent fault on another thread waits for the
// process to end.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace tagwr::app::fault {

// Handler kinds: bits of an installation mask and the report's "Handler type".
enum FaultKind : unsigned {
  kFaultMach = 1,       // processor exceptions: no equivalent on Linux
  kFaultSignal = 2,     // fatal signals, on an alternate stack
  kFaultException = 4,  // uncaught C++ exceptions (std::terminate)
  kFaultDeadlock = 8,   // the watchdog
  kFaultAll = 255,
};

// What the after-report callback learns about the fault.
struct FaultInfo {
  unsigned kind = 0;           // the FaultKind that caught it
  int signal = 0;              // the signal, 0 when none
  std::uintptr_t address = 0;  // faulting address of a memory fault
  bool handlerException = false;
  const char* crashLogPath = "";  // the report file; "" when it went elsewhere
};

// Runs on the fault path after the report: only async-signal-safe calls.
// When it returns, the process ends with the fault's default action.
using AfterReportCallback = void (*)(const FaultInfo&);
// Called by the watchdog thread once per period; it must arrange for
// FaultReporter::watchdogAnswered() to run on the watched thread.
using WatchdogCheckCallback = void (*)();

class FaultReporter {
 public:
  // The identifier used when install gets none.
  static constexpr const char* kDefaultIdentifier = "CCF72C4B-04CB-7C37-1A3B-7EBB5DC0A246";
  // The reporter's own version, first in the report's "Version" line.
  static constexpr const char* kReporterVersion = "1.27.46";

  // Installs each kind of `mask` that is not installed yet; `version` is the
  // application's version (at most 31 characters kept), `identifier` at most
  // 127 (empty: the default). Creates the crash-report folder (mode 0700)
  // beside the log. Failures are logged and leave the other kinds working;
  // returns false when some requested kind could not be installed.
  static bool install(unsigned mask, const std::string& identifier, const std::string& version,
                      AfterReportCallback afterReport);
  // Restores what each kind of `mask` replaced; a single kind asked for but
  // not installed logs a warning.
  static void remove(unsigned mask);
  static unsigned installedKinds();

  // Null restores the default (end the process).
  static void setAfterReportCallback(AfterReportCallback callback);
  // Records the calling thread as the watched one. Null restores the default
  // check, which answers at once.
  static void setWatchdogCheckCallback(WatchdogCheckCallback callback);
  // Negative keeps the current period; zero or less at run time means 5 s.
  static void setWatchdogPeriod(std::chrono::milliseconds period);
  // A descriptor that replaces the crash-log file (-1: the file again). The
  // reporter never closes it.
  static void setReportDescriptor(int fd);
  // Clears the watchdog's alive flag: the watched thread is answering.
  static void watchdogAnswered();

  // The file this process's report goes to:
  // "<log folder>/CrashReport_<process>_<YYYY-MM-DD-HHMMSS>.log", fixed at
  // install; empty before.
  static std::string crashLogPath();

  // The rule for exceptions that must not end the process: the first nine
  // are noted in the crash-log file as
  // "Handled accessibilty exception: <name> (<reason>) [<count>]". Linux has
  // no exception of this sort; callers that catch one may note it here.
  static void noteHarmlessException(const std::string& name, const std::string& reason);

  // Faults seen so far by `kind` (one bit).
  static int faultCount(unsigned kind);
};

// The "Handler type" text of a kind or mask ("Signal", "All", ...).
const char* faultKindName(unsigned kind);

}  // namespace tagwr::app::fault
