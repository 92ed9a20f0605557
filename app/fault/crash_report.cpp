/*
 * Builds the text of a crash report in two stages. gatherProcessFacts reads /proc, os-release and
 * uname ahead of time into the fixed arrays of ProcessFacts. writeCrashReport later formats those
 * facts and a FaultRecord into one 1024-byte Line, refilled for each report line and handed to
 * writeAll. The writing side uses fixed buffers, its own calendar arithmetic instead of the C time
 * zone functions, and open, read, clock_gettime and backtrace_symbols_fd. The name tables turn
 * signal numbers, si_code values and fault kinds into the report's labels.
 */
#include "app/fault/crash_report.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <fstream>

#include "app/fault/fault_reporter.h"
#include "app/fault/safe_text.h"

namespace tagwr::app::fault {
namespace {

using Line = FixedText<1024>;

// Days since 1970-01-01 to a civil date (proleptic Gregorian calendar).
void civilFromDays(long long days, int& year, int& month, int& day) {
  // Shifts the count so that day 0 is the first of March of year 0. Years then end with February,
  // and the leap day falls last in each year. 146097 is the number of days in 400 Gregorian years.
  days += 719468;
  // Floor division into 400-year eras. Subtracting 146096 first makes negative day counts round
  // down instead of toward zero.
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;
  // Year within the era, 0..399, found by removing the leap days added every 4 years and restored
  // every 100 and 400 years before dividing by 365.
  const long long yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months are counted from March, 0..11, with 153 days per five months. For day 0: era 4,
  // dayOfEra 135080, yearOfEra 369, dayOfYear 306, monthIndex 10, so day 1, month 1 and year 369 +
  // 1600 + 1 = 1970.
  const long long monthIndex = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  // monthIndex 10 and 11 are January and February, which belong to the next civil year; hence the
  // + 1 on the year.
  month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

// Returns the file's first line without its newline, or empty text when the file cannot be opened.
std::string firstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// PRETTY_NAME="Debian GNU/Linux 12 (bookworm)" without its quotes.
std::string prettySystemName() {
  // The first file that holds a PRETTY_NAME line wins. "Linux" is returned when neither file has
  // one.
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      // rfind at position 0 is a prefix test. 12 is the length of the key with its equals sign.
      if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
      std::string value = line.substr(12);
      // Quotes are stripped only when the same quote character opens and closes the value, so an
      // unquoted value is kept whole.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
          value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
      }
      return value;
    }
  }
  return "Linux";
}

void writeLine(int fd, const Line& line) { writeAll(fd, line); }

void writeBacktrace(int fd, const FaultRecord& fault, OtherThreadDump dumpOtherThread) {
  Line line;
  line.add("Dumping crashed thread:  ").addDecimal(fault.thread).add('\n');
  writeLine(fd, line);
  // The caller's dump function is used when the faulting thread is another one; otherwise the
  // frames come from this thread.
  const bool dumped = dumpOtherThread != nullptr ? dumpOtherThread(fd) : writeThisThreadsFrames(fd);
  if (!dumped) {
    line.clear();
    writeLine(fd, line.add("No backtrace frames available (check system crash report)\n"));
  }
}

}  // namespace

void gatherProcessFacts(ProcessFacts& facts, const std::string& identifier,
                        const std::string& version) {
  copyText(facts.processName, sizeof facts.processName, firstLine("/proc/self/comm").c_str());
  // readlink does not terminate the path, so one byte is kept free and the terminator is set here.
  // A failed call returns -1 and leaves an empty path.
  const ssize_t size = readlink("/proc/self/exe", facts.processPath, sizeof facts.processPath - 1);
  facts.processPath[size > 0 ? size : 0] = '\0';
  copyText(facts.version, sizeof facts.version, version.c_str());
  // An empty identifier falls back to the reporter's default.
  copyText(facts.identifier, sizeof facts.identifier,
           identifier.empty() ? FaultReporter::kDefaultIdentifier : identifier.c_str());
  utsname system{};
  std::string machine = "unknown";
  std::string release;
  if (uname(&system) == 0) {
    machine = system.machine;
    release = system.release;
  }
  // The word size is that of this build, not of the kernel, e.g. "x86_64 (64-bit executable)".
  machine += sizeof(void*) == 8 ? " (64-bit executable)" : " (32-bit executable)";
  copyText(facts.machine, sizeof facts.machine, machine.c_str());
  std::string os = prettySystemName();
  if (!release.empty()) os += " kernel " + release;
  copyText(facts.osVersion, sizeof facts.osVersion, os.c_str());
}

void formatLocalTime(char* out, std::size_t capacity, std::time_t when, long utcOffsetSeconds,
                     bool forFileName) {
  const long long local = static_cast<long long>(when) + utcOffsetSeconds;
  long long days = local / 86400;
  long long seconds = local % 86400;
  // Integer division truncates toward zero, so a time before the epoch leaves a negative
  // remainder. local = -1 becomes day -1 at second 86399, i.e. 23:59:59.
  if (seconds < 0) {
    seconds += 86400;
    days -= 1;
  }
  int year = 0, month = 0, day = 0;
  civilFromDays(days, year, month, day);
  FixedText<64> text;
  text.addDecimal(year, 4, '0').add('-').addDecimal(month, 2, '0').add('-').addDecimal(day, 2, '0');
  // The file-name form uses '-' and no colons. The display form ends with the signed hhmm offset:
  // -18000 s gives " -0500".
  text.add(forFileName ? '-' : ' ');
  const char* separator = forFileName ? "" : ":";
  text.addDecimal(seconds / 3600, 2, '0').add(separator);
  text.addDecimal(seconds / 60 % 60, 2, '0').add(separator);
  text.addDecimal(seconds % 60, 2, '0');
  if (!forFileName) {
    const long offset = utcOffsetSeconds < 0 ? -utcOffsetSeconds : utcOffsetSeconds;
    text.add(' ').add(utcOffsetSeconds < 0 ? '-' : '+');
    text.addDecimal(offset / 3600, 2, '0').addDecimal(offset / 60 % 60, 2, '0');
  }
  copyText(out, capacity, text.c_str());
}

const char* signalName(int signal) {
  switch (signal) {
    case SIGILL:
      return "SIGILL";
    case SIGTRAP:
      return "SIGTRAP";
    case SIGABRT:
      return "SIGABRT";
    case SIGFPE:
      return "SIGFPE";
    case SIGKILL:
      return "SIGKILL";
    case SIGBUS:
      return "SIGBUS";
    case SIGSEGV:
      return "SIGSEGV";
    case SIGSYS:
      return "SIGSYS";
    case SIGPIPE:
      return "SIGPIPE";
    default:
      return nullptr;
  }
}

// Linux has no processor exceptions; each signal is named by the exception
// it stands for, so reports read alike on every system.
const char* exceptionNameForSignal(int signal, unsigned kind) {
  // An uncaught exception is reported as EXC_SOFTWARE, whatever signal it carries.
  if (kind == kFaultException) return "EXC_SOFTWARE";
  switch (signal) {
    case SIGSEGV:
    case SIGBUS:
      return "EXC_BAD_ACCESS";
    case SIGILL:
      return "EXC_BAD_INSTRUCTION";
    case SIGFPE:
      return "EXC_ARITHMETIC";
    case SIGTRAP:
      return "EXC_BREAKPOINT";
    case SIGSYS:
      return "EXC_SYSCALL";
    case SIGABRT:
    case SIGPIPE:
      return "EXC_CRASH";
    default:
      return "EXC_UNKNOWN";
  }
}

const char* signalCodeName(int signal, int code) {
  // The generic sender codes can come with any signal, so they are checked before the per-signal
  // codes.
  switch (code) {
    case SI_USER:
      return "SI_USER";
    case SI_TKILL:
      return "SI_TKILL";
    case SI_QUEUE:
      return "SI_QUEUE";
    default:
      break;
  }
  switch (signal) {
    case SIGSEGV:
      if (code == SEGV_MAPERR) return "SEGV_MAPERR";
      if (code == SEGV_ACCERR) return "SEGV_ACCERR";
      break;
    case SIGBUS:
      if (code == BUS_ADRALN) return "BUS_ADRALN";
      if (code == BUS_ADRERR) return "BUS_ADRERR";
      if (code == BUS_OBJERR) return "BUS_OBJERR";
      break;
    case SIGILL:
      if (code == ILL_ILLOPC) return "ILL_ILLOPC";
      if (code == ILL_ILLOPN) return "ILL_ILLOPN";
      if (code == ILL_ILLADR) return "ILL_ILLADR";
      if (code == ILL_PRVOPC) return "ILL_PRVOPC";
      break;
    case SIGFPE:
      if (code == FPE_INTDIV) return "FPE_INTDIV";
      if (code == FPE_INTOVF) return "FPE_INTOVF";
      if (code == FPE_FLTDIV) return "FPE_FLTDIV";
      if (code == FPE_FLTINV) return "FPE_FLTINV";
      break;
    default:
      break;
  }
  return nullptr;
}

bool writeThisThreadsFrames(int fd) {
  // The unwinder's library was loaded at install (see FaultReporter::install),
  // so backtrace() does not load it here.
  void* frames[128];
  // Keeps at most 128 frames; a deeper stack loses its outermost frames.
  const int count = backtrace(frames, 128);
  if (count <= 0) return false;
  // backtrace_symbols_fd writes straight to the descriptor instead of returning an allocated
  // array.
  backtrace_symbols_fd(frames, count, fd);
  return true;
}

void writeCrashReport(int fd, const ProcessFacts& facts, const FaultRecord& fault,
                      long utcOffsetSeconds, OtherThreadDump dumpOtherThread) {
  // One buffer is cleared and refilled for each line of the header.
  Line line;
  line.add("Process name:    ").add(facts.processName).add(" (").addDecimal(getpid()).add(")\n");
  writeLine(fd, line);
  line.clear();
  writeLine(fd, line.add("Process path:    ").add(facts.processPath).add('\n'));
  line.clear();
  line.add("Version:         ").add(FaultReporter::kReporterVersion).add(" (").add(facts.version);
  writeLine(fd, line.add(")\n"));
  line.clear();
  writeLine(fd, line.add("UUID:            ").add(facts.identifier).add('\n'));

  // The parent's name from /proc; open and read are safe here.
  const pid_t parent = getppid();
  FixedText<64> commPath;
  commPath.add("/proc/").addDecimal(parent).add("/comm");
  char parentName[64] = "";
  if (const int comm = open(commPath.c_str(), O_RDONLY | O_CLOEXEC); comm >= 0) {
    const ssize_t size = read(comm, parentName, sizeof parentName - 1);
    close(comm);
    parentName[size > 0 ? size : 0] = '\0';
    for (char* c = parentName; *c != '\0'; ++c) {
      if (*c == '\n') *c = '\0';
    }
  }
  line.clear();
  line.add("Parent process:  ").add(parentName[0] != '\0' ? parentName : "??");
  writeLine(fd, line.add(" (").addDecimal(parent).add(")\n\n"));

  line.clear();
  writeLine(fd, line.add("Machine type:    ").add(facts.machine).add('\n'));
  line.clear();
  writeLine(fd, line.add("OS version:      ").add(facts.osVersion).add('\n'));
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  char date[64];
  // The offset comes from the caller; formatLocalTime does no time zone lookup.
  formatLocalTime(date, sizeof date, now.tv_sec, utcOffsetSeconds, false);
  line.clear();
  writeLine(fd, line.add("Date/time:       ").add(date).add('\n'));
  line.clear();
  writeLine(fd, line.add("Report version:  ").addDecimal(2).add("\n\n"));

  line.clear();
  line.add("Exception type:  ").add(exceptionNameForSignal(fault.signal, fault.kind)).add(" (");
  if (const char* name = signalName(fault.signal); name != nullptr) {
    line.add(name);
  } else {
    // An unlisted signal is printed as 'S' and its number, e.g. S10.
    line.add('S').addDecimal(fault.signal);
  }
  writeLine(fd, line.add(")\n"));

  line.clear();
  line.add("Exception codes: ");
  // Only signal faults carry a code and an address. The address is written as 16 hex digits, and
  // an unlisted code as 'C' and its number.
  if (fault.kind == kFaultSignal) {
    if (const char* code = signalCodeName(fault.signal, fault.code); code != nullptr) {
      line.add(code);
    } else {
      line.add('C').addDecimal(fault.code);
    }
    line.add(" at 0x").addHex(fault.address, 16);
  } else if (fault.exceptionName[0] != '\0') {
    line.add(fault.exceptionName).add(" (").add(fault.exceptionReason).add(')');
  } else {
    line.add(fault.exceptionReason);
  }
  writeLine(fd, line.add('\n'));

  line.clear();
  line.add("Handler type:    ").add(faultKindName(fault.kind));
  writeLine(fd, line.add(fault.handlerException ? " (handler exception)\n" : "\n"));

  writeBacktrace(fd, fault, dumpOtherThread);
  writeAll(fd, "\n", 1);
}

}  // namespace tagwr::app::fault
