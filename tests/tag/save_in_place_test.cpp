// Saves that write a tag in place behind the save journal: the bytes must be
// those of the rewrite, and no failure or crash at any step may leave
// anything but the old or the new file once the recovery has run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/file_system.h"
#include "support/log.h"
#include "support/save_journal.h"
#include "support/unicode_text.h"
#include "tag/id3_tag.h"
#include "tag/id3v1.h"
#include "tests/tag/save_v2_fixture.h"
#include "tests/testing/fault_file_system.h"
#include "tests/testing/log_capture.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using testing::readBytes;
using testing::sameBytes;
using testing::writeBytes;

// A track's type comes from its extension.
std::string named(const std::string& stem, const std::string& bytes) {
  // Looks only at the first four bytes: a FORM header gets .aiff, anything else .mp3.
  return stem + (bytes.compare(0, 4, "FORM") == 0 ? ".aiff" : ".mp3");
}

// Passes every call to the real system until `limit` calls were made, then
// fails every call: on disk this is a process that died after that call.
class CrashingFileSystem : public FileSystem {
 public:
  // limit is the number of calls that pass; 0 fails the very first one.
  explicit CrashingFileSystem(int limit) : limit_(limit) {}
  int calls() const { return calls_; }
  // True once any call past the limit was attempted, that is, the simulated process died during
  // the save.
  bool crashed() const { return calls_ > limit_; }

  int open(const char* p, int f, mode_t m) override { return go() ? real().open(p, f, m) : -1; }
  // A failed close still closes the descriptor for real so the test process does not leak it, but
  // it reports -1 like every other call past the limit.
  int close(int fd) override { return go() ? real().close(fd) : (real().close(fd), -1); }
  ssize_t read(int fd, void* b, std::size_t n) override {
    return go() ? real().read(fd, b, n) : -1;
  }
  ssize_t write(int fd, const void* b, std::size_t n) override {
    return go() ? real().write(fd, b, n) : -1;
  }
  ssize_t pread(int fd, void* b, std::size_t n, off_t o) override {
    return go() ? real().pread(fd, b, n, o) : -1;
  }
  ssize_t pwrite(int fd, const void* b, std::size_t n, off_t o) override {
    return go() ? real().pwrite(fd, b, n, o) : -1;
  }
  off_t lseek(int fd, off_t o, int w) override { return go() ? real().lseek(fd, o, w) : -1; }
  int fstat(int fd, struct stat* s) override { return go() ? real().fstat(fd, s) : -1; }
  int stat(const char* p, struct stat* s, bool f) override {
    return go() ? real().stat(p, s, f) : -1;
  }
  int ftruncate(int fd, off_t l) override { return go() ? real().ftruncate(fd, l) : -1; }
  int fsync(int fd) override { return go() ? real().fsync(fd) : -1; }
  int fchmod(int fd, mode_t m) override { return go() ? real().fchmod(fd, m) : -1; }
  int chmod(const char* p, mode_t m) override { return go() ? real().chmod(p, m) : -1; }
  int fchown(int fd, uid_t o, gid_t g) override { return go() ? real().fchown(fd, o, g) : -1; }
  int rename(const char* a, const char* b) override { return go() ? real().rename(a, b) : -1; }
  int unlink(const char* p) override { return go() ? real().unlink(p) : -1; }
  int mkdir(const char* p, mode_t m) override { return go() ? real().mkdir(p, m) : -1; }
  ssize_t copyFileRange(int a, int b, std::size_t n) override {
    return go() ? real().copyFileRange(a, b, n) : -1;
  }
  int utimens(const char* p, const struct timespec t[2]) override {
    return go() ? real().utimens(p, t) : -1;
  }

 private:
  static FileSystem& real() { return realFileSystem(); }
  // Counts every call, passed or not. Past the limit it sets errno to EIO, so callers see an
  // ordinary I/O error.
  bool go() {
    if (++calls_ <= limit_) return true;
    errno = EIO;
    return false;
  }
  int limit_;
  int calls_ = 0;
};

class SaveInPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps any existing journal path so that TearDown can restore it.
    const char* old = std::getenv("TAGWR_JOURNAL");
    if (old != nullptr) savedJournal_ = old;
    // The journal records of each test go into that test's scratch folder.
    setenv("TAGWR_JOURNAL", (folder_ / "journal").c_str(), 1);
  }
  void TearDown() override {
    if (savedJournal_.empty()) {
      unsetenv("TAGWR_JOURNAL");
    } else {
      setenv("TAGWR_JOURNAL", savedJournal_.c_str(), 1);
    }
  }

  // The old tag followed by the tail of an MP3 file.
  std::string mp3() const { return testing::oldTagBytes() + testing::mp3Tail(); }
  std::string aiff() const {
    // The tag chunk sits between SSND and APPL, where a save with the tag after the sound puts it.
    return testing::aiffFile(testing::aiffComm(20) + testing::aiffSsnd(301) +
                             testing::aiffChunk("ID3 ", testing::oldTagBytes()) +
                             testing::aiffChunk("APPL", "app data"));
  }
  // The tag chunk comes last, where a save with id3aftersound off puts it.
  std::string aiffTagLast() const {
    return testing::aiffFile(testing::aiffComm(20) + testing::aiffSsnd(301) +
                             testing::aiffChunk("ID3 ", testing::oldTagBytes()));
  }

  // The bytes `save` leaves in a copy of `original` named `name`.
  std::string savedBytes(const std::string& name, const std::string& original,
                         const std::function<void(ID3Tag&)>& edit,
                         const std::function<int(ID3Tag&)>& save) {
    // The same name means the same file, overwritten on each call.
    const std::string path = folder_ / named(name, original);
    writeBytes(path, original);
    ID3Tag track;
    testing::openTrack(track, path);
    edit(track);
    EXPECT_EQ(0, save(track)) << name;
    return readBytes(path);
  }

  // The title that makes the tag of `original` one byte longer than the
  // padding holds: the shortest title whose tag has another length.
  std::string titleCrossingTheBoundary(const std::string& path) {
    ID3Tag track;
    testing::openTrack(track, path);
    // The tag length with the title the track was opened with.
    const std::size_t before = track.renderV2(3, false, 0).size();
    std::string title = "Old title";
    // Adds one x at a time and stops at the first title whose rendered tag has a different length.
    while (track.renderV2(3, false, 0).size() == before) {
      title += 'x';
      setNarrow(track.tagdata.title, title.c_str());
    }
    return title;
  }

  testing::ScratchFolder folder_;
  std::string savedJournal_;
};

ino_t inodeOf(const std::string& path) {
  struct stat status {};
  // 0 when stat fails.
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST_F(SaveInPlace, WritesTheBytesTheRewriteWrites) {
  writeBytes(folder_ / "probe.mp3", mp3());
  // A title that pushes the tag past its current padded length.
  const std::string longTitle = titleCrossingTheBoundary(folder_ / "probe.mp3");
  struct Case {
    const char* name;
    std::string original;
    std::function<void(ID3Tag&)> edit;
    bool keepsLength;
  };
  // keepsLength marks the saves done in place: these must keep the inode and leave journal
  // records. The others must replace the file and leave no record.
  const Case cases[] = {
      {"same length", mp3(), [](ID3Tag& t) { setNarrow(t.tagdata.title, "New title"); }, true},
      {"one byte longer across a 128-byte boundary", mp3(),
       [&](ID3Tag& t) { setNarrow(t.tagdata.title, longTitle.c_str()); }, false},
      {"shorter text, same padded length", mp3(),
       [](ID3Tag& t) { setNarrow(t.tagdata.album, "A"); }, true},
      {"AIFF, tag after the sound", aiff(),
       [](ID3Tag& t) { setNarrow(t.tagdata.title, "New title"); }, true},
      {"AIFF, tag last", aiffTagLast(),
       [](ID3Tag& t) {
         t.id3aftersound = false;
         setNarrow(t.tagdata.artist, "New artist");
       },
       true},
      {"AIFF, tag not where the rewrite puts it", aiff(),
       [](ID3Tag& t) {
         // The old tag sits after SSND but the save wants it last, so it cannot be written in
         // place.
         t.id3aftersound = false;
         setNarrow(t.tagdata.title, "New title");
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reference bytes from a save with inPlace off.
    const std::string rewritten = savedBytes("rewrite", c.original, c.edit, [](ID3Tag& t) {
      return t.saveV2({.version = 3, .inPlace = false});
    });
    const std::string path = folder_ / named("inplace", c.original);
    writeBytes(path, c.original);
    // The inode before the in-place save tells a write in place from a replacement file.
    const ino_t inode = inodeOf(path);
    const std::string inPlace = savedBytes("inplace", c.original, c.edit,
                                           [](ID3Tag& t) { return t.saveV2({.version = 3}); });
    // Both ways of saving must give identical bytes.
    EXPECT_TRUE(sameBytes(rewritten, inPlace));
    EXPECT_NE(c.original, inPlace);
    EXPECT_EQ(c.keepsLength, inodeOf(path) == inode) << "in place or rewritten";
    // Only a save that stays in place leaves journal records.
    EXPECT_EQ(c.keepsLength, !journalHistory(path).empty());
  }
}

TEST_F(SaveInPlace, V1BlockIsOverwrittenBehindTheJournal) {
  const std::string original = mp3();
  const std::string path = folder_ / "v1.mp3";
  // savedBytes writes v1.mp3, so path below refers to the saved track.
  const std::string saved = savedBytes(
      "v1", original, [](ID3Tag& t) { std::snprintf(t.v1data.title, 31, "%s", "New V1"); },
      [](ID3Tag& t) { return t.saveV1({}); });
  std::string expected = original;
  ID3Tag probe;
  testing::openTrack(probe, path);
  // probe reopened the saved track, so the block is rebuilt from what was stored.
  const V1Block written = buildV1Block(probe.v1data, false);
  // Only the last kV1BlockSize bytes change.
  expected.replace(expected.size() - kV1BlockSize, kV1BlockSize,
                   std::string(written.begin(), written.end()));
  EXPECT_TRUE(sameBytes(expected, saved));
  EXPECT_EQ("New V1", std::string(probe.v1data.title));
  const std::vector<JournalRecord> history = journalHistory(path);
  // One record, for the ID3v1 region, at the offset where the block starts.
  ASSERT_EQ(1u, history.size());
  EXPECT_EQ(JournalRegion::kId3v1, history[0].region);
  EXPECT_EQ(original.size() - kV1BlockSize, history[0].offset);
}

TEST_F(SaveInPlace, LinksInodeOwnerModeAndAttributesSurvive) {
  const std::string path = folder_ / "song.mp3";
  const std::string link = folder_ / "link.mp3";
  writeBytes(path, mp3());
  ASSERT_EQ(0, ::link(path.c_str(), link.c_str()));
  ASSERT_EQ(0, chmod(path.c_str(), 0640));
  // Only root can change ownership; otherwise the owner checks below are skipped.
  const bool owned = geteuid() == 0 && chown(path.c_str(), 1234, 4321) == 0;
  // If the file system refuses extended attributes, their check is skipped.
  const bool attributes = setxattr(path.c_str(), "user.tagwright", "kept", 4, 0) == 0;
  struct stat before {};
  ASSERT_EQ(0, stat(path.c_str(), &before));

  ID3Tag track;
  testing::openTrack(track, path);
  setNarrow(track.tagdata.title, "New title");
  // Both saves run, so both in-place paths must keep the file's identity.
  ASSERT_EQ(0, track.saveV2({.version = 3}));
  std::snprintf(track.v1data.title, 31, "%s", "New V1");
  ASSERT_EQ(0, track.saveV1({}));

  struct stat after {};
  ASSERT_EQ(0, stat(path.c_str(), &after));
  // Same inode and still two links: the bytes went into the existing file, which the hard link
  // sees too.
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(2u, after.st_nlink);
  // Compares permission, setuid, setgid and sticky bits, without the file type bits.
  EXPECT_EQ(07777 & before.st_mode, 07777 & after.st_mode);
  EXPECT_EQ(readBytes(path), readBytes(link));
  EXPECT_NE(mp3(), readBytes(link));
  if (owned) {
    EXPECT_EQ(1234u, after.st_uid);
    EXPECT_EQ(4321u, after.st_gid);
  }
  if (attributes) {
    char value[8] = {};
    EXPECT_EQ(4, getxattr(path.c_str(), "user.tagwright", value, sizeof value));
    EXPECT_EQ("kept", std::string(value));
  }
}

// The old and the new file of one in-place save, and the save itself.
struct SaveUnderTest {
  const char* name;
  std::string original;
  std::function<void(ID3Tag&)> edit;
  std::function<int(ID3Tag&)> save;
};

class SaveInPlaceCrash : public SaveInPlace {
 protected:
  std::vector<SaveUnderTest> saves() {
    // The ID3v2 tag of an MP3, the ID3v1 block of an MP3, and the tag chunk of an AIFF, each with
    // an edit that WritesTheBytesTheRewriteWrites shows is saved in place.
    return {
        {"ID3v2 of an MP3", mp3(), [](ID3Tag& t) { setNarrow(t.tagdata.title, "New title"); },
         [](ID3Tag& t) { return t.saveV2({.version = 3}); }},
        {"ID3v1 block", mp3(), [](ID3Tag& t) { std::snprintf(t.v1data.title, 31, "%s", "New V1"); },
         [](ID3Tag& t) { return t.saveV1({}); }},
        {"AIFF tag chunk", aiff(), [](ID3Tag& t) { setNarrow(t.tagdata.title, "New title"); },
         [](ID3Tag& t) { return t.saveV2({.version = 3}); }},
    };
  }

  // Runs `save` on a fresh copy of the old file with `fileSystem` in use
  // on this thread, then the recovery with the real calls; the file must be
  // exactly the old or the new one.
  void expectOldOrNew(const SaveUnderTest& s, const std::string& expected, FileSystem& fileSystem,
                      const std::string& step) {
    // Each run starts again from a fresh copy of the old file.
    const std::string path = folder_ / named("track", s.original);
    writeBytes(path, s.original);
    ID3Tag track;
    testing::openTrack(track, path);
    s.edit(track);
    {
      // Only the save runs on fileSystem; the scope ends before recovery.
      ThreadFileSystem scoped(fileSystem);
      // The result is ignored: the save may fail, but it must not leave a mix.
      s.save(track);
    }
    // Recovery runs with the real calls and must finish or undo any interrupted write.
    recoverInterruptedWrites();
    const std::string now = readBytes(path);
    EXPECT_TRUE(now == s.original || now == expected)
        << s.name << ", " << step << ": " << sameBytes(expected, now).message();
    // After recovery, no record may still be pending.
    for (const JournalRecord& record : journalHistory(path)) {
      EXPECT_NE(JournalState::kPending, record.state) << s.name << ", " << step;
    }
  }
};

TEST_F(SaveInPlaceCrash, EveryFailingCallLeavesTheOldOrTheNewFile) {
  for (const SaveUnderTest& s : saves()) {
    // Reference bytes of an undisturbed save.
    const std::string expected = savedBytes("expected", s.original, s.edit, s.save);
    FaultFileSystem faults;
    std::vector<int> counts(kFsCallKinds);
    // The clean run, with nothing armed, gives the per-kind call counts that bound nth below.
    expectOldOrNew(s, expected, faults, "clean");
    for (int kind = 0; kind < kFsCallKinds; ++kind) counts[kind] = faults.calls(FsCall(kind));
    // A clean save must call fsync more than once before this sweep means anything.
    ASSERT_GT(counts[static_cast<int>(FsCall::kFsync)], 1) << s.name << ": journal and track";
    for (int kind = 0; kind < kFsCallKinds; ++kind) {
      const FsCall call = FsCall(kind);
      // Only writes can transfer part of their data, so only they get a partial case.
      const bool transfer = call == FsCall::kPwrite || call == FsCall::kWrite;
      for (int nth = 1; nth <= counts[kind]; ++nth) {
        for (bool partial : {false, true}) {
          if (partial && !transfer) continue;
          // Arms a single failure per run, at the nth call of this kind.
          faults.arm({call, nth, EIO, partial});
          expectOldOrNew(s, expected, faults,
                         std::string(fsCallName(call)) + " #" + std::to_string(nth) +
                             (partial ? " (half)" : ""));
        }
      }
    }
  }
}

TEST_F(SaveInPlaceCrash, StoppingAfterEveryCallLeavesTheOldOrTheNewFile) {
  for (const SaveUnderTest& s : saves()) {
    const std::string expected = savedBytes("expected", s.original, s.edit, s.save);
    // A limit of 2^30 never trips, so this run only counts the calls of a full save.
    CrashingFileSystem counting(1 << 30);
    expectOldOrNew(s, expected, counting, "clean");
    bool sawPending = false;
    // Limit 0 stops before the first call; the last limit lets every call through.
    for (int limit = 0; limit <= counting.calls(); ++limit) {
      CrashingFileSystem crash(limit);
      const std::string path = folder_ / named("track", s.original);
      writeBytes(path, s.original);
      ID3Tag track;
      testing::openTrack(track, path);
      s.edit(track);
      {
        ThreadFileSystem scoped(crash);
        s.save(track);
      }
      // The history is read before recovery, while a stopped save may still show a pending record.
      for (const JournalRecord& record : journalHistory(path)) {
        sawPending = sawPending || record.state == JournalState::kPending;
      }
      recoverInterruptedWrites();
      const std::string now = readBytes(path);
      EXPECT_TRUE(now == s.original || now == expected)
          << s.name << ", stopped after call " << limit;
    }
    // Without a pending record somewhere, no stop would have exercised the recovery of an
    // unfinished write.
    EXPECT_TRUE(sawPending) << s.name << ": some stop must fall between record and mark";
  }
}

TEST_F(SaveInPlaceCrash, InterruptedSaveOfAFileChangedSinceIsLeftAloneAndReported) {
  // The ID3v2 save of an MP3.
  const SaveUnderTest s = saves()[0];
  const std::string path = folder_ / named("track", s.original);
  CrashingFileSystem counting(1 << 30);
  const std::string expected = savedBytes("expected", s.original, s.edit, s.save);
  // Find the stop that leaves a record unfinished with the new bytes half
  // written or not at all.
  for (int limit = 0;; ++limit) {
    writeBytes(path, s.original);
    ID3Tag track;
    testing::openTrack(track, path);
    s.edit(track);
    CrashingFileSystem crash(limit);
    {
      ThreadFileSystem scoped(crash);
      s.save(track);
    }
    const std::vector<JournalRecord> history = journalHistory(path);
    // Found: the last record is still pending and recovery has not yet run.
    if (!history.empty() && history.back().state == JournalState::kPending) break;
    // A run that did not crash completed the save, so reaching one means no earlier stop left a
    // pending record.
    ASSERT_TRUE(crash.crashed()) << "no stop left a record unfinished";
    // Clears this attempt's journal before trying the next limit.
    recoverInterruptedWrites();
  }
  // Another program edits the tag meanwhile.
  std::string edited = readBytes(path);
  // Bytes 20 to 24 are overwritten with OTHER before recovery runs.
  edited.replace(20, 5, "OTHER");
  writeBytes(path, edited);
  testing::LogCapture log;
  // Recovery must report the track exactly once and leave its bytes as edited.
  const std::vector<RecoveryNote> notes = recoverInterruptedWrites();
  ASSERT_EQ(1u, notes.size());
  EXPECT_EQ(path, notes[0].path);
  EXPECT_NE(std::string::npos, notes[0].message.find("was not undone")) << notes[0].message;
  EXPECT_EQ(edited, readBytes(path));
  // The record is marked abandoned rather than left pending.
  EXPECT_EQ(JournalState::kAbandoned, journalHistory(path).back().state);
  // A second recovery finds nothing more to report.
  EXPECT_TRUE(recoverInterruptedWrites().empty()) << "reported once";
}

// The saves within a batch, which leaves the tracks to be made durable at
// its end, and the first track saved twice (its first save is made durable
// before the second is recorded) and then its ID3v1 block (whose record may
// wait beside the second one's). Whatever call fails, and wherever the
// process stops, every track is afterwards one of the files a save of the
// batch left, or the old one.
class SaveInPlaceBatchCrash : public SaveInPlaceCrash {
 protected:
  void SetUp() override {
    SaveInPlaceCrash::SetUp();
    // all_[0] is the MP3 ID3v2 save, which the batch repeats and then follows with an ID3v1 save.
    all_ = saves();
    for (std::size_t i = 0; i < all_.size(); ++i) {
      paths_.push_back(folder_ / named("batch" + std::to_string(i), all_[i].original));
      // Each track may end as its old bytes or as its single save left it.
      allowed_.push_back(
          {all_[i].original, savedBytes("expected", all_[i].original, all_[i].edit, all_[i].save)});
    }
    // Track 0 after its second ID3v2 save.
    allowed_[0].push_back(savedBytes(
        "expected", all_[0].original,
        [&](ID3Tag& t) {
          all_[0].edit(t);
          all_[0].save(t);
          secondEdit(t);
        },
        all_[0].save));
    // Track 0 after both ID3v2 saves and the ID3v1 save.
    allowed_[0].push_back(savedBytes(
        "expected", all_[0].original,
        [&](ID3Tag& t) {
          all_[0].edit(t);
          all_[0].save(t);
          secondEdit(t);
          all_[0].save(t);
          v1Edit(t);
        },
        [](ID3Tag& t) { return t.saveV1({}); }));
    // A save that fails does not stop the later ones, so the ID3v2 tag of
    // any of its versions may stand beside either ID3v1 block.
    const std::string withV1 = allowed_[0].back();
    // withV1 is taken out here and comes back through the combinations below, as the last one
    // built.
    allowed_[0].pop_back();
    const std::vector<std::string> v2Versions = allowed_[0];
    for (const std::string& v2 : v2Versions) {
      // Keeps the ID3v2 part of v2 and takes the ID3v1 block from the last kV1BlockSize bytes of
      // withV1. For the second ID3v2 version this rebuilds withV1 itself, so allowed_[0].back() is
      // the fully saved track.
      allowed_[0].push_back(v2.substr(0, v2.size() - kV1BlockSize) +
                            withV1.substr(withV1.size() - kV1BlockSize));
    }
  }
  // A title of the same length as the first edit's title.
  static void secondEdit(ID3Tag& t) { setNarrow(t.tagdata.title, "Next one!"); }
  static void v1Edit(ID3Tag& t) { std::snprintf(t.v1data.title, 31, "%s", "Batch V1"); }

  // Runs the batch with `fileSystem` in use on this thread (the recovery
  // and the checks with the real calls).
  void runBatch(FileSystem& fileSystem, const std::string& step) {
    // One ID3Tag per track, kept open across the saves, so track 0 is saved three times from the
    // same object.
    std::vector<ID3Tag> tracks(all_.size());
    for (std::size_t i = 0; i < all_.size(); ++i) {
      writeBytes(paths_[i], all_[i].original);
      testing::openTrack(tracks[i], paths_[i]);
      all_[i].edit(tracks[i]);
    }
    {
      // The batch outlives scoped, so anything its destructor does runs with the real calls.
      InPlaceSyncBatch batch;
      ThreadFileSystem scoped(fileSystem);
      // The saves of later tracks run even if an earlier one failed.
      for (std::size_t i = 0; i < all_.size(); ++i) all_[i].save(tracks[i]);
      secondEdit(tracks[0]);
      all_[0].save(tracks[0]);
      v1Edit(tracks[0]);
      tracks[0].saveV1({});
      // The tracks are made durable here, at the end of the batch, still on fileSystem.
      batch.finish();
    }
    // Recovery and the checks run with the real calls.
    recoverInterruptedWrites();
    for (std::size_t i = 0; i < all_.size(); ++i) {
      const std::string now = readBytes(paths_[i]);
      EXPECT_NE(std::find(allowed_[i].begin(), allowed_[i].end(), now), allowed_[i].end())
          << all_[i].name << ", " << step;
      // Nobody else touched the tracks: the recovery must always know what
      // to do with a record.
      for (const JournalRecord& record : journalHistory(paths_[i])) {
        EXPECT_NE(JournalState::kPending, record.state) << all_[i].name << ", " << step;
        EXPECT_NE(JournalState::kAbandoned, record.state) << all_[i].name << ", " << step;
      }
    }
  }

  std::vector<SaveUnderTest> all_;
  std::vector<std::string> paths_;
  // allowed_[i] holds every byte sequence track i may have after a run.
  std::vector<std::vector<std::string>> allowed_;
};

TEST_F(SaveInPlaceBatchCrash, EveryFailingCallLeavesEachTrackOldOrNew) {
  FaultFileSystem faults;
  runBatch(faults, "clean");
  for (std::size_t i = 0; i < all_.size(); ++i) {
    // A clean run must leave each track as its last allowed version.
    EXPECT_EQ(allowed_[i].back(), readBytes(paths_[i])) << all_[i].name << ": all saved";
  }
  std::vector<int> counts(kFsCallKinds);
  // The per-kind counts from the clean run bound the failures tried below.
  for (int kind = 0; kind < kFsCallKinds; ++kind) counts[kind] = faults.calls(FsCall(kind));
  for (int kind = 0; kind < kFsCallKinds; ++kind) {
    const FsCall call = FsCall(kind);
    const bool transfer = call == FsCall::kPwrite || call == FsCall::kWrite;
    for (int nth = 1; nth <= counts[kind]; ++nth) {
      for (bool partial : {false, true}) {
        if (partial && !transfer) continue;
        faults.arm({call, nth, EIO, partial});
        runBatch(faults, std::string(fsCallName(call)) + " #" + std::to_string(nth) +
                             (partial ? " (half)" : ""));
      }
    }
  }
}

TEST_F(SaveInPlaceBatchCrash, StoppingAfterEveryCallLeavesEachTrackOldOrNew) {
  CrashingFileSystem counting(1 << 30);
  runBatch(counting, "clean");
  // Every stop, from before the first call to after the last.
  for (int limit = 0; limit <= counting.calls(); ++limit) {
    CrashingFileSystem crash(limit);
    runBatch(crash, "stopped after call " + std::to_string(limit));
  }
}

// Several tracks saved in place over and over by a child process that is
// killed at a random moment; after the recovery every track is old or new.
TEST_F(SaveInPlaceCrash, KilledWhileSavingManyTracksLeavesEachOldOrNew) {
  const std::vector<SaveUnderTest> all = saves();
  std::vector<std::string> paths;
  // versions[v][i] is track i saved with the titles Even (v 0) or Odd! (v 1).
  std::vector<std::string> versions[2];
  for (std::size_t i = 0; i < all.size(); ++i) {
    paths.push_back(folder_ / named("track" + std::to_string(i), all[i].original));
    for (int v = 0; v < 2; ++v) {
      // Track 1 gets only its ID3v1 block saved; the others get only their ID3v2 tag.
      versions[v].push_back(savedBytes(
          "expected", all[i].original,
          [&](ID3Tag& t) {
            setNarrow(t.tagdata.title, v == 0 ? "Even" : "Odd!");
            std::snprintf(t.v1data.title, 31, "%s", v == 0 ? "Even" : "Odd!");
          },
          [&](ID3Tag& t) { return i == 1 ? t.saveV1({}) : t.saveV2({.version = 3}); }));
    }
    // Every track starts as its Even version.
    writeBytes(paths[i], versions[0][i]);
  }
  // A fixed seed, so each run of the test kills the child after the same sequence of delays.
  std::mt19937 random(20261213);
  // Each track made durable by its own save, or all of them at the end of
  // a batch of saves.
  for (bool batched : {false, true})
    for (int round = 0; round < 40; ++round) {
      // The child loops forever and is stopped only by SIGKILL.
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        for (int n = 0;; ++n) {
          std::optional<InPlaceSyncBatch> batch;
          // In batched mode each round gets a new batch, finished after all tracks; the optional
          // is destroyed at the end of each iteration.
          if (batched) batch.emplace();
          for (std::size_t i = 0; i < paths.size(); ++i) {
            ID3Tag track;
            // A fresh ID3Tag is opened from disk each time, so it reads whatever the previous
            // round left.
            track.open(paths[i].c_str(), 2, nullptr, true);
            // Parity alternates each round and differs between neighbouring tracks, so every round
            // changes every track.
            const bool even = (n + i) % 2 == 0;
            setNarrow(track.tagdata.title, even ? "Even" : "Odd!");
            std::snprintf(track.v1data.title, 31, "%s", even ? "Even" : "Odd!");
            if (i == 1) {
              track.saveV1({});
            } else {
              track.saveV2({.version = 3});
            }
          }
          if (batch) batch->finish();
        }
      }
      // Waits 500 µs plus 0 to 29999 µs before the kill.
      usleep(500 + random() % 30000);
      kill(child, SIGKILL);
      int status = 0;
      // Reaps the child before recovery touches the tracks.
      waitpid(child, &status, 0);
      recoverInterruptedWrites();
      for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string now = readBytes(paths[i]);
        // Only the two whole versions are allowed, wherever the kill landed.
        EXPECT_TRUE(now == versions[0][i] || now == versions[1][i])
            << (batched ? "batched, " : "") << "round " << round << ", " << all[i].name;
      }
    }
}

}  // namespace
}  // namespace tagwr
