/*
 * Keeps one process-wide log whose state sits behind a single mutex, created on first use and
 * never freed. logOpen and logPrune open or reopen the append stream, and the setters change the
 * level limit, the echo stream and the line callback under that same mutex. Each logMessageV call
 * first hands the full body to every collector of the calling thread, unfiltered. Then, under the
 * lock, it filters by level, adds the time stamp, letter and source tag, writes the line in one
 * fwrite and stores it as the last line. The callback runs only after the lock is released.
 */
#include "support/log.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

namespace tagwr {
namespace {

// Indexed by level, so level 1 gives 'E' and level 6 gives 'D'; coversLevel admits no level above
// 6, so the index stays inside the seven letters.
constexpr const char kLetters[] = "XEWSNVD";
// Bodies written to the stream are cut at 1023 characters by vsnprintf; collectors get the uncut
// body from fullBody.
constexpr std::size_t kBodyBytes = 1024;
constexpr std::size_t kLastLineChars = 1022;
// Buffer for the source tag; the %.56s and %.64s caps keep the longest tag (2 + 56 + 2 + 11 digits
// + 2 = 73) within 79 characters.
constexpr std::size_t kSourceTagChars = 79;

struct LogState {
  std::mutex mutex;
  LogSettings settings;
  // Same as logSourceTag gives with no name and no number, so lines written before logOpen still
  // separate the time from the body.
  std::string sourceTag = ": ";
  FILE* stream = nullptr;  // null: messages go to standard error
  FILE* echo = nullptr;    // null: no echo
  std::string lastLine;
  LogLineCallback callback;
};

// The innermost collector of this thread; each links to the one around it.
thread_local ThreadLogMessages* threadCollector = nullptr;

// The whole body, however long, without its trailing line breaks.
std::string fullBody(const char* format, va_list args) {
  // Works on a copy so that args stays unconsumed: logMessageV formats the same list again after
  // this call.
  va_list copy;
  va_copy(copy, args);
  char small[256];
  // n is the full length without the terminator. A 300-character body gives n = 300, so the else
  // branch sizes the string to 301, formats again and then drops the terminator slot.
  const int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  std::string text;
  // A formatting error yields an empty body.
  if (n < 0) return text;
  if (static_cast<std::size_t>(n) < sizeof small) {
    text.assign(small, static_cast<std::size_t>(n));
  } else {
    text.resize(static_cast<std::size_t>(n) + 1);
    va_copy(copy, args);
    std::vsnprintf(text.data(), text.size(), format, copy);
    va_end(copy);
    text.resize(static_cast<std::size_t>(n));
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

LogState& state() {
  static LogState* instance = new LogState;  // never destroyed: logging may run during exit
  return *instance;
}

// kLettersNone and any unknown mode give no letter at all.
bool coversLevel(int letterMode, unsigned level) {
  switch (letterMode) {
    case kLettersErrors:
      return level == 1;
    case kLettersErrorsAndWarnings:
      return level == 1 || level == 2;
    case kLettersAll:
      return level <= 6;
    default:
      return false;
  }
}

std::string linePrefix(const LogState& s, unsigned level) {
  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // tv_usec 123456 gives ".123".
  char millis[8] = "";
  if (s.settings.milliseconds) {
    std::snprintf(millis, sizeof millis, ".%03d", static_cast<int>(now.tv_usec / 1000));
  }
  char letter[8] = "";
  if (coversLevel(s.settings.letterMode, level)) {
    std::snprintf(letter, sizeof letter, " [%c]", kLetters[level]);
  }
  // 19 characters of time, 4 of milliseconds, 4 of letter and at most 79 of tag fit well within
  // 160.
  char prefix[160];
  std::snprintf(prefix, sizeof prefix, "%04d-%02d-%02d %02d:%02d:%02d%s%s%s", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis,
                letter, s.sourceTag.c_str());
  return prefix;
}

// Caller holds the mutex.
bool openLocked(LogState& s, const std::string& path, const LogSettings& settings) {
  // Closes the previous file first, so reopening does not leak it.
  if (s.stream != nullptr && s.stream != stderr) std::fclose(s.stream);
  s.settings = settings;
  s.sourceTag = logSourceTag(settings.sourceName, settings.sourceNumber);
  // On failure the stream stays null and messages go to standard error.
  s.stream = std::fopen(path.c_str(), "a");
  return s.stream != nullptr;
}

void closeLocked(LogState& s) {
  if (s.stream != nullptr && s.stream != stderr) std::fclose(s.stream);
  s.stream = nullptr;
}

}  // namespace

// Name "tool" and number 2 give " [tool][2] "; number 0 counts as no number.
std::string logSourceTag(const std::string& name, int number) {
  char tag[kSourceTagChars + 1];
  if (!name.empty() && number != 0) {
    std::snprintf(tag, sizeof tag, " [%.56s][%d] ", name.c_str(), number);
  } else if (!name.empty()) {
    std::snprintf(tag, sizeof tag, " [%.64s] ", name.c_str());
  } else if (number != 0) {
    std::snprintf(tag, sizeof tag, " [%d] ", number);
  } else {
    return ": ";
  }
  return tag;
}

// Replaces all settings, the level limit included.
bool logOpen(const std::string& path, const LogSettings& settings) {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return openLocked(s, path, settings);
}

void logClose() {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  closeLocked(s);
}

void logSetLevelLimit(unsigned limit) {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.settings.levelLimit = limit;
}

unsigned logLevelLimit() {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.settings.levelLimit;
}

void logSetEcho(std::FILE* out) {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.echo = out;
}

void logSetLineCallback(LogLineCallback callback) {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.callback = std::move(callback);
}

std::string logLastLine() {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.lastLine;
}

int logMessage(unsigned level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = logMessageV(level, format, args);
  va_end(args);
  return result;
}

// Pushes this collector onto the thread's chain. The destructor pops it by restoring outer_, which
// is why the innermost collector must die first.
ThreadLogMessages::ThreadLogMessages() : outer_(threadCollector) { threadCollector = this; }

ThreadLogMessages::~ThreadLogMessages() { threadCollector = outer_; }

// Scans from the newest entry, so the most recent error wins.
std::string ThreadLogMessages::lastError() const {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->level == kLogError) return it->text;
  }
  return {};
}

int logMessageV(unsigned level, const char* format, va_list args) {
  // A null format logs an empty body: the prefix and a line break only.
  if (format == nullptr) format = "";
  // Collectors are fed before the level check, so they also keep messages that the limit filters
  // out.
  if (threadCollector != nullptr) {
    const std::string body = fullBody(format, args);
    // Levels above 6 are kept as debug.
    const LogLevel kept = level <= kLogDebug ? static_cast<LogLevel>(level) : kLogDebug;
    for (ThreadLogMessages* c = threadCollector; c != nullptr; c = c->outer_) {
      c->entries_.push_back({kept, body});
    }
  }
  LogState& s = state();
  LogLineCallback callback;
  std::string lastLine;
  int result;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // A filtered message returns 0 with no write and no callback.
    if (level > s.settings.levelLimit) return 0;
    FILE* out = s.stream != nullptr ? s.stream : stderr;

    std::string line;
    // A format that starts with '#' or a line break gets no prefix.
    if (format[0] != '#' && format[0] != '\n') line = linePrefix(s, level);

    char body[kBodyBytes];
    std::vsnprintf(body, sizeof body, format, args);
    std::size_t bodyLength = std::strlen(body);
    std::string text(body, bodyLength);
    // An empty body, or one not ending in a line break, gets '\n'; a body ending in '\r' gets
    // nothing added.
    if (bodyLength == 0 || (body[bodyLength - 1] != '\n' && body[bodyLength - 1] != '\r')) {
      text += '\n';
    }

    // The echo gets the body without its prefix, and only while a file is open.
    if (s.stream != nullptr && s.echo != nullptr) {
      std::fwrite(text.data(), 1, text.size(), s.echo);
      std::fflush(s.echo);
    }
    line += text;
    // One write per message keeps the lines of two threads apart.
    std::size_t written = std::fwrite(line.data(), 1, line.size(), out);
    // The byte count on a full write, else -1.
    result = written == line.size() ? static_cast<int>(written) : -1;
    std::fflush(out);

    s.lastLine = line.substr(0, kLastLineChars);
    // Copied under the lock, so a concurrent logSetLineCallback cannot change the callback while
    // it runs.
    callback = s.callback;
    lastLine = s.lastLine;
  }
  // Outside the lock, so that a callback may log in its turn.
  if (callback) callback(0, lastLine);
  return result;
}

bool logPrune(const std::string& path, std::uint64_t maxBytes) {
  struct stat info {};
  // A file that cannot be examined, or one within maxBytes, is left alone and counts as success.
  if (stat(path.c_str(), &info) != 0 || static_cast<std::uint64_t>(info.st_size) <= maxBytes) {
    return true;
  }
  std::string oldPath;
  bool ok = false;
  {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d%02d%02d.log", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
    // Drops the last four characters as the extension: "tagwr.log" becomes "tagwr-<stamp>.log".
    // The stamp has minute resolution.
    oldPath = path.size() >= 4 ? path.substr(0, path.size() - 4) + stamp : path + stamp;
    // The stream is closed before the rename and reopened on the original name afterwards.
    closeLocked(s);
    bool renamed = std::rename(path.c_str(), oldPath.c_str()) == 0;
    LogSettings settings = s.settings;
    // The new log's level limit is reset to 3, whatever it was before.
    settings.levelLimit = 3;
    ok = openLocked(s, path, settings) && renamed;
  }
  // Logged after the lock is released, because logMessage takes the same non-recursive mutex.
  if (!ok) {
    logMessage(kLogError, "Failed to prune the log file");
    return false;
  }
  logMessage(kLogAlways, "Pruning log file (old log is now %s)", oldPath.c_str());
  logSetEcho(nullptr);
  return true;
}

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset; "/" is the last resort.
  if (home != nullptr && home[0] != '\0') return home;
  if (passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return "/";
}

std::string currentUserName() {
  for (const char* name : {"USER", "LOGNAME"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  if (const char* login = getlogin(); login != nullptr && login[0] != '\0') return login;
  if (passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_name != nullptr) {
    return entry->pw_name;
  }
  // Empty when no source gives a name.
  return "";
}

std::string defaultLogPath() {
  const char* override = std::getenv("TAGWR_LOG");
  if (override != nullptr && override[0] != '\0') return override;
  const char* stateHome = std::getenv("XDG_STATE_HOME");
  // XDG_STATE_HOME is used only when it is an absolute path.
  std::string base = stateHome != nullptr && stateHome[0] == '/'
                         ? std::string(stateHome)
                         : homeFolder() + "/.local/state";
  std::string folder = base + "/tagwright";
  // Create each missing level; only the last one is ours and private.
  for (std::size_t at = 1; at != std::string::npos;) {
    at = folder.find('/', at + 1);
    std::string prefix = folder.substr(0, at);
    mkdir(prefix.c_str(), at == std::string::npos ? 0700 : 0755);
  }
  return folder + "/tagwr.log";
}

}  // namespace tagwr
