/*
 * Implements the two journal commands. runJournalCommand checks the first argument, then runs undo
 * or history once for each later argument and folds their results into one exit status. undo
 * prints the message that undoLastWrite returns. history prints each record from journalHistory on
 * one line, with its local time, its kind, its tag region and a state note, followed by the field
 * changes that describeJournalChange reports.
 */
#include "cmd/journal_commands.h"

#include <ctime>

#include "support/save_journal.h"
#include "tag/save_history.h"

namespace tagwr {
namespace {

// Converts seconds since the epoch to local time, in the form "YYYY-MM-DD HH:MM:SS". That is 19
// characters plus the terminator, so it fits in the 32-byte buffer. localtime_r is the POSIX
// reentrant form.
std::string localTime(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  localtime_r(&time, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

const char* stateNote(JournalState state) {
  switch (state) {
    case JournalState::kComplete:
      // A complete record gets no note, so its line ends right after the region.
      return "";
    case JournalState::kUndone:
      return " (undone)";
    case JournalState::kRolledBack:
      return " (rolled back)";
    case JournalState::kAbandoned:
      return " (interrupted, file changed since)";
    case JournalState::kPending:
      return " (interrupted)";
  }
  // This line is reached only when state holds a value that is not one of the listed enumerators.
  return "";
}

int undo(const std::string& path, std::FILE* out) {
  const UndoOutcome outcome = undoLastWrite(path);
  std::fprintf(out, "%s\n", outcome.message.c_str());
  // Any outcome other than kUndone counts as a failure for this file, even though its message was
  // still printed.
  return outcome.result == UndoResult::kUndone ? 0 : 1;
}

int history(const std::string& path, std::FILE* out) {
  const std::vector<JournalRecord> records = journalHistory(path);
  if (records.empty()) {
    std::fprintf(out, "No saves of '%s' are recorded\n", path.c_str());
    // A file with no recorded saves is a failure, so it sets the overall status to 1.
    return 1;
  }
  std::fprintf(out, "Saves of '%s':\n", path.c_str());
  for (const JournalRecord& record : records) {
    const std::vector<std::string> changes = describeJournalChange(record);
    std::fprintf(out, "%s %s %s%s\n", localTime(record.time).c_str(),
                 record.kind == JournalKind::kUndo ? "undo" : "save",
                 record.region == JournalRegion::kId3v1 ? "ID3v1" : "ID3v2",
                 stateNote(record.state));
    if (changes.empty()) std::fprintf(out, "    (no field changed)\n");
    for (const std::string& line : changes) std::fprintf(out, "    %s\n", line.c_str());
  }
  return 0;
}

}  // namespace

bool runJournalCommand(const std::vector<std::string>& arguments, std::FILE* out, int* status) {
  if (arguments.empty() || (arguments[0] != "--undo" && arguments[0] != "--history")) {
    return false;
  }
  const bool undoing = arguments[0] == "--undo";
  if (arguments.size() < 2) {
    // For example, "--undo" alone prints "--undo needs a file".
    std::fprintf(out, "%s needs a file\n", arguments[0].c_str());
    *status = 1;
    return true;
  }
  *status = 0;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const int result = undoing ? undo(arguments[i], out) : history(arguments[i], out);
    // Every file is processed even after one fails. Because both helpers return 0 or 1, the status
    // ends at 1 if any file failed.
    if (result != 0) *status = result;
  }
  return true;
}

}  // namespace tagwr
