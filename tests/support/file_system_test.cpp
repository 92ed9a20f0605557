#include "support/file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <thread>

#include "support/file.h"
#include "tests/testing/fault_file_system.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using testing::ScratchFolder;
using testing::writeBytes;

// A replacement installed for one thread fails that thread's calls only;
// another thread working at the same time keeps the real ones.
TEST(ThreadFileSystem, ReplacesTheCallsOfItsOwnThreadOnly) {
  ScratchFolder folder;
  writeBytes(folder / "track", "bytes");
  FaultFileSystem faults;
  faults.arm({.kind = FsCall::kOpen, .nth = 1, .error = ENOSPC, .sticky = true});

  bool otherThreadOpened = false;
  {
    ThreadFileSystem scope(faults);
    std::thread other([&] {
      File file;
      otherThreadOpened = file.open(folder / "track", O_RDONLY);
    });
    other.join();

    File file;
    EXPECT_FALSE(file.open(folder / "track", O_RDONLY));
    EXPECT_EQ(file.error(), ENOSPC);
    EXPECT_EQ(&fileSystem(), &faults);
  }
  EXPECT_TRUE(otherThreadOpened);
  EXPECT_EQ(faults.calls(FsCall::kOpen), 1);
  // Gone with its scope.
  EXPECT_EQ(&fileSystem(), &realFileSystem());
}

// The thread's own replacement wins over one installed for the process.
TEST(ThreadFileSystem, WinsOverTheProcessWideReplacement) {
  FaultFileSystem processWide;
  FaultFileSystem threadOnly;
  ScopedFileSystem outer(processWide);
  EXPECT_EQ(&fileSystem(), &processWide);
  {
    ThreadFileSystem inner(threadOnly);
    EXPECT_EQ(&fileSystem(), &threadOnly);
  }
  EXPECT_EQ(&fileSystem(), &processWide);
}

}  // namespace
}  // namespace tagwr
