/*
 * Checks TempFile: createBeside names a file after the target with ".t" and the first free number
 * from 0, and createInTmp makes one under /tmp from a stem. A file is removed when its object is
 * destroyed unless commit() was called, and failures show through isOpen() and error().
 */
#include "support/temp_file.h"

#include <gtest/gtest.h>

#include "tests/testing/fault_file_system.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using testing::exists;
using testing::readBytes;
using testing::ScratchFolder;
using testing::writeBytes;

TEST(SideTempFile, TakesTheFirstFreeNumber) {
  ScratchFolder dir;
  TempFile first = TempFile::createBeside(dir / "x.mp3");
  ASSERT_TRUE(first.isOpen());
  EXPECT_EQ(first.path(), dir / "x.mp3.t0");
  TempFile second = TempFile::createBeside(dir / "x.mp3");
  // t0 is still held by first, so the second takes t1.
  EXPECT_EQ(second.path(), dir / "x.mp3.t1");
}

TEST(SideTempFile, RemovedUnlessCommitted) {
  ScratchFolder dir;
  std::string dropped;
  std::string kept;
  {
    TempFile a = TempFile::createBeside(dir / "x.mp3");
    ASSERT_TRUE(a.file().writeAll("abc", 3));
    dropped = a.path();
    TempFile b = TempFile::createBeside(dir / "x.mp3");
    ASSERT_TRUE(b.file().writeAll("def", 3));
    kept = b.path();
    EXPECT_TRUE(b.close());
    b.commit();
    // a was never committed; after the move its file survives until the moved-to object is
    // destroyed at the end of the block.
    TempFile moved = std::move(a);  // ownership moves with the object
    EXPECT_TRUE(exists(dropped));
  }
  EXPECT_FALSE(exists(dropped));
  EXPECT_EQ(readBytes(kept), "def");
}

TEST(SideTempFile, FailsAfterOneHundredTakenNames) {
  ScratchFolder dir;
  // Names t0 to t99 are all taken, so no number is left and creation fails with EEXIST.
  for (int n = 0; n < 100; ++n) writeBytes(dir / ("x.mp3.t" + std::to_string(n)), "");
  TempFile temp = TempFile::createBeside(dir / "x.mp3");
  EXPECT_FALSE(temp.isOpen());
  EXPECT_EQ(temp.error(), EEXIST);
}

TEST(SideTempFile, ReportsTheErrorOfAnUnwritableFolder) {
  ScratchFolder dir;
  TempFile temp = TempFile::createBeside(dir / "missing/x.mp3");
  EXPECT_FALSE(temp.isOpen());
  EXPECT_EQ(temp.error(), ENOENT);
  // A failed creation leaves path() empty.
  EXPECT_TRUE(temp.path().empty());
}

TEST(SystemTempFile, LiesUnderTmpWithTheStem) {
  std::string path;
  {
    TempFile temp = TempFile::createInTmp("mp3");
    ASSERT_TRUE(temp.isOpen());
    path = temp.path();
    EXPECT_EQ(path.rfind("/tmp/mp3.", 0), 0u);
    // The stem is followed by a dot and six characters in place of XXXXXX.
    EXPECT_EQ(path.size(), std::string("/tmp/mp3.XXXXXX").size());
    TempFile plain = TempFile::createInTmp("");
    // An empty stem falls back to "tmp".
    EXPECT_EQ(plain.path().rfind("/tmp/tmp.", 0), 0u);
    EXPECT_NE(plain.path(), path);
  }
  EXPECT_FALSE(exists(path));
}

TEST(SystemTempFile, CreationFailureIsReported) {
  FaultFileSystem faults;
  ScopedFileSystem scope(faults);
  // Arms an ENOSPC fault on open, which createInTmp passes on through error().
  faults.arm({FsCall::kOpen, 1, ENOSPC});
  TempFile temp = TempFile::createInTmp("mp3");
  EXPECT_FALSE(temp.isOpen());
  EXPECT_EQ(temp.error(), ENOSPC);
}

}  // namespace
}  // namespace tagwr
