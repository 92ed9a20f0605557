// The crash report's text. The facts about the process are gathered once,
// outside any signal handler (gatherProcessFacts); writing the report only
// formats those facts and the fault's record into fixed buffers and write(2)s
// them, so it is safe inside a signal handler.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace tagwr::app::fault {

struct ProcessFacts {
  char processName[64] = "";
  char processPath[4096] = "";
  char version[32] = "";
  char identifier[128] = "";
  char machine[80] = "";     // uname -m and the executable's word size
  char osVersion[320] = "";  // PRETTY_NAME of os-release and the kernel release
};

// One fault, as the fault path records it.
struct FaultRecord {
  unsigned kind = 0;
  int signal = 0;  // 0: none
  int code = 0;    // siginfo's si_code
  std::uintptr_t address = 0;
  int thread = 0;  // kernel thread id of the faulting (or silent) thread
  bool handlerException = false;
  char exceptionName[256] = "";    // uncaught exception: its type
  char exceptionReason[512] = "";  // uncaught exception: what(); deadlock: details
};

// Reads /proc, /etc/os-release and uname. Not for the fault path.
void gatherProcessFacts(ProcessFacts& facts, const std::string& identifier,
                        const std::string& version);

// "YYYY-MM-DD HH:MM:SS +hhmm" (forFileName: "YYYY-MM-DD-HHMMSS") of `when`
// shifted by `utcOffsetSeconds`, without the time zone machinery.
void formatLocalTime(char* out, std::size_t capacity, std::time_t when, long utcOffsetSeconds,
                     bool forFileName);

// The exception and signal names of the report ("EXC_BAD_ACCESS", "SIGSEGV",
// "S%d" for others) and the name of a signal's si_code ("SEGV_MAPERR").
const char* exceptionNameForSignal(int signal, unsigned kind);
const char* signalName(int signal);                // null for an unlisted signal
const char* signalCodeName(int signal, int code);  // null when unlisted

// Writes the symbolised frames of the calling thread to `fd`; false when
// there are none. Async-signal-safe.
bool writeThisThreadsFrames(int fd);

// Writes the frames of the fault's thread when that is not the calling one
// (the watchdog reporting a silent main thread); false when it could not.
using OtherThreadDump = bool (*)(int fd);

// Writes the whole report to `fd`; async-signal-safe. The frames come from
// the calling thread unless `dumpOtherThread` is given.
void writeCrashReport(int fd, const ProcessFacts& facts, const FaultRecord& fault,
                      long utcOffsetSeconds, OtherThreadDump dumpOtherThread = nullptr);

}  // namespace tagwr::app::fault
