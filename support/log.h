// The process-wide log shared by the engine, the command-line tool and the
// desktop application. Lines carry a local time stamp, an optional level
// letter and a source tag. With an echo stream set (the tool sets its
// standard output, its error channel), every message body is also written
// there; the log names no standard stream of its own but standard error,
// where messages go while no log file is open.
//
// The log is the only global state of the engine. Every call is safe from
// any thread: one message reaches the file as one whole line.
//
// An engine call gives its messages back to its caller through
// ThreadLogMessages, which collects what the calling thread logs while it
// lives; nothing needs the process-wide last line, which another thread may
// have overwritten meanwhile.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tagwr {

// Levels 0..6, shown with the letters "XEWSNVD".
enum LogLevel : unsigned {
  kLogAlways = 0,
  kLogError = 1,
  kLogWarning = 2,
  kLogStatus = 3,
  kLogNote = 4,
  kLogVerbose = 5,
  kLogDebug = 6,
};

// Level-letter modes: which levels carry " [L]" after the time stamp.
enum LogLetterMode : int {
  kLettersNone = 0,
  kLettersErrors = 1,             // level 1 only
  kLettersErrorsAndWarnings = 2,  // levels 1 and 2
  kLettersAll = 3,                // levels 0 to 6
};

struct LogSettings {
  unsigned levelLimit = 3;
  std::string sourceName;  // empty: no name in the source tag
  int sourceNumber = 0;    // 0: no number in the source tag
  bool milliseconds = false;
  int letterMode = kLettersNone;
};

// Called after each logged message with 0 and the last line.
using LogLineCallback = std::function<void(int, const std::string&)>;

// Opens `path` for appending with `settings`. When the file cannot be opened
// the log has no stream and messages go to standard error; returns false then.
bool logOpen(const std::string& path, const LogSettings& settings);

// Closes the stream unless it is standard error; the log then has no stream.
void logClose();

void logSetLevelLimit(unsigned limit);
unsigned logLevelLimit();
// Also writes every message body to `out` while a log file is open; null
// ends the echo. The stream must outlive the echo.
void logSetEcho(std::FILE* out);
void logSetLineCallback(LogLineCallback callback);

// Writes one message when `level` is within the level limit. A body that does
// not end in a line break gets one. Returns the result of the write (negative
// on failure) or 0 when the level filtered the message out.
int logMessage(unsigned level, const char* format, ...) __attribute__((format(printf, 2, 3)));
int logMessageV(unsigned level, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));

// The last line written (prefix and body), at most 1022 characters, by any
// thread. For the messages of one call use ThreadLogMessages.
std::string logLastLine();

// One message: its level and its body, without prefix and line break.
struct LogEntry {
  LogLevel level = kLogError;
  std::string text;
};

// Collects every message the calling thread logs while the object lives,
// whatever the level limit, in full length. Collectors nest: a message
// reaches every collector alive on the thread. Create and destroy on the
// same thread, innermost first.
class ThreadLogMessages {
 public:
  ThreadLogMessages();
  ~ThreadLogMessages();
  ThreadLogMessages(const ThreadLogMessages&) = delete;
  ThreadLogMessages& operator=(const ThreadLogMessages&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  // The text of the last error (level 1), "" when there was none.
  std::string lastError() const;

 private:
  friend int logMessageV(unsigned, const char*, va_list);
  std::vector<LogEntry> entries_;
  ThreadLogMessages* outer_;
};

// When the log file at `path` is larger than `maxBytes`, renames it to
// "<name>-YYYYMMDDhhmm.log" beside it and starts a new log. Returns false and
// logs "Failed to prune the log file" when that fails.
bool logPrune(const std::string& path, std::uint64_t maxBytes);

// " [name][n] ", " [name] ", " [n] " or ": " as the source tag of a line.
std::string logSourceTag(const std::string& name, int number);

// TAGWR_LOG when set, else $XDG_STATE_HOME/tagwright/tagwr.log (default
// ~/.local/state). Creates the folder (mode 0700) when it is missing.
std::string defaultLogPath();

// USER, else LOGNAME, else the login name, else the password entry of the
// real user id.
std::string currentUserName();

// HOME, else the password entry's home folder of the real user id.
std::string homeFolder();

}  // namespace tagwr
