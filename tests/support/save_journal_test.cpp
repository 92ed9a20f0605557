/*
 * Tests the journal that guards in-place writes: writeInPlace durably records a write in the
 * journal named by TAGWR_JOURNAL before it changes the track. The tests splice old and new journal
 * bytes to imitate a power loss, rewrite the head into the first format, and run recovery in this
 * process and in a forked one. They also cover batches that complete their records at the end, a
 * failing sync, pruning to kJournalLimit, writes that change nothing and a file that is not a
 * journal. The fixture points TAGWR_JOURNAL into a scratch folder and puts the old value back
 * afterwards.
 */
#include "support/save_journal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/file.h"
#include "support/file_system.h"
#include "tests/testing/fault_file_system.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

class SaveJournal : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TAGWR_JOURNAL");
    if (old != nullptr) saved_ = old;
    setenv("TAGWR_JOURNAL", journal_.c_str(), 1);
  }
  void TearDown() override {
    if (saved_.empty()) {
      unsetenv("TAGWR_JOURNAL");
    } else {
      setenv("TAGWR_JOURNAL", saved_.c_str(), 1);
    }
  }

  // folder_ must stay declared before journal_, since members are built in declaration order and
  // journal_ is made from folder_.
  testing::ScratchFolder folder_;
  std::string journal_ = folder_ / "journal";
  std::string saved_;
};

// What a power loss leaves of a save whose record had just been made
// durable by its one data sync, or was being made durable when the power
// went: the record's bytes and the head that counts it reach the disk
// together, in part, or not at all. The track was not touched in any case.
// Stops the process (every later call fails) once the first data sync
// returned, that is right after the record became durable.
class StopAfterRecord : public FaultFileSystem {
 public:
  // After the real sync returns, each listed call kind gets a sticky failure armed at its next
  // call number, calls(kind) + 1. Every later call of those kinds then fails, as if the process
  // had stopped.
  int fdatasync(int fd) override {
    const int result = FaultFileSystem::fdatasync(fd);
    for (FsCall kind : {FsCall::kOpen, FsCall::kPread, FsCall::kPwrite, FsCall::kFsync,
                        FsCall::kFstat, FsCall::kStat, FsCall::kUtimens}) {
      add({.kind = kind, .nth = calls(kind) + 1, .sticky = true});
    }
    return result;
  }
};

// The head fields the tests touch lie at offsets 4 (format), 8 (pending count) and 12 (end of the
// records).
constexpr std::size_t kJournalHeadSize = 16;

TEST_F(SaveJournal, ARecordTornByAPowerLossIsAbsentAndTheTrackKeepsItsBytes) {
  const std::string path = folder_ / "track";
  testing::writeBytes(path, "0123456789abcdef");
  File file;
  ASSERT_TRUE(file.open(path, O_RDWR));
  InPlaceWrite first;
  first.offset = 2;
  first.newBytes = {'A', 'B'};
  // The first write creates the journal and a record; "before" is its state before the torn save.
  ASSERT_EQ(InPlaceResult::kWritten, writeInPlace(file, path, first));
  const std::string before = testing::readBytes(journal_);
  InPlaceWrite second;
  second.offset = 5;
  second.newBytes = {'X', 'Y', 'Z'};
  {
    StopAfterRecord stop;
    ThreadFileSystem scoped(stop);
    // The track write comes after the record's sync, so it never happens and the track keeps the
    // first write.
    EXPECT_EQ(InPlaceResult::kFailed, writeInPlace(file, path, second));
  }
  const std::string after = testing::readBytes(journal_);
  // Equal sizes mean the second record was written into space the journal had already grown.
  ASSERT_EQ(before.size(), after.size()) << "the record went into space grown before";
  // start and end bracket the bytes the second record changed, starting past the head.
  std::size_t start = kJournalHeadSize;
  while (start < after.size() && before[start] == after[start]) ++start;
  std::size_t end = after.size();
  while (end > start && before[end - 1] == after[end - 1]) --end;
  ASSERT_LT(start, end) << "the record is in the journal";
  ASSERT_EQ("01AB456789abcdef", testing::readBytes(path));

  // Copies the old bytes back over [from, to) of the new journal, so that only part of the record
  // or head reached the disk.
  auto mixed = [&](std::size_t from, std::size_t to) {
    std::string bytes = after;
    bytes.replace(from, to - from, before, from, to - from);
    return bytes;
  };
  const std::size_t middle = start + (end - start) / 2;
  const struct {
    const char* name;
    std::string journal;
  } cases[] = {
      {"all of it durable", after},
      {"nothing of it durable", before},
      {"the head, not the record", mixed(start, end)},
      {"the record, not the head", mixed(0, kJournalHeadSize)},
      {"the head and the first half of the record", mixed(middle, end)},
      {"the head and the second half of the record", mixed(start, middle)},
      {"the head and the record but one byte", mixed(end - 1, end)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::writeBytes(journal_, c.journal);
    // Recovery has nothing to report in every case. The track still shows the first write, and the
    // second record is absent or rolled back.
    EXPECT_TRUE(recoverInterruptedWrites().empty());
    EXPECT_EQ("01AB456789abcdef", testing::readBytes(path));
    std::vector<JournalRecord> history = journalHistory(path);
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(first.newBytes, history.front().newBytes);
    for (const JournalRecord& record : history) {
      EXPECT_TRUE(record.state == JournalState::kComplete ||
                  (record.newBytes == second.newBytes && record.state == JournalState::kRolledBack))
          << static_cast<char>(record.state);
    }
    // The journal goes on from there.
    InPlaceWrite third;
    third.offset = 10;
    third.newBytes = {'q'};
    // Whatever the torn state, a further write is recorded and applied.
    ASSERT_EQ(InPlaceResult::kWritten, writeInPlace(file, path, third));
    EXPECT_EQ("01AB456789qbcdef", testing::readBytes(path));
    history = journalHistory(path);
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(third.newBytes, history.back().newBytes);
    EXPECT_EQ(JournalState::kComplete, history.back().state);
    // The journal is rewritten at the top of the next pass, but the track must be reset here.
    testing::writeBytes(path, "01AB456789abcdef");
  }
}

TEST_F(SaveJournal, AJournalOfTheFirstFormatIsReadAndContinued) {
  const std::string path = folder_ / "track";
  testing::writeBytes(path, "0123456789");
  File file;
  ASSERT_TRUE(file.open(path, O_RDWR));
  InPlaceWrite write;
  write.offset = 1;
  write.newBytes = {'x'};
  ASSERT_EQ(InPlaceResult::kWritten, writeInPlace(file, path, write));
  // The first format: a 64-bit count of unfinished records in the head and
  // the records up to the end of the file.
  const std::string now = testing::readBytes(journal_);
  // Only the bytes up to the end of the records are kept. The format is set to 1 and the 8-byte
  // pending count at offset 8 is cleared, which also covers the end field at 12.
  std::uint32_t end = 0;
  std::memcpy(&end, now.data() + 12, 4);
  std::string old = now.substr(0, end);
  const std::uint32_t format = 1;
  const std::uint64_t pending = 0;
  old.replace(4, 4, reinterpret_cast<const char*>(&format), 4);
  old.replace(8, 8, reinterpret_cast<const char*>(&pending), 8);
  testing::writeBytes(journal_, old);
  ASSERT_EQ(1u, journalHistory(path).size());
  write.offset = 2;
  // Writing to a first-format journal continues it; both records are read in offset order.
  ASSERT_EQ(InPlaceResult::kWritten, writeInPlace(file, path, write));
  const std::vector<JournalRecord> history = journalHistory(path);
  ASSERT_EQ(2u, history.size());
  EXPECT_EQ(1u, history[0].offset);
  EXPECT_EQ(2u, history[1].offset);
  EXPECT_EQ("0xx3456789", testing::readBytes(path));

  // A build of the first format working on this journal stores its count
  // over the end of the records and appends at the end of the file, behind
  // the space grown ahead: its records are found all the same.
  std::string mixed = testing::readBytes(journal_);
  std::memcpy(&end, mixed.data() + 12, 4);
  // Both records are one-byte writes, so they have the same size and half the span after the head
  // is one record.
  const std::size_t recordSize = (end - kJournalHeadSize) / 2;  // two alike
  const std::string itsRecord = mixed.substr(end - recordSize, recordSize);
  mixed.replace(8, 8, reinterpret_cast<const char*>(&pending), 8);
  // Appending the copy after the grown space is where a first-format build puts its record, and it
  // still counts as a third record.
  testing::writeBytes(journal_, mixed + itsRecord);
  ASSERT_EQ(3u, journalHistory(path).size());
  write.offset = 3;
  ASSERT_EQ(InPlaceResult::kWritten, writeInPlace(file, path, write));
  EXPECT_EQ(4u, journalHistory(path).size());
  EXPECT_EQ("0xxx456789", testing::readBytes(path));
}

// Returns 0 when the file is shorter than the head.
std::uint32_t pendingInHead(const std::string& journal) {
  const std::string bytes = testing::readBytes(journal);
  std::uint32_t pending = 0;
  if (bytes.size() >= kJournalHeadSize) std::memcpy(&pending, bytes.data() + 8, 4);
  return pending;
}

// kAbandoned stands in for "no record at all" so the callers can compare states directly.
JournalState lastState(const std::string& path) {
  const std::vector<JournalRecord> history = journalHistory(path);
  return history.empty() ? JournalState::kAbandoned : history.back().state;
}

// A batch leaves its records pending until it ends; this process's own
// recovery leaves them to it, another process's completes them (their new
// bytes are in place), and the batch's end then counts each once.
TEST_F(SaveJournal, ABatchCompletesItsRecordsAtItsEndWhoeverRecoversMeanwhile) {
  const std::string paths[] = {folder_ / "one", folder_ / "two"};
  for (const std::string& path : paths) testing::writeBytes(path, "0123456789");
  // The second pass writes 'b' instead of 'a'; writing the byte already there would record
  // nothing, as the last-but-one test shows.
  for (bool otherProcessRecovers : {false, true}) {
    SCOPED_TRACE(otherProcessRecovers ? "another process recovers" : "only this one");
    InPlaceSyncBatch batch;
    for (const std::string& path : paths) {
      File file;
      ASSERT_TRUE(file.open(path, O_RDWR));
      InPlaceWrite write;
      write.offset = 3;
      write.newBytes = {static_cast<std::uint8_t>(otherProcessRecovers ? 'b' : 'a')};
      ASSERT_EQ(InPlaceResult::kWritten, writeInPlace(file, path, write));
    }
    // This process's own recovery leaves the batch's records pending; the head still counts both.
    EXPECT_TRUE(recoverInterruptedWrites().empty());
    for (const std::string& path : paths) EXPECT_EQ(JournalState::kPending, lastState(path));
    EXPECT_EQ(2u, pendingInHead(journal_));
    if (otherProcessRecovers) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      // The child runs recovery as another process and leaves with _exit, so no test teardown runs
      // twice. A zero status means the child found nothing to report.
      if (child == 0) _exit(recoverInterruptedWrites().empty() ? 0 : 1);
      int status = -1;
      ASSERT_EQ(child, waitpid(child, &status, 0));
      EXPECT_EQ(0, status);
      for (const std::string& path : paths) EXPECT_EQ(JournalState::kComplete, lastState(path));
      EXPECT_EQ(0u, pendingInHead(journal_));
    }
    // After another process's recovery the records are already complete, and finish must not count
    // them again: the pending count stays at 0.
    EXPECT_TRUE(batch.finish());
    for (const std::string& path : paths) {
      EXPECT_EQ(JournalState::kComplete, lastState(path));
      EXPECT_EQ(otherProcessRecovers ? "012b456789" : "012a456789", testing::readBytes(path));
    }
    EXPECT_EQ(0u, pendingInHead(journal_));
  }
}

TEST_F(SaveJournal, ABatchWhoseTracksCannotBeMadeDurableSaysSoAndLeavesThemToTheRecovery) {
  const std::string path = folder_ / "track";
  testing::writeBytes(path, "0123456789");
  File file;
  ASSERT_TRUE(file.open(path, O_RDWR));
  InPlaceWrite write;
  write.offset = 4;
  write.newBytes = {'a'};
  // Made before the faults are armed, so the journal already exists when the failing run begins.
  ASSERT_EQ(InPlaceResult::kWritten, writeInPlace(file, path, write));  // the journal exists
  write.newBytes = {'b'};
  FaultFileSystem faults;
  ThreadFileSystem scoped(faults);
  InPlaceSyncBatch batch;
  // The record's sync passes, the one for the tracks at the end fails.
  faults.arm({.kind = FsCall::kFsync, .nth = 2, .error = EIO});
  ASSERT_EQ(InPlaceResult::kWritten, writeInPlace(file, path, write));
  EXPECT_EQ(1, faults.calls(FsCall::kFsync));
  int error = 0;
  EXPECT_FALSE(batch.finish(&error));
  EXPECT_EQ(EIO, error);
  EXPECT_TRUE(faults.fired());
  // The record stays pending after the failed finish. Recovery then completes it, since the new
  // byte is already in the track.
  EXPECT_EQ(JournalState::kPending, lastState(path));
  EXPECT_TRUE(recoverInterruptedWrites().empty());
  EXPECT_EQ(JournalState::kComplete, lastState(path));
  EXPECT_EQ("0123b56789", testing::readBytes(path));
}

TEST_F(SaveJournal, KeepsTheNewestRecordsWithinItsLimit) {
  constexpr std::size_t kRegion = 512 * 1024;
  const std::string path = folder_ / "big";
  testing::writeBytes(path, std::string(kRegion + 100, 'a'));
  File file;
  ASSERT_TRUE(file.open(path, O_RDWR));
  // kRegion is 512 KiB, so the saves add up to about 1.5 × kJournalLimit of new bytes and pruning
  // must run. Cycling through 20 fill letters gives every save different bytes from the one
  // before.
  const int saves = static_cast<int>(3 * kJournalLimit / (2 * kRegion));
  for (int i = 0; i < saves; ++i) {
    InPlaceWrite write;
    write.offset = 50;
    write.newBytes.assign(kRegion, static_cast<std::uint8_t>('b' + i % 20));
    ASSERT_EQ(InPlaceResult::kWritten, writeInPlace(file, path, write)) << i;
    struct stat status {};
    ASSERT_EQ(0, stat(journal_.c_str(), &status));
    // Pruning runs once the journal outgrows the limit by the last record.
    EXPECT_LE(static_cast<std::uint64_t>(status.st_size), kJournalLimit + 2 * kRegion + 4096);
  }
  const std::vector<JournalRecord> history = journalHistory(path);
  ASSERT_FALSE(history.empty());
  EXPECT_LT(history.size(), static_cast<std::size_t>(saves)) << "the oldest were pruned";
  EXPECT_EQ(std::vector<std::uint8_t>(kRegion, 'b' + (saves - 1) % 20), history.back().newBytes);
  for (const JournalRecord& record : history) EXPECT_EQ(JournalState::kComplete, record.state);
}

TEST_F(SaveJournal, UnchangedBytesAreNotWrittenOrRecorded) {
  const std::string path = folder_ / "same";
  testing::writeBytes(path, "0123456789");
  File file;
  ASSERT_TRUE(file.open(path, O_RDWR));
  InPlaceWrite write;
  write.offset = 2;
  write.newBytes = {'2', '3', '4'};
  // The bytes already equal the file's, so nothing is written or recorded, yet the result is
  // kWritten.
  EXPECT_EQ(InPlaceResult::kWritten, writeInPlace(file, path, write));
  EXPECT_TRUE(journalHistory(path).empty());
  write.offset = 9;
  // Offset 9 plus 3 bytes runs past the 10-byte file, so the write is refused and the file stays
  // as it was.
  EXPECT_EQ(InPlaceResult::kJournalUnavailable, writeInPlace(file, path, write))
      << "beyond the end";
  EXPECT_EQ("0123456789", testing::readBytes(path));
}

TEST_F(SaveJournal, AJournalThatIsNoJournalIsNotUsed) {
  testing::writeBytes(journal_, "something else entirely");
  const std::string path = folder_ / "track";
  testing::writeBytes(path, "0123456789");
  File file;
  ASSERT_TRUE(file.open(path, O_RDWR));
  InPlaceWrite write;
  write.newBytes = {'x'};
  // A journal file whose content is not a journal is neither used nor overwritten, and the track
  // is not written.
  EXPECT_EQ(InPlaceResult::kJournalUnavailable, writeInPlace(file, path, write));
  EXPECT_EQ("0123456789", testing::readBytes(path));
  EXPECT_EQ("something else entirely", testing::readBytes(journal_));
}

}  // namespace
}  // namespace tagwr
