// The reporter's state is one process-wide object. Everything the fault path
// reads is prepared at install; on the fault path only atomics, fixed
// buffers and async-signal-safe calls are used.
#include "app/fault/fault_reporter.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>
#include <typeinfo>

#include "app/fault/crash_report.h"
#include "app/fault/safe_text.h"
#include "support/log.h"
#include "support/strings.h"

namespace tagwr::app::fault {
namespace {

// The order matters: an index into this array also indexes previousActions and assigned.
constexpr int kSignals[] = {SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGPIPE, SIGSEGV, SIGSYS, SIGTRAP};
constexpr std::size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];
// 128 KiB, mapped once and kept mapped, so a handler still has room when the thread's own stack is
// exhausted.
constexpr std::size_t kAlternateStackSize = 131072;
constexpr long long kDefaultWatchdogMs = 5000;

// Shared by the installing thread, the fault path and the watchdog. What a signal handler reads is
// atomic or is filled in before the handlers are installed.
struct Reporter {
  // Bits of the FaultKind values in place; kFaultMach is never set.
  std::atomic<unsigned> installed{0};
  // Id of the first thread to enter handleFault, 0 until then.
  std::atomic<int> crashingThread{0};
  std::atomic<bool> handlerException{false};
  std::atomic<int> counts[4]{};  // Mach, Signal, Exception, Deadlock
  std::atomic<int> harmlessExceptions{0};

  ProcessFacts facts;
  // Set by the first install only, so later installs keep the same file.
  char crashLogPath[4096] = "";
  std::atomic<long> utcOffset{0};
  std::atomic<int> reportFd{-1};
  std::atomic<AfterReportCallback> afterReport{nullptr};
  FaultRecord record;  // filled by the one thread that handles the fault

  struct sigaction previousActions[kSignalCount] = {};
  bool assigned[kSignalCount] = {};
  void* alternateStack = nullptr;
  stack_t previousAlternateStack{};
  std::terminate_handler previousTerminate = nullptr;

  std::atomic<WatchdogCheckCallback> watchdogCheck{nullptr};
  std::atomic<long long> watchdogPeriodMs{kDefaultWatchdogMs};
  std::atomic<bool> alive{false};  // set by the watchdog, cleared by the watched thread
  // The thread signalled for frames and named in a deadlock report. install sets it only while it
  // is 0, and setWatchdogCheckCallback replaces it.
  std::atomic<int> watchedThread{0};
  std::thread watchdog;
  std::mutex watchdogMutex;
  std::condition_variable watchdogWake;
  bool watchdogStop = false;
  bool watchdogRearm = false;  // a new period starts a new wait

  // The watchdog asks the silent thread for its frames with a signal.
  struct sigaction previousDumpAction {};
  bool dumpHandlerInstalled = false;
  std::atomic<int> dumpFd{-1};
  std::atomic<int> dumpResult{0};  // 0 pending, 1 written, 2 no frames
};

// Never destroyed: a fault or the watchdog may need it while the process
// runs its exit handlers.
Reporter& g = *new Reporter;

// Maps one kind bit to its counts slot; any other value, such as kFaultMach | kFaultSignal, gives
// -1.
int kindIndex(unsigned kind) {
  switch (kind) {
    case kFaultMach:
      return 0;
    case kFaultSignal:
      return 1;
    case kFaultException:
      return 2;
    case kFaultDeadlock:
      return 3;
    default:
      return -1;
  }
}

// Seconds east of UTC, for example 3600 at UTC+1; 0 when localtime_r fails.
long currentUtcOffset() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  return localtime_r(&now, &local) != nullptr ? local.tm_gmtoff : 0;
}

// The offset 10 skips the "TracerPid:" label; a missing file or line counts as not traced.
bool underDebugger() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("TracerPid:", 0) == 0) return std::atoi(line.c_str() + 10) != 0;
  }
  return false;
}

// The log's folder, created (the last level private) so that a report is
// never lost for want of it.
std::string prepareReportFolder() {
  const std::string log = defaultLogPath();
  const std::size_t slash = log.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : log.substr(0, slash);
  // Creates each prefix in turn: for "/home/u/x" it tries "/home" and "/home/u" with mode 0755,
  // then the whole folder with 0700 once find returns npos. EEXIST is passed over; any other
  // failure is logged and ends the walk, but the folder is still returned.
  for (std::size_t at = 1; at != std::string::npos && !folder.empty();) {
    at = folder.find('/', at + 1);
    const std::string prefix = folder.substr(0, at);
    if (mkdir(prefix.c_str(), at == std::string::npos ? 0700 : 0755) != 0 && errno != EEXIST) {
      logMessage(kLogWarning, "Failed to create the crash report folder %s: %s", prefix.c_str(),
                 systemErrorText(errno).c_str());
      break;
    }
  }
  // A log directly under the root leaves folder empty, which gives "/".
  return folder.empty() ? "/" : folder;
}

// Run once a fault is being reported, so a further fault ends the process instead of entering
// onSignal again.
void restoreDefaultSignalActions() {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (int signal : kSignals) sigaction(signal, &fallback, nullptr);
}

// Ends the process by `signal`'s default action, so the system sees the real
// cause (and collects a core dump where it dumps one).
[[noreturn]] void endProcess(int signal) {
  restoreDefaultSignalActions();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  // Inside its own handler the signal is blocked, so it is unblocked before raise. Should raise
  // return, _exit still ends the process with 128 + signal, for example 134 for SIGABRT.
  pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signal);
  _exit(128 + signal);
}

// The common fault path. Returns only to the thread that reported; a second
// thread faulting meanwhile waits here for the process to end.
void handleFault(unsigned kind, int signal, int code, std::uintptr_t address, int thread,
                 const char* name, const char* reason, OtherThreadDump dumpOtherThread = nullptr) {
  const int self = gettid();
  int expected = 0;
  // Another thread that faults meanwhile sleeps in pause until the reporting thread ends the
  // process. If the reporting thread itself arrives again, it writes a second report flagged with
  // handlerException.
  if (!g.crashingThread.compare_exchange_strong(expected, self)) {
    if (expected != self) {
      for (;;) pause();
    }
    // A fault while reporting one: the next one is left to the system.
    g.handlerException.store(true);
    restoreDefaultSignalActions();
  }
  if (const int index = kindIndex(kind); index >= 0) g.counts[index].fetch_add(1);

  FaultRecord& record = g.record;
  record.kind = kind;
  record.signal = signal;
  record.code = code;
  record.address = address;
  // 0 means the reporting thread; a deadlock passes the watched thread instead.
  record.thread = thread != 0 ? thread : self;
  record.handlerException = g.handlerException.load();
  copyText(record.exceptionName, sizeof record.exceptionName, name);
  copyText(record.exceptionReason, sizeof record.exceptionReason, reason);

  // A descriptor from setReportDescriptor is used and never closed. Otherwise the crash-log file
  // is appended to, or standard error is used when that file cannot be opened.
  int fd = g.reportFd.load();
  bool ownFile = false;
  if (fd < 0) {
    fd = open(g.crashLogPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    ownFile = fd >= 0;
    if (!ownFile) fd = STDERR_FILENO;
  }
  writeCrashReport(fd, g.facts, record, g.utcOffset.load(), dumpOtherThread);
  if (ownFile) close(fd);

  FaultInfo info;
  info.kind = kind;
  info.signal = signal;
  info.address = address;
  info.handlerException = record.handlerException;
  // The path is passed on only when this call wrote the file itself.
  info.crashLogPath = ownFile ? g.crashLogPath : "";
  if (AfterReportCallback callback = g.afterReport.load(); callback != nullptr) callback(info);
}

// Only for these signals does si_addr hold the faulting address; the others report 0.
bool hasAddress(int signal) {
  return signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE ||
         signal == SIGTRAP;
}

void onSignal(int signal, siginfo_t* info, void*) {
  const std::uintptr_t address =
      info != nullptr && hasAddress(signal) ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
  handleFault(kFaultSignal, signal, info != nullptr ? info->si_code : 0, address, 0, "", "");
  endProcess(signal);
}

// std::terminate: an exception nobody caught (or terminate called directly).
// Not a signal handler, so naming the exception may allocate.
void onTerminate() {
  static char name[256];
  static char reason[512];
  copyText(name, sizeof name, "std::terminate");
  copyText(reason, sizeof reason, "called without an active exception");
  // Set when terminate follows an uncaught throw. A demangled name such as "std::runtime_error"
  // replaces the raw one when status is 0.
  if (std::type_info* type = abi::__cxa_current_exception_type(); type != nullptr) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    copyText(name, sizeof name, status == 0 && readable != nullptr ? readable : type->name());
    std::free(readable);
    reason[0] = '\0';
    // Rethrowing is the only way to reach what(); exception types not derived from std::exception
    // leave the reason empty.
    try {
      throw;
    } catch (const std::exception& exception) {
      copyText(reason, sizeof reason, exception.what());
    } catch (...) {
    }
  }
  // Ends by SIGABRT, as the default terminate handler's abort would.
  handleFault(kFaultException, SIGABRT, 0, 0, 0, name, reason);
  endProcess(SIGABRT);
}

// A real-time signal that nothing else in the application uses: the watched
// thread writes its own frames when it receives it.
int dumpSignal() { return SIGRTMIN + 4; }

void onDumpRequest(int, siginfo_t*, void*) {
  const int saved = errno;
  // Writes only on the watched thread while a request is pending, so a stray or late signal writes
  // nothing. errno is restored for the interrupted code.
  if (gettid() == g.watchedThread.load() && g.dumpFd.load() >= 0 && g.dumpResult.load() == 0) {
    g.dumpResult.store(writeThisThreadsFrames(g.dumpFd.load()) ? 1 : 2);
  }
  errno = saved;
}

// Runs on the watchdog thread while it writes the deadlock report.
bool dumpWatchedThread(int fd) {
  // Without the handler, the real-time signal's default action would end the process.
  if (!g.dumpHandlerInstalled) return false;
  g.dumpFd.store(fd);
  g.dumpResult.store(0);
  if (tgkill(getpid(), g.watchedThread.load(), dumpSignal()) != 0) return false;
  // A thread stuck where signals cannot reach it gets three seconds.
  for (int i = 0; i < 300 && g.dumpResult.load() == 0; ++i) {
    const timespec pause{0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  // Closing the request keeps a handler that runs later from writing into fd after the report has
  // moved on.
  const int result = g.dumpResult.exchange(2);  // a late answer writes nothing
  return result == 1;
}

// For a period of 5000 the reason reads "no answer within two watchdog periods of 5000 ms";
// dumpWatchedThread adds the watched thread's frames.
[[noreturn]] void reportDeadlock(long long periodMs) {
  FixedText<128> reason;
  reason.add("no answer within two watchdog periods of ").addDecimal(periodMs).add(" ms");
  handleFault(kFaultDeadlock, 0, 0, 0, g.watchedThread.load(), "", reason.c_str(),
              dumpWatchedThread);
  endProcess(SIGABRT);
}

void watchdogLoop() {
  pthread_setname_np(pthread_self(), "Deadlock handle");  // 15 characters at most
  // Held while waiting, and dropped around the check and the report so that setters never wait on
  // them.
  std::unique_lock lock(g.watchdogMutex);
  for (;;) {
    long long period = g.watchdogPeriodMs.load();
    if (period <= 0) period = kDefaultWatchdogMs;
    // The predicate ends the wait on stop or rearm and absorbs spurious wakeups. A rearm starts a
    // full new wait without judging alive.
    g.watchdogWake.wait_for(lock, std::chrono::milliseconds(period),
                            [] { return g.watchdogStop || g.watchdogRearm; });
    if (g.watchdogStop) return;
    if (g.watchdogRearm) {
      g.watchdogRearm = false;
      continue;
    }
    // alive was set at the previous wake, so if it is still set there has been no answer for a
    // whole period.
    if (g.alive.load()) {
      lock.unlock();
      reportDeadlock(period);
    }
    // Refreshed here because localtime_r cannot run in a signal handler.
    g.utcOffset.store(currentUtcOffset());  // follows daylight saving changes
    g.alive.store(true);
    // With no callback the watchdog answers itself, so no deadlock is ever reported.
    WatchdogCheckCallback check = g.watchdogCheck.load();
    lock.unlock();
    if (check != nullptr) {
      check();
    } else {
      FaultReporter::watchdogAnswered();
    }
    lock.lock();
  }
}

bool installSignalHandlers() {
  // sigaltstack applies to the calling thread only; on other threads the handler runs on their own
  // stack.
  if (g.alternateStack == nullptr) {
    void* stack = mmap(nullptr, kAlternateStackSize, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    g.alternateStack = stack == MAP_FAILED ? nullptr : stack;
  }
  stack_t alternate{};
  alternate.ss_sp = g.alternateStack;
  alternate.ss_size = kAlternateStackSize;
  if (g.alternateStack == nullptr || sigaltstack(&alternate, &g.previousAlternateStack) != 0) {
    logMessage(kLogError, "Failed to install the signal exception handlers");
    return false;
  }
  struct sigaction action {};
  action.sa_sigaction = onSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    // A signal the program chose to ignore (SIGPIPE, usually) stays harmless.
    struct sigaction current {};
    // Only a plain SIG_IGN counts. Such a signal stays ignored and, with assigned false, is left
    // untouched by removal.
    if (sigaction(kSignals[i], nullptr, &current) == 0 && current.sa_handler == SIG_IGN &&
        (current.sa_flags & SA_SIGINFO) == 0) {
      g.assigned[i] = false;
      continue;
    }
    g.assigned[i] = sigaction(kSignals[i], &action, &g.previousActions[i]) == 0;
    if (!g.assigned[i]) {
      logMessage(kLogError, "Failed to assign the sigaction (%s): %s", signalName(kSignals[i]),
                 systemErrorText(errno).c_str());
    }
  }
  // Returns true even when single sigaction calls failed; those failures are only logged.
  return true;
}

void removeSignalHandlers() {
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    if (g.assigned[i]) sigaction(kSignals[i], &g.previousActions[i], nullptr);
    g.assigned[i] = false;
  }
  // The mapping stays for a later install, and the thread's previous alternate stack comes back.
  sigaltstack(&g.previousAlternateStack, nullptr);
}

bool installWatchdog() {
  // The watchdog starts with no outstanding question, so its first period cannot report a
  // deadlock.
  g.alive.store(false);
  struct sigaction dump {};
  dump.sa_sigaction = onDumpRequest;
  dump.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
  sigemptyset(&dump.sa_mask);
  // A failed dump handler only means deadlock reports come without the watched thread's frames.
  g.dumpHandlerInstalled = sigaction(dumpSignal(), &dump, &g.previousDumpAction) == 0;
  {
    std::lock_guard lock(g.watchdogMutex);
    g.watchdogStop = false;
    g.watchdogRearm = false;
  }
  try {
    g.watchdog = std::thread(watchdogLoop);
  } catch (const std::system_error&) {
    logMessage(kLogError, "Failed to install the deadlock handler");
    return false;
  }
  return true;
}

void removeWatchdog() {
  {
    std::lock_guard lock(g.watchdogMutex);
    // Set under the mutex so the loop cannot miss it between its predicate and its wait. join also
    // waits for a running check callback to return.
    g.watchdogStop = true;
  }
  g.watchdogWake.notify_all();
  if (g.watchdog.joinable()) g.watchdog.join();
  if (g.dumpHandlerInstalled) sigaction(dumpSignal(), &g.previousDumpAction, nullptr);
  g.dumpHandlerInstalled = false;
}

void warnNotInstalled(unsigned kind) {
  switch (kind) {
    case kFaultMach:
      logMessage(kLogWarning, "Trying to remove a Mach exception handler that was not installed");
      break;
    case kFaultSignal:
      logMessage(kLogWarning, "Trying to remove signal exception handlers that are not installed");
      break;
    case kFaultException:
      logMessage(kLogWarning, "Trying to remove an NSException handler that is not installed");
      break;
    case kFaultDeadlock:
      logMessage(kLogWarning, "Trying to remove a deadlock handler that is not installed");
      break;
    default:
      break;
  }
}

}  // namespace

// Other combinations, such as kFaultSignal | kFaultDeadlock, give "Unknown".
const char* faultKindName(unsigned kind) {
  switch (kind) {
    case kFaultMach:
      return "Mach";
    case kFaultSignal:
      return "Signal";
    case kFaultMach | kFaultSignal:
      return "Mach and Signal";
    case kFaultException:
      return "NSException";
    case kFaultDeadlock:
      return "Deadlock";
    case kFaultAll:
      return "All";
    default:
      return "Unknown";
  }
}

bool FaultReporter::install(unsigned mask, const std::string& identifier,
                            const std::string& version, AfterReportCallback afterReport) {
  if (underDebugger()) {
    logMessage(kLogWarning, "Process is being debugged (ignoring Mach handler)");
    return false;
  }
  // Folder, facts, offset and path are settled before any handler goes in, because the fault path
  // only reads them.
  const std::string folder = prepareReportFolder();
  gatherProcessFacts(g.facts, identifier, version);
  const long offset = currentUtcOffset();
  g.utcOffset.store(offset);
  if (g.crashLogPath[0] == '\0') {
    char stamp[32];
    formatLocalTime(stamp, sizeof stamp, std::time(nullptr), offset, true);
    // For a process named tagwright this gives "<folder>/CrashReport_tagwright_<stamp>.log".
    const std::string path = folder + "/CrashReport_" + g.facts.processName + "_" + stamp + ".log";
    copyText(g.crashLogPath, sizeof g.crashLogPath, path.c_str());
  }
  g.afterReport.store(afterReport);
  if (g.watchedThread.load() == 0) g.watchedThread.store(gettid());
  // Loads the unwinder's library now: loading it inside a signal handler
  // would allocate and take the loader's lock.
  void* frame[1];
  backtrace(frame, 1);

  bool complete = true;
  // Kinds already installed are skipped: with kFaultSignal in place, a mask of kFaultAll (255)
  // leaves 253.
  const unsigned missing = mask & ~g.installed.load();
  // Only logged: the Mach bit never enters installed and does not make the result false.
  if ((missing & kFaultMach) != 0) {
    logMessage(kLogNote, "The Mach exception handler is not available on Linux");
  }
  if ((missing & kFaultSignal) != 0) {
    if (installSignalHandlers()) {
      g.installed.fetch_or(kFaultSignal);
    } else {
      complete = false;
    }
  }
  if ((missing & kFaultDeadlock) != 0) {
    if (installWatchdog()) {
      g.installed.fetch_or(kFaultDeadlock);
    } else {
      complete = false;
    }
  }
  if ((missing & kFaultException) != 0) {
    g.previousTerminate = std::set_terminate(onTerminate);
    g.installed.fetch_or(kFaultException);
  }
  return complete;
}

void FaultReporter::remove(unsigned mask) {
  // A kind that is not installed is skipped, with a warning only when the mask names that kind
  // alone, so remove(kFaultAll) stays quiet.
  for (unsigned kind : {kFaultMach, kFaultSignal, kFaultException, kFaultDeadlock}) {
    if ((mask & kind) == 0) continue;
    if ((g.installed.load() & kind) == 0) {
      if (mask == kind) warnNotInstalled(kind);
      continue;
    }
    switch (kind) {
      case kFaultSignal:
        removeSignalHandlers();
        break;
      case kFaultException:
        std::set_terminate(g.previousTerminate);
        break;
      case kFaultDeadlock:
        removeWatchdog();
        break;
      default:
        break;
    }
    g.installed.fetch_and(~kind);
  }
}

unsigned FaultReporter::installedKinds() { return g.installed.load(); }

void FaultReporter::setAfterReportCallback(AfterReportCallback callback) {
  g.afterReport.store(callback);
}

void FaultReporter::setWatchdogCheckCallback(WatchdogCheckCallback callback) {
  // Call this on the thread whose answers the callback arranges, because that thread becomes the
  // watched one.
  g.watchedThread.store(gettid());
  g.watchdogCheck.store(callback);
}

void FaultReporter::setWatchdogPeriod(std::chrono::milliseconds period) {
  // Zero is stored and read as 5 s. The rearm starts a full new wait with the new period.
  if (period.count() < 0) return;
  g.watchdogPeriodMs.store(period.count());
  {
    std::lock_guard lock(g.watchdogMutex);
    g.watchdogRearm = true;
  }
  g.watchdogWake.notify_all();
}

void FaultReporter::setReportDescriptor(int fd) { g.reportFd.store(fd); }

void FaultReporter::watchdogAnswered() { g.alive.store(false); }

std::string FaultReporter::crashLogPath() { return g.crashLogPath; }

void FaultReporter::noteHarmlessException(const std::string& name, const std::string& reason) {
  // Every call adds to the count, but only counts 1 to 9 are written, and nothing is written
  // before install sets the path. It allocates, so it is not for the fault path.
  const int count = g.harmlessExceptions.fetch_add(1) + 1;
  if (count > 9 || g.crashLogPath[0] == '\0') return;
  const int fd = open(g.crashLogPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string line = "Handled accessibilty exception: " + name + " (" + reason + ") [" +
                           std::to_string(count) + "]\n";
  writeAll(fd, line.data(), line.size());
  close(fd);
}

int FaultReporter::faultCount(unsigned kind) {
  const int index = kindIndex(kind);
  // A combined mask has no slot and gives 0.
  return index >= 0 ? g.counts[index].load() : 0;
}

}  // namespace tagwr::app::fault
