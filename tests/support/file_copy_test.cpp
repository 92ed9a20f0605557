/*
 * Tests copyStream, copyFile and moveFile against real files in a scratch folder. The
 * CopyStreamTest fixture writes a 200000-byte pattern, opens it for reading and opens a truncated
 * destination for writing, and each test seeks both files before copying. Faults are injected by
 * installing a FaultFileSystem through ScopedFileSystem, which fails a chosen call kind on its nth
 * use with a given errno, whole or partial. Arming copy_file_range with EXDEV pushes copyStream
 * onto its read/write loop, so both copy paths can be checked for the same bytes and errors.
 */
#include "support/file_copy.h"

#include <gtest/gtest.h>

#include "support/file.h"
#include "tests/testing/fault_file_system.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using testing::exists;
using testing::readBytes;
using testing::ScratchFolder;
using testing::writeBytes;

// Builds a byte pattern that does not simply repeat every 256 bytes, because the i / 251 term
// shifts it by one every 251 bytes, so a slice taken from a wrong offset will not match; for
// example, i = 251 gives (1757 + 1) & 0xFF = 222.
std::string pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

class CopyStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // That is three full 65536-byte blocks plus a 3392-byte tail.
    source_ = pattern(200000);  // several 64 KiB blocks and a partial one
    writeBytes(dir_ / "src", source_);
    ASSERT_TRUE(from_.open(dir_ / "src", O_RDONLY));
    ASSERT_TRUE(to_.open(dir_ / "dst", O_WRONLY | O_CREAT | O_TRUNC));
  }
  ScratchFolder dir_;
  std::string source_;
  File from_;
  File to_;
};

TEST_F(CopyStreamTest, CopiesFromTheCurrentPositions) {
  ASSERT_EQ(from_.seek(1000), 1000);
  ASSERT_TRUE(to_.writeAll("HEAD", 4));
  // Starts at a nonzero value so the check below proves copyStream stores 0 on success rather than
  // leaving the value untouched.
  int error = -5;
  EXPECT_EQ(copyStream(from_, to_, 150000, &error), 150000u);
  EXPECT_EQ(error, 0);
  // Both files advance by exactly the count: the source from 1000 to 151000, and the destination
  // from 4 (after "HEAD") to 150004.
  EXPECT_EQ(from_.tell(), 151000);
  EXPECT_EQ(to_.tell(), 150004);
  EXPECT_TRUE(readBytes(dir_ / "dst") == "HEAD" + source_.substr(1000, 150000));
}

TEST_F(CopyStreamTest, CountZeroCopiesToTheEnd) {
  ASSERT_EQ(from_.seek(7), 7);
  // A count of 0 copies to the end of the source, here 200000 - 7 = 199993 bytes.
  EXPECT_EQ(copyStream(from_, to_, 0), source_.size() - 7);
  EXPECT_TRUE(readBytes(dir_ / "dst") == source_.substr(7));
}

TEST_F(CopyStreamTest, ShortSourceStopsWithoutError) {
  int error = -5;
  // Asking for 300000 bytes from a 200000-byte source returns the 200000 that exist, and reaching
  // the end is not an error.
  EXPECT_EQ(copyStream(from_, to_, 300000, &error), source_.size());
  EXPECT_EQ(error, 0);
}

// Both ways of copying must give the same bytes and stop at the same faults.
TEST_F(CopyStreamTest, ReadWriteLoopServesWhenTheKernelCannot) {
  FaultFileSystem faults;
  ScopedFileSystem scope(faults);
  // copy_file_range refuses with EXDEV on its first call, so the data has to pass through read and
  // write, and writing it takes more than one write call.
  faults.arm({FsCall::kCopyFileRange, 1, EXDEV, false, true});
  EXPECT_EQ(copyStream(from_, to_, 0), source_.size());
  EXPECT_TRUE(readBytes(dir_ / "dst") == source_);
  EXPECT_GT(faults.calls(FsCall::kWrite), 1);
}

TEST_F(CopyStreamTest, FailuresStopTheCopyAndReportTheError) {
  struct Case {
    FaultFileSystem::Fault fault;
    bool kernelCopy;  // false: copy_file_range is unsupported, the loop copies
  };
  // Kernel-path faults fail copy_file_range directly, and loop-path faults fail the second read,
  // the second write or a partial first write.
  const Case cases[] = {
      {{FsCall::kCopyFileRange, 1, EIO}, true},   {{FsCall::kCopyFileRange, 1, ENOSPC, true}, true},
      {{FsCall::kRead, 2, EIO}, false},           {{FsCall::kWrite, 2, ENOSPC}, false},
      {{FsCall::kWrite, 1, ENOSPC, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(fsCallName(c.fault.kind)) + (c.fault.partial ? " partial" : ""));
    // The cases share the fixture's open files, so both positions and the destination length are
    // reset before each case.
    ASSERT_EQ(from_.seek(0), 0);
    ASSERT_EQ(to_.seek(0), 0);
    ASSERT_TRUE(to_.truncate(0));
    FaultFileSystem faults;
    ScopedFileSystem scope(faults);
    faults.arm(c.fault);
    // add keeps the fault armed on the line above and adds the EXDEV refusal that forces the loop.
    if (!c.kernelCopy) faults.add({FsCall::kCopyFileRange, 1, EXDEV, false, true});
    int error = 0;
    std::uint64_t copied = copyStream(from_, to_, source_.size(), &error);
    EXPECT_EQ(error, c.fault.error);
    // Every fault arrives before the whole source is copied, so the reported count must fall short
    // of the source size.
    EXPECT_LT(copied, source_.size());
    // What was reported as copied is what the destination holds.
    EXPECT_TRUE(readBytes(dir_ / "dst") == source_.substr(0, copied));
  }
}

TEST(CopyFile, EmptySourceGivesEmptyDestination) {
  ScratchFolder dir;
  writeBytes(dir / "empty", "");
  writeBytes(dir / "dst", "old content");
  // An empty source still truncates an existing destination, leaving a file of zero bytes rather
  // than no file.
  EXPECT_EQ(copyFile(dir / "empty", dir / "dst"), kCopyDone);
  EXPECT_TRUE(exists(dir / "dst"));
  EXPECT_EQ(readBytes(dir / "dst"), "");
}

TEST(CopyFile, ResultCodes) {
  ScratchFolder dir;
  writeBytes(dir / "src", pattern(70000));
  EXPECT_EQ(copyFile(dir / "src", dir / "dst"), kCopyDone);
  EXPECT_TRUE(readBytes(dir / "dst") == pattern(70000));
  // Either path being empty gives kCopyMissingPath before any file is touched, while file system
  // failures come back as their errno.
  EXPECT_EQ(copyFile("", dir / "dst"), kCopyMissingPath);
  EXPECT_EQ(copyFile(dir / "src", ""), kCopyMissingPath);
  EXPECT_EQ(copyFile(dir / "nothing", dir / "dst2"), ENOENT);
  // A missing source must not leave a created destination behind.
  EXPECT_FALSE(exists(dir / "dst2"));
  // A destination whose parent folder does not exist fails with ENOENT as well.
  EXPECT_EQ(copyFile(dir / "src", dir / "no/dst"), ENOENT);
}

TEST(MoveFile, RenamesOrCopiesAndDeletes) {
  ScratchFolder dir;
  writeBytes(dir / "a", "alpha");
  EXPECT_EQ(moveFile(dir / "a", dir / "b"), kCopyDone);
  EXPECT_FALSE(exists(dir / "a"));
  EXPECT_EQ(readBytes(dir / "b"), "alpha");

  // A refused rename (as across file systems) falls back to copy and delete.
  FaultFileSystem faults;
  // The fault file system stays installed until the end of the test, so the later arm calls go
  // through the same scope.
  ScopedFileSystem scope(faults);
  faults.arm({FsCall::kRename, 1, EXDEV});
  EXPECT_EQ(moveFile(dir / "b", dir / "c"), kCopyDone);
  EXPECT_FALSE(exists(dir / "b"));
  EXPECT_EQ(readBytes(dir / "c"), "alpha");

  // A failed copy keeps the source and reports the copy's error.
  faults.arm({FsCall::kRename, 1, EXDEV});
  // The copy fails because the "missing" folder does not exist, and its ENOENT is returned in
  // place of the refused rename's EXDEV.
  EXPECT_EQ(moveFile(dir / "c", dir / "missing/d"), ENOENT);
  EXPECT_EQ(readBytes(dir / "c"), "alpha");
}

}  // namespace
}  // namespace tagwr
