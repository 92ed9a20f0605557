// The rollback journal behind in-place writes of a tag. When a save changes
// only bytes inside a tag and keeps their length, the new bytes are written
// over the old ones in the track itself instead of rewriting the whole file.
// Such a write is made safe as a database makes its pages safe:
//   1. a record (which file: path, device, inode, size, change time; the
//      offset; the old and the new bytes with a checksum of each) is
//      appended to the journal and made durable (fdatasync into space the
//      journal grew beforehand with fsync, and fsync of its folder when the
//      journal is new);
//   2. the new bytes are written in place and the track is made durable
//      (fdatasync: its size and its blocks stay as they were; within an
//      InPlaceSyncBatch, together with the other tracks at its end);
//   3. the record is marked complete (no fsync: an unmarked record whose
//      new bytes are all in place is completed by the recovery).
// Recovery (recoverInterruptedWrites) finds records that never got marked:
// when the file is still that file (same device, inode and size, and every
// byte of the region is either its old or its new value) the old bytes are
// put back and made durable, or, when the new bytes are all there, the
// record is completed. A record for a file that changed since in any other
// way is left alone, marked so, and reported.
//
// Completed records stay in the journal as the history of a file's saves,
// which lets a save be undone later (undoLastWrite). The journal is bounded:
// when it grows beyond kJournalLimit bytes, the oldest finished records are
// pruned until it holds at most half of that; records not yet finished are
// never pruned.
//
// Where it lives: TAGWR_JOURNAL names the file when set; otherwise
// "save-journal" beside the log, that is in
// "${XDG_STATE_HOME:-~/.local/state}/tagwright/" (or in the folder TAGWR_LOG
// points the log to, so that a test that keeps its log apart keeps its
// journal apart too). That folder is per user and private, so a record
// never names a file the user could not write and never shows old tag bytes
// to anybody else, and it survives a restart, unlike /run or /tmp. A
// journal per folder of tracks was rejected: a read-only folder with
// writable tracks would then lose the in-place save, and a journal beside
// the tracks would be carried along by copies of the folder.
//
// Threading: every function may be called from any thread. The journal file
// is opened once per process and guarded by a mutex and an exclusive
// flock(2) for each short access, which also serialises other processes;
// the track itself must be guarded by its TrackLock (writeInPlace takes one
// when this process holds none). Recovery never touches a track another
// process or thread is writing: it skips a track whose lock it cannot take
// at once.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "support/file_dates.h"

namespace tagwr {

class File;

inline constexpr std::uint64_t kJournalLimit = 8u << 20;  // bytes

// What the region of a record holds; the history names the tag by it.
enum class JournalRegion : std::uint8_t {
  kId3v2 = 2,  // an ID3v2 tag (in front of MP3 audio, or the AIFF chunk's body)
  kId3v1 = 1,  // the 128-byte ID3v1 block
};

enum class JournalState : std::uint8_t {
  kPending = 'P',     // written before the in-place write; not finished
  kComplete = 'C',    // the new bytes are in place
  kRolledBack = 'R',  // the old bytes were put back
  kUndone = 'U',      // complete, and later undone
  kAbandoned = 'A',   // the file changed in another way; left alone
};

enum class JournalKind : std::uint8_t {
  kSave = 'S',
  kUndo = 'Z',  // the write that undid a save
};

// One record as read back from the journal.
struct JournalRecord {
  std::uint64_t id = 0;
  JournalState state = JournalState::kPending;
  JournalKind kind = JournalKind::kSave;
  JournalRegion region = JournalRegion::kId3v2;
  std::int64_t time = 0;  // seconds since the epoch, when it was written
  std::string path;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  timespec changedBefore{};  // st_ctim before the write
  timespec changedAfter{};   // st_ctim once complete
  std::uint64_t offset = 0;
  std::vector<std::uint8_t> oldBytes;
  std::vector<std::uint8_t> newBytes;
};

// The journal file in use (see above). Creates its folder when missing.
std::string journalPath();

struct InPlaceWrite {
  std::uint64_t offset = 0;
  std::vector<std::uint8_t> newBytes;
  JournalRegion region = JournalRegion::kId3v2;
  JournalKind kind = JournalKind::kSave;
  // Applied to the track after the write, before the record is marked
  // complete (so that the history knows the file as it was left).
  const FileDates* restoreDates = nullptr;
};

enum class InPlaceResult {
  kWritten,             // the new bytes are in place and durable (see below)
  kJournalUnavailable,  // nothing was written: the journal could not be made
                        // durable; the caller may rewrite the file instead
  kFailed,              // the write failed; the old bytes are back (or, when
                        // even that failed, the record stays for recovery)
};

// Writes `write.newBytes` over the bytes at `write.offset` of `track` (open
// for reading and writing on `path`), behind the journal. Durable on
// kWritten, or, within an InPlaceSyncBatch, once that has finished.
// `track`'s size does not change. Bytes equal to the old ones are not
// written and no record is kept. On kFailed, `error` holds the system error
// number.
InPlaceResult writeInPlace(File& track, const std::string& path, const InPlaceWrite& write,
                           int* error = nullptr);

// Defers making the tracks durable, for the writes of this process while
// the object lives: writeInPlace still makes each record durable before it
// writes the track, but then leaves the track to finish(), which makes all
// of them durable at once (one syncfs(2) per file system instead of one
// fdatasync(2) per track) and only then marks their records complete. For a
// run over many tracks that halves the flushes a save costs.
//
// Until then the records stay pending, so whatever stops the process in
// between leaves every track of the batch to the recovery: a track whose
// new bytes are all there is completed, any other is rolled back to its old
// bytes. After a crash of the process alone (the cache survives) that is
// every save the process made; after a power loss some of those saves may
// be lost, but no track is left torn. A process that finishes the batch
// without an error has made every save durable. When a batch writes the
// same bytes of a track twice, the first write is made durable before the
// second is recorded.
// A batch makes at most 256 tracks durable together, then starts anew.
//
// One batch per process at a time (a second one is idle: its writes go to
// the first). Meant for a command-line run that saves track after track;
// the records and recovery of other processes are unaffected.
class InPlaceSyncBatch {
 public:
  InPlaceSyncBatch();
  // Finishes the batch when finish() was not called.
  ~InPlaceSyncBatch();
  InPlaceSyncBatch(const InPlaceSyncBatch&) = delete;
  InPlaceSyncBatch& operator=(const InPlaceSyncBatch&) = delete;

  // Makes the tracks written since durable and completes their records;
  // false (with the system error number in `error`) when a file system
  // reported an error, whose records then stay for the recovery. Later
  // writes are no longer deferred.
  bool finish(int* error = nullptr);

 private:
  void* batch_ = nullptr;
  pid_t owner_ = 0;
  bool finished_ = false;
};

// One record that recovery left alone, or could not finish.
struct RecoveryNote {
  std::string path;
  std::string message;
};

// Rolls back or completes every record that is not finished and whose file
// is not being written right now. Cheap when nothing is pending (one small
// read of the journal). Messages go to the log as well.
std::vector<RecoveryNote> recoverInterruptedWrites();

// The records of the file `path` names now (same device and inode), oldest
// first. Empty when the file cannot be examined.
std::vector<JournalRecord> journalHistory(const std::string& path);

enum class UndoResult {
  kUndone,
  kNothingToUndo,  // no finished save of this file in the journal
  kFileChanged,    // the file changed since its last recorded write
  kFailed,         // the file could not be opened or written
};

struct UndoOutcome {
  UndoResult result = UndoResult::kFailed;
  std::string message;
  JournalRecord undone;  // the save that was undone
};

// Puts back the bytes the file had before its last save that is not undone
// yet, through a journaled in-place write; refuses when the file is not
// exactly as that save (or the undo after it) left it.
UndoOutcome undoLastWrite(const std::string& path);

}  // namespace tagwr
