/*
 * Checks the trash helpers: the trash folder comes from XDG_DATA_HOME, and copyToTrash copies a
 * file into its files folder and writes a matching .trashinfo with the percent-encoded absolute
 * path and a deletion time. Each test points XDG_DATA_HOME into a scratch folder through
 * ScopedDataHome, and the original file is left in place.
 */
#include "support/trash.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>

#include "support/file_copy.h"
#include "support/log.h"
#include "tests/testing/data_home.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using testing::listFolder;
using testing::readBytes;
using testing::ScopedDataHome;
using testing::ScratchFolder;
using testing::writeBytes;

TEST(Trash, FolderFollowsXdgDataHome) {
  {
    ScopedDataHome home("/data/home");
    EXPECT_EQ(trashFolder(), "/data/home/Trash");
  }
  {
    // A relative value is invalid by the base directory rules.
    ScopedDataHome home("relative");
    // The relative value is ignored in favour of the home folder's .local/share.
    EXPECT_EQ(trashFolder(), homeFolder() + "/.local/share/Trash");
  }
}

TEST(Trash, InfoPathIsPercentEncoded) {
  // Space, '%', '#' and each UTF-8 byte of the accented letter are encoded; letters, digits, '-',
  // '_', '.', '~' and '/' stay as they are.
  EXPECT_EQ(trashInfoPath("/music/a b%c/Café #1.mp3"), "/music/a%20b%25c/Caf%C3%A9%20%231.mp3");
  EXPECT_EQ(trashInfoPath("/A-z_0.9~/x"), "/A-z_0.9~/x");
}

TEST(Trash, CopiesWithInfoAndUniqueNames) {
  ScratchFolder dir;
  ScopedDataHome home(dir / "data");
  writeBytes(dir / "my song.mp3", "first");
  ASSERT_EQ(copyToTrash(dir / "my song.mp3"), kCopyDone);
  writeBytes(dir / "my song.mp3", "second");
  ASSERT_EQ(copyToTrash(dir / "my song.mp3"), kCopyDone);

  std::string trash = dir / "data/Trash";
  EXPECT_EQ(readBytes(dir / "my song.mp3"), "second");  // the original stays
  // The second copy of the same name gets "-1" before the extension, in both the files and the
  // info folders.
  EXPECT_EQ(listFolder(trash + "/files"),
            (std::vector<std::string>{"my song-1.mp3", "my song.mp3"}));
  EXPECT_EQ(listFolder(trash + "/info"),
            (std::vector<std::string>{"my song-1.mp3.trashinfo", "my song.mp3.trashinfo"}));
  EXPECT_EQ(readBytes(trash + "/files/my song.mp3"), "first");
  EXPECT_EQ(readBytes(trash + "/files/my song-1.mp3"), "second");

  std::string info = readBytes(trash + "/info/my song-1.mp3.trashinfo");
  // Expects exactly three lines: the header, Path= with the encoded original, and DeletionDate= as
  // YYYY-MM-DDThh:mm:ss.
  std::regex layout(
      "\\[Trash Info\\]\nPath=(.*)\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(info, match, layout)) << info;
  EXPECT_EQ(match[1].str(), trashInfoPath(dir / "my song.mp3"));
}

TEST(Trash, RelativePathIsRecordedAbsolute) {
  ScratchFolder dir;
  ScopedDataHome home(dir / "data");
  writeBytes(dir / "a.mp3", "x");
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  // The relative name resolves against the current folder, so the call runs inside dir.
  int result = copyToTrash("a.mp3");
  // The working folder is restored before the result is asserted, so a failure cannot leave later
  // tests running in dir.
  ASSERT_EQ(chdir(saved), 0);
  ASSERT_EQ(result, kCopyDone);
  std::string info = readBytes(dir / "data/Trash/info/a.mp3.trashinfo");
  EXPECT_NE(info.find("\nPath=" + trashInfoPath(dir / "a.mp3") + "\n"), std::string::npos) << info;
}

TEST(Trash, FailureLeavesNothingBehind) {
  ScratchFolder dir;
  ScopedDataHome home(dir / "data");
  // The source cannot be read: the claimed info file is taken back.
  EXPECT_EQ(copyToTrash(dir / "missing.mp3"), ENOENT);
  // Neither folder keeps an entry after the failure.
  EXPECT_TRUE(listFolder(dir / "data/Trash/files").empty());
  EXPECT_TRUE(listFolder(dir / "data/Trash/info").empty());

  // The trash cannot be created where a file stands.
  writeBytes(dir / "blocked", "");
  // XDG_DATA_HOME now names a regular file, so no Trash folder can be made under it; this nested
  // scope is undone before the outer one.
  ScopedDataHome blocked(dir / "blocked");
  writeBytes(dir / "a.mp3", "x");
  EXPECT_NE(copyToTrash(dir / "a.mp3"), kCopyDone);
}

}  // namespace
}  // namespace tagwr
