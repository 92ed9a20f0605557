/*
 * Tests uniqueName, which finds a free path by adding -1, -2 and so on before the file name's
 * extension, and makeFolders, which creates every missing folder along a path. The tests use real
 * files in a scratch folder to show which names count as taken, where the number goes, the limit
 * of 99 numbers, and how empty, file-blocked and relative paths are handled.
 */
#include "support/file_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/file_info.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using testing::ScratchFolder;
using testing::writeBytes;

TEST(UniqueName, FreePathIsKept) {
  ScratchFolder dir;
  EXPECT_EQ(uniqueName(dir / "a.mp3"), dir / "a.mp3");
}

TEST(UniqueName, NumberGoesInFrontOfTheExtension) {
  ScratchFolder dir;
  writeBytes(dir / "a.mp3", "");
  writeBytes(dir / "a-1.mp3", "");
  // Numbers are tried from 1 upward and the first free one is used: a-1 is taken, so a-2 is
  // returned.
  EXPECT_EQ(uniqueName(dir / "a.mp3"), dir / "a-2.mp3");

  writeBytes(dir / "notes", "");
  EXPECT_EQ(uniqueName(dir / "notes"), dir / "notes-1");
}

TEST(UniqueName, ExtensionComesFromTheFileNameOnly) {
  ScratchFolder dir;
  ASSERT_EQ(mkdir((dir / "v1.0").c_str(), 0700), 0);
  writeBytes(dir / "v1.0/notes", "");
  // The dot in the folder name "v1.0" is not treated as an extension, and a name that starts with
  // a dot has the number added at its end.
  EXPECT_EQ(uniqueName(dir / "v1.0/notes"), dir / "v1.0/notes-1");
  writeBytes(dir / "v1.0/.hidden", "");
  EXPECT_EQ(uniqueName(dir / "v1.0/.hidden"), dir / "v1.0/.hidden-1");
}

TEST(UniqueName, DanglingLinkCountsAsTaken) {
  ScratchFolder dir;
  ASSERT_EQ(symlink("nowhere", (dir / "a.mp3").c_str()), 0);
  // A symbolic link that points nowhere still occupies the name.
  EXPECT_EQ(uniqueName(dir / "a.mp3"), dir / "a-1.mp3");
}

TEST(UniqueName, NothingAfterNinetyNineTakenNumbers) {
  ScratchFolder dir;
  writeBytes(dir / "a.mp3", "");
  for (int n = 1; n <= 98; ++n) writeBytes(dir / ("a-" + std::to_string(n) + ".mp3"), "");
  // 99 is the last number tried; once a-99 is taken the result is nullopt.
  EXPECT_EQ(uniqueName(dir / "a.mp3"), dir / "a-99.mp3");
  writeBytes(dir / "a-99.mp3", "");
  EXPECT_EQ(uniqueName(dir / "a.mp3"), std::nullopt);
}

TEST(MakeFolders, CreatesEveryMissingAncestor) {
  ScratchFolder dir;
  EXPECT_EQ(makeFolders(dir / "a/b/c/", 0755), 0);
  EXPECT_TRUE(isDirectory(dir / "a"));
  EXPECT_TRUE(isDirectory(dir / "a/b"));
  EXPECT_TRUE(isDirectory(dir / "a/b/c"));
  // Existing folders are accepted.
  EXPECT_EQ(makeFolders(dir / "a/b", 0755), 0);
  // The doubled slash is accepted and creates a/b2 under the existing a.
  EXPECT_EQ(makeFolders(dir / "a//b2", 0755), 0);
  EXPECT_TRUE(isDirectory(dir / "a/b2"));
}

TEST(MakeFolders, FailsForEmptyPathAndWhereAFileStands) {
  ScratchFolder dir;
  EXPECT_EQ(makeFolders("", 0755), -1);
  writeBytes(dir / "file", "x");
  EXPECT_EQ(makeFolders(dir / "file", 0755), -1);
  // Both a path that is a file and a path that runs through a file fail with -1.
  EXPECT_EQ(makeFolders(dir / "file/sub", 0755), -1);
}

TEST(MakeFolders, RelativePathStartsAtTheWorkingFolder) {
  ScratchFolder dir;
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  // Both results are stored first, so the working folder is restored before any check can fail.
  int result = makeFolders("x/y", 0755);
  bool made = isDirectory(dir / "x/y");
  ASSERT_EQ(chdir(saved), 0);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(made);
}

}  // namespace
}  // namespace tagwr
