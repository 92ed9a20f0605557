/*
 * Tests replaceOriginal and the full rewrite of a track as the tag writers perform it: writing a
 * new head into a temporary file beside the original, copying the rest of the original after its
 * old 10-byte head, replacing the original with the temporary file, optionally keeping a trash
 * copy, and restoring the original's dates. The trash is placed under a data home set by
 * ScopedDataHome, using files and info folders. The fault test first counts every call made by a
 * clean run, then fails each of those calls in turn, whole or partial, with the kernel copy and
 * with the read/write loop. After every fault the track must hold either its complete old bytes or
 * its complete new bytes, with its mode kept, no temporary file left beside it and a trash that
 * stays consistent.
 */
#include "support/file_replace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "support/file_copy.h"
#include "support/file_dates.h"
#include "support/temp_file.h"
#include "tests/testing/data_home.h"
#include "tests/testing/fault_file_system.h"
#include "tests/testing/log_capture.h"
#include "tests/testing/read_only_path.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using testing::listFolder;
using testing::LogCapture;
using testing::modeOf;
using testing::readBytes;
using testing::ScopedDataHome;
using testing::ScratchFolder;
using testing::writeBytes;

using testing::ReadOnlyPath;

TEST(ReplaceOriginal, NewContentTakesTheOriginalsPermissions) {
  ScratchFolder dir;
  writeBytes(dir / "a.mp3", "OLD");
  ASSERT_EQ(chmod((dir / "a.mp3").c_str(), 0640), 0);
  writeBytes(dir / "a.mp3.t0", "NEW");
  ASSERT_EQ(chmod((dir / "a.mp3.t0").c_str(), 0600), 0);
  EXPECT_TRUE(replaceOriginal(dir / "a.mp3.t0", dir / "a.mp3", false));
  EXPECT_EQ(readBytes(dir / "a.mp3"), "NEW");
  EXPECT_EQ(modeOf(dir / "a.mp3"), 0640u);
  // The temporary file is renamed over the original, so no other name is left in the folder.
  EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"a.mp3"});
}

TEST(ReplaceOriginal, TrashKeepsACopyOfTheOriginal) {
  ScratchFolder dir;
  ScopedDataHome home(dir / "data");
  ASSERT_EQ(mkdir((dir / "music").c_str(), 0700), 0);
  writeBytes(dir / "music/a.mp3", "OLD");
  writeBytes(dir / "music/a.mp3.t0", "NEW");
  EXPECT_TRUE(replaceOriginal(dir / "music/a.mp3.t0", dir / "music/a.mp3", true));
  EXPECT_EQ(readBytes(dir / "music/a.mp3"), "NEW");
  // The trash copy is stored under the original's file name, with a matching .trashinfo entry in
  // the info folder.
  EXPECT_EQ(readBytes(dir / "data/Trash/files/a.mp3"), "OLD");
  EXPECT_TRUE(testing::exists(dir / "data/Trash/info/a.mp3.trashinfo"));
}

TEST(ReplaceOriginal, TrashFailureIsLoggedAndTheReplacementGoesOn) {
  ScratchFolder dir;
  writeBytes(dir / "blocked", "");
  // The data home is a regular file, so creating the trash beneath it fails with ENOTDIR.
  ScopedDataHome home(dir / "blocked");
  writeBytes(dir / "a.mp3", "OLD");
  writeBytes(dir / "a.mp3.t0", "NEW");
  LogCapture log;
  EXPECT_TRUE(replaceOriginal(dir / "a.mp3.t0", dir / "a.mp3", true));
  EXPECT_EQ(readBytes(dir / "a.mp3"), "NEW");
  EXPECT_TRUE(log.has("Error moving the original to the trash (20)")) << log.all();  // ENOTDIR
}

TEST(ReplaceOriginal, FailedRenameLeavesTheOriginalAlone) {
  ScratchFolder dir;
  writeBytes(dir / "a.mp3", "OLD");
  writeBytes(dir / "a.mp3.t0", "NEW");
  FaultFileSystem faults;
  ScopedFileSystem scope(faults);
  // The trailing true keeps the rename failing after its first hit, so the single retry fails too.
  faults.arm({FsCall::kRename, 1, EBUSY, false, true});
  LogCapture log;
  EXPECT_FALSE(replaceOriginal(dir / "a.mp3.t0", dir / "a.mp3", false));
  EXPECT_EQ(faults.calls(FsCall::kRename), 2);  // one retry
  EXPECT_EQ(readBytes(dir / "a.mp3"), "OLD");
  EXPECT_EQ(readBytes(dir / "a.mp3.t0"), "NEW");
  EXPECT_TRUE(log.has("Failed to replace the temporary file from '" + (dir / "a.mp3.t0") +
                      "' to '" + (dir / "a.mp3") + "' (16)"))
      << log.all();

  // A single refusal is overcome by the retry.
  faults.arm({FsCall::kRename, 1, EBUSY});
  EXPECT_TRUE(replaceOriginal(dir / "a.mp3.t0", dir / "a.mp3", false));
  EXPECT_EQ(readBytes(dir / "a.mp3"), "NEW");
}

// The rewrite of a track as the tag writers do it: a new head, the rest of
// the original after its old head, replacement, dates kept.
constexpr std::size_t kOldHead = 10;

// Returns whether the original was replaced; each earlier failure returns false before replace,
// and the fault test expects no temporary file left after any of them. The result of
// applyFileDates is not checked, so a date failure still counts as saved.
bool rewrite(const std::string& original, const std::string& head, bool trash) {
  FileDates dates = captureFileDates(original);
  File source;
  if (!source.open(original, O_RDONLY)) return false;
  TempFile temp = TempFile::createBeside(original);
  if (!temp.isOpen()) return false;
  if (!temp.file().writeAll(head.data(), head.size())) return false;
  // Skips the old head so only the audio after it is copied behind the new head.
  if (source.seek(kOldHead) != static_cast<std::int64_t>(kOldHead)) return false;
  int error = 0;
  // A count of 0 copies to the end; the returned count is ignored and only the error decides.
  copyStream(source, temp.file(), 0, &error);
  if (error != 0) return false;
  // The source is closed before the replace, which renames the temporary file over this same path.
  source.close();
  if (!temp.replace(original, trash)) return false;
  applyFileDates(dates, original);
  return true;
}

// 140000 bytes is more than two 64 KiB blocks, so the copy takes several transfer calls, which the
// fault test asserts.
std::string audio() {
  std::string bytes(140000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 + 7);
  return bytes;
}

class RewriteFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    track_ = dir_ / "music/track.mp3";
    ASSERT_EQ(mkdir((dir_ / "music").c_str(), 0700), 0);
    oldContent_ = std::string(kOldHead, 'o') + audio();
    newContent_ = "NEW HEAD, LONGER" + audio();
  }
  void resetTrack() {
    writeBytes(track_, oldContent_);
    ASSERT_EQ(chmod(track_.c_str(), 0640), 0);
    // The nonzero nanosecond parts let the checks tell exact restored dates apart from dates that
    // were only rounded.
    const timespec times[2] = {{1000000000, 1}, {1100000000, 2}};
    ASSERT_EQ(utimensat(AT_FDCWD, track_.c_str(), times, 0), 0);
  }

  ScratchFolder dir_;
  // home_ depends on dir_, which is constructed first because it is declared first.
  ScopedDataHome home_{dir_ / "data"};
  std::string track_;
  std::string oldContent_;
  std::string newContent_;
};

TEST_F(RewriteFaultTest, CleanRunReplacesKeepsModeDatesAndTrashCopy) {
  resetTrack();
  ASSERT_TRUE(rewrite(track_, "NEW HEAD, LONGER", true));
  EXPECT_TRUE(readBytes(track_) == newContent_);
  EXPECT_EQ(modeOf(track_), 0640u);
  struct stat status {};
  ASSERT_EQ(stat(track_.c_str(), &status), 0);
  // The modification time is the one set in resetTrack, restored to the nanosecond after the
  // replacement.
  EXPECT_EQ(status.st_mtim.tv_sec, 1100000000);
  EXPECT_EQ(status.st_mtim.tv_nsec, 2);
  EXPECT_TRUE(readBytes(dir_ / "data/Trash/files/track.mp3") == oldContent_);
}

// Whatever single call fails, the track holds either all of its old bytes or
// all of the new ones, the result says which, and no temporary file is left.
// Run once with the kernel copying the audio and once with the read/write
// loop that serves where copy_file_range cannot.
TEST_F(RewriteFaultTest, NoFailingStepLeavesTheTrackMissingOrPartial) {
  for (bool kernelCopy : {true, false}) {
    SCOPED_TRACE(kernelCopy ? "copy_file_range" : "read/write loop");
    FaultFileSystem faults;
    ScopedFileSystem scope(faults);
    // Each run installs only the fault under test, plus, in loop mode, the standing EXDEV refusal
    // of copy_file_range.
    auto arm = [&](const FaultFileSystem::Fault* fault) {
      faults.disarm();
      if (fault != nullptr) faults.add(*fault);
      if (!kernelCopy) faults.add({FsCall::kCopyFileRange, 1, EXDEV, false, true});
    };
    resetTrack();
    arm(nullptr);
    ASSERT_TRUE(rewrite(track_, "NEW HEAD, LONGER", true));
    std::array<int, kFsCallKinds> cleanCalls{};
    // The clean run's per-kind call counts bound the loop below, so every call the rewrite makes
    // gets a turn at failing.
    for (int kind = 0; kind < kFsCallKinds; ++kind) cleanCalls[kind] = faults.calls(FsCall(kind));
    EXPECT_GT(cleanCalls[static_cast<int>(kernelCopy ? FsCall::kCopyFileRange : FsCall::kWrite)],
              2);

    for (int kind = 0; kind < kFsCallKinds; ++kind) {
      FsCall call = FsCall(kind);
      // In loop mode copy_file_range is already refused by the standing fault, so it is not tried
      // separately.
      if (!kernelCopy && call == FsCall::kCopyFileRange) continue;
      for (int nth = 1; nth <= cleanCalls[kind]; ++nth) {
        for (bool partial : {false, true}) {
          bool transfers =
              call == FsCall::kRead || call == FsCall::kWrite || call == FsCall::kCopyFileRange;
          // Only calls that transfer bytes can complete partially, so the partial variant is
          // skipped for the others.
          if (partial && !transfers) continue;
          SCOPED_TRACE(std::string(fsCallName(call)) + " #" + std::to_string(nth) +
                       (partial ? " partial" : ""));
          resetTrack();
          LogCapture log;
          FaultFileSystem::Fault fault{call, nth, EIO, partial};
          arm(&fault);
          bool saved = rewrite(track_, "NEW HEAD, LONGER", true);
          // The fault is cleared so the checks below run without any armed failure.
          faults.disarm();

          std::string content = readBytes(track_);
          // The result must match the content: new bytes exactly when rewrite returned true, the
          // old bytes otherwise.
          EXPECT_TRUE(content == (saved ? newContent_ : oldContent_))
              << "saved " << saved << ", " << content.size() << " bytes";
          EXPECT_EQ(listFolder(dir_ / "music"), std::vector<std::string>{"track.mp3"});
          EXPECT_EQ(modeOf(track_), 0640u);
          // The trash holds a copy and its info together, or neither.
          std::vector<std::string> infos;
          for (const std::string& name : listFolder(dir_ / "data/Trash/files")) {
            infos.push_back(name + ".trashinfo");
          }
          // Each trash file must have its .trashinfo and no info may be left without a file; an
          // empty trash passes too.
          EXPECT_EQ(listFolder(dir_ / "data/Trash/info"), infos);
        }
      }
    }
  }
}

TEST(RewriteReadOnlyFolder, FailsCleanly) {
  ScratchFolder dir;
  ASSERT_EQ(mkdir((dir / "music").c_str(), 0700), 0);
  std::string track = dir / "music/track.mp3";
  std::string old = std::string(kOldHead, 'o') + "audio";
  writeBytes(track, old);
  ReadOnlyPath readOnly(dir / "music");
  // Where a read-only folder is not enforced, the test cannot produce the failure, so it is
  // skipped.
  if (!readOnly.effective()) {
    GTEST_SKIP() << "cannot make a folder read-only here";
  }
  // The temporary file cannot be created beside the track, so rewrite fails before touching it.
  EXPECT_FALSE(rewrite(track, "NEW", false));
  EXPECT_EQ(readBytes(track), old);
  EXPECT_EQ(listFolder(dir / "music"), std::vector<std::string>{"track.mp3"});
}

TEST(RewriteReadOnlyFolder, FolderLockedAfterTheCopyWasWritten) {
  ScratchFolder dir;
  ASSERT_EQ(mkdir((dir / "music").c_str(), 0700), 0);
  std::string track = dir / "music/track.mp3";
  writeBytes(track, "OLD");
  // The temporary file is written while the folder is still writable, so only the replace meets
  // the lock.
  TempFile temp = TempFile::createBeside(track);
  ASSERT_TRUE(temp.file().writeAll("NEW", 3));
  LogCapture log;
  {
    ReadOnlyPath readOnly(dir / "music");
    if (!readOnly.effective()) {
      GTEST_SKIP() << "cannot make a folder read-only here";
    }
    EXPECT_FALSE(temp.replace(track, false));
    EXPECT_EQ(readBytes(track), "OLD");
  }
  // The ReadOnlyPath scope has ended, so the folder is writable again before temp and dir are
  // cleaned up.
  EXPECT_NE(log.all().find("Failed to replace the temporary file from '" + temp.path()),
            std::string::npos)
      << log.all();
}

}  // namespace
}  // namespace tagwr
