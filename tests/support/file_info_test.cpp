/*
 * Tests the file queries and permission helpers: size and kind checks, writeCheck's logging,
 * makeWritable, saving and restoring mode and times, and copying file dates from one file to
 * another. Failures are produced either with real missing paths or by failing the open call
 * through FaultFileSystem, and the log output is read back with LogCapture. The tests that change
 * the umask or set the immutable attribute undo the change before they end.
 */
#include "support/file_info.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/file_dates.h"
#include "tests/testing/fault_file_system.h"
#include "tests/testing/log_capture.h"
#include "tests/testing/read_only_path.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using testing::LogCapture;
using testing::modeOf;
using testing::ScratchFolder;
using testing::setImmutable;
using testing::writeBytes;

// Sets the process umask for one scope and puts the previous mask back on destruction, because
// umask returns the old value and other tests depend on it.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : saved_(umask(mask)) {}
  ~ScopedUmask() { umask(saved_); }

 private:
  mode_t saved_;
};

TEST(FileInfo, SizeKindAndOpening) {
  ScratchFolder dir;
  writeBytes(dir / "f", "12345");
  EXPECT_EQ(fileSize(dir / "f"), 5u);
  // A missing file reports size 0, the same value an empty file gives.
  EXPECT_EQ(fileSize(dir / "none"), 0u);
  EXPECT_FALSE(isDirectory(dir / "f"));
  EXPECT_TRUE(isDirectory(dir.path()));
  EXPECT_TRUE(canBeOpened(dir / "f"));
  EXPECT_FALSE(canBeOpened(dir / "none"));
  EXPECT_TRUE(pathExists(dir / "f"));
  EXPECT_FALSE(pathExists(dir / "none"));
}

TEST(WriteCheck, LogsEveryFailureButNotPermitted) {
  ScratchFolder dir;
  writeBytes(dir / "f", "x");
  LogCapture log;
  EXPECT_TRUE(writeCheck(dir / "f"));
  EXPECT_FALSE(writeCheck(dir / "none"));
  // The logged text is the strerror message followed by the errno in parentheses.
  EXPECT_TRUE(log.has("Open file write check error: No such file or directory (2)")) << log.all();

  FaultFileSystem faults;
  ScopedFileSystem scope(faults);
  log.clear();
  faults.arm({FsCall::kOpen, 1, EACCES});
  EXPECT_FALSE(writeCheck(dir / "f"));
  EXPECT_TRUE(log.has("Open file write check error: Permission denied (13)")) << log.all();
  log.clear();
  // EPERM is refused like any other error but logged nothing, so the test below requires an empty
  // log.
  faults.arm({FsCall::kOpen, 1, EPERM});
  EXPECT_FALSE(writeCheck(dir / "f"));
  EXPECT_TRUE(log.lines().empty()) << log.all();
}

TEST(MakeWritable, AddsTheWriteBitsOfChmodPlusW) {
  ScratchFolder dir;
  ScopedUmask mask(022);
  // Characters a shell would act on reach the calls unaltered.
  std::string path = dir / "it's a $(track) `x`\n.mp3";
  writeBytes(path, "x");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  // With umask 022, chmod +w adds 0222 & ~022 = 0200, so 0444 becomes 0644.
  EXPECT_TRUE(makeWritable(path));
  EXPECT_EQ(modeOf(path), 0644u);

  ASSERT_EQ(chmod(path.c_str(), 0400), 0);
  ScopedUmask open(0);
  // With umask 0, all three write bits are added: 0400 | 0222 = 0622.
  EXPECT_TRUE(makeWritable(path));
  EXPECT_EQ(modeOf(path), 0622u);
}

TEST(MakeWritable, ClearsTheImmutableAttribute) {
  ScratchFolder dir;
  writeBytes(dir / "f", "x");
  // Setting the attribute can be refused where the test lacks the privilege, and the test is then
  // skipped.
  if (!setImmutable(dir / "f", true)) {
    GTEST_SKIP() << "immutable attribute not available here";
  }
  LogCapture log;
  // An immutable file refuses writing with EPERM, which the write check
  // takes silently.
  EXPECT_FALSE(writeCheck(dir / "f"));
  EXPECT_TRUE(log.lines().empty()) << log.all();
  bool writable = makeWritable(dir / "f");
  // The attribute is cleared again before the result is checked, so the scratch folder can always
  // be removed even when makeWritable failed.
  setImmutable(dir / "f", false);
  EXPECT_TRUE(writable);
}

TEST(FileAttributes, ModeAndTimesComeBack) {
  ScratchFolder dir;
  writeBytes(dir / "f", "x");
  ASSERT_EQ(chmod((dir / "f").c_str(), 0640), 0);
  // utimensat takes access time first and modification time second, each with nanoseconds.
  const timespec times[2] = {{1000000000, 123456789}, {1200000000, 987654321}};
  ASSERT_EQ(utimensat(AT_FDCWD, (dir / "f").c_str(), times, 0), 0);
  FileAttributes saved;
  ASSERT_TRUE(saveFileAttributes(dir / "f", &saved));

  writeBytes(dir / "f", "changed");
  ASSERT_EQ(chmod((dir / "f").c_str(), 0600), 0);
  // With false only the mode comes back; writing "changed" moved the modification time, and the
  // check below shows it stays moved.
  ASSERT_TRUE(restoreFileAttributes(dir / "f", saved, false));
  EXPECT_EQ(modeOf(dir / "f"), 0640u);
  FileAttributes now;
  ASSERT_TRUE(saveFileAttributes(dir / "f", &now));
  EXPECT_NE(now.modified.tv_sec, 1200000000);

  // With true the saved access and modification times are restored to the nanosecond.
  ASSERT_TRUE(restoreFileAttributes(dir / "f", saved, true));
  ASSERT_TRUE(saveFileAttributes(dir / "f", &now));
  EXPECT_EQ(now.accessed.tv_sec, 1000000000);
  EXPECT_EQ(now.accessed.tv_nsec, 123456789);
  EXPECT_EQ(now.modified.tv_sec, 1200000000);
  EXPECT_EQ(now.modified.tv_nsec, 987654321);

  EXPECT_FALSE(saveFileAttributes(dir / "none", &now));
}

TEST(FileDates, CapturedDatesAreAppliedWithNanoseconds) {
  ScratchFolder dir;
  writeBytes(dir / "f", "x");
  const timespec times[2] = {{1100000000, 5}, {1300000000, 999999999}};
  ASSERT_EQ(utimensat(AT_FDCWD, (dir / "f").c_str(), times, 0), 0);
  // The dates of f are read once here and later applied to a different file, g.
  FileDates dates = captureFileDates(dir / "f");
  ASSERT_TRUE(dates.captured());
  writeBytes(dir / "g", "y");
  EXPECT_EQ(applyFileDates(dates, dir / "g"), 0);
  struct stat status {};
  ASSERT_EQ(stat((dir / "g").c_str(), &status), 0);
  EXPECT_EQ(status.st_atim.tv_sec, 1100000000);
  EXPECT_EQ(status.st_atim.tv_nsec, 5);
  EXPECT_EQ(status.st_mtim.tv_sec, 1300000000);
  EXPECT_EQ(status.st_mtim.tv_nsec, 999999999);
}

TEST(FileDates, FailuresAreReported) {
  ScratchFolder dir;
  writeBytes(dir / "f", "x");
  LogCapture log;
  FileDates missing = captureFileDates(dir / "none");
  EXPECT_FALSE(missing.captured());
  // Applying dates that were never captured returns ENOENT, the error from the failed capture, and
  // nothing is logged for it.
  EXPECT_EQ(applyFileDates(missing, dir / "f"), ENOENT);
  EXPECT_TRUE(log.lines().empty()) << log.all();

  FileDates dates = captureFileDates(dir / "f");
  // A capture that worked but a target that is missing returns ENOENT and logs a message with the
  // target path and errno 2.
  EXPECT_EQ(applyFileDates(dates, dir / "gone"), ENOENT);
  EXPECT_TRUE(
      log.has("Failed to copy the file dates to the updated file '" + (dir / "gone") + "' (2)"))
      << log.all();
}

}  // namespace
}  // namespace tagwr
