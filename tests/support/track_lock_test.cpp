// One writer per track: a second holder waits for the first, follows the
// track to the new file that replaced it, and a temporary file that a killed
// process left beside the track is removed at the next save while one that
// is still being written stays.
#include "support/track_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "tests/testing/scratch_folder.h"
#include "support/temp_file.h"

namespace tagwr {
namespace {

using testing::readBytes;
using testing::ScratchFolder;
using testing::writeBytes;

// Puts `bytes` in the place of `path` the way a save does.
void replaceContent(const std::string& path, const std::string& bytes) {
  TempFile temp = TempFile::createBeside(path);
  ASSERT_TRUE(temp.isOpen());
  ASSERT_TRUE(temp.file().writeAll(bytes.data(), bytes.size()));
  ASSERT_TRUE(temp.replace(path, false));
}

TEST(TrackLock, SecondHolderWaitsAndFollowsTheReplacement) {
  ScratchFolder folder;
  const std::string track = folder / "x.mp3";
  writeBytes(track, "old");
  std::atomic<bool> firstDone{false};
  std::atomic<bool> secondLocked{false};
  std::string seen;
  std::thread second;
  {
    TrackLock first(track);
    ASSERT_TRUE(first.locked());
    second = std::thread([&] {
      TrackLock lock(track);
      secondLocked = lock.locked() && firstDone;
      seen = readBytes(track);
    });
    // Give the second holder time to block on the old file.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    replaceContent(track, "new");
    // The replacement is locked as well: a newcomer cannot get in now.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(secondLocked);
    firstDone = true;
  }
  second.join();
  EXPECT_TRUE(secondLocked);
  EXPECT_EQ(seen, "new");
}

TEST(TrackLock, MissingOrSpecialFileIsNotLocked) {
  ScratchFolder folder;
  TrackLock missing(folder / "missing.mp3");
  EXPECT_FALSE(missing.locked());
  EXPECT_EQ(missing.error(), ENOENT);
  ASSERT_EQ(mkfifo((folder / "fifo.mp3").c_str(), 0600), 0);
  TrackLock fifo(folder / "fifo.mp3");
  EXPECT_FALSE(fifo.locked());
}

TEST(StaleTemporaryFiles, OnlyOwnUnheldOnesAreRemoved) {
  ScratchFolder folder;
  const std::string track = folder / "x.mp3";
  writeBytes(track, "audio");
  // t0: left by a killed process.
  const pid_t child = fork();
  if (child == 0) {
    TempFile temp = TempFile::createBeside(track);
    temp.file().writeAll("partial", 7);
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(testing::exists(track + ".t0"));
  // Without user extended attributes a leftover cannot be told from a file
  // of the user's, and stays.
  if (setxattr(track.c_str(), "user.probe", "1", 1, 0) != 0) {
    GTEST_SKIP() << "no user extended attributes in " << folder.path() << ": "
                 << std::strerror(errno);
  }
  // t1: being written right now; t2: the user's own file.
  writeBytes(track + ".t2", "mine");
  {
    TempFile busy = TempFile::createBeside(track);
    EXPECT_EQ(busy.path(), track + ".t0") << "the stale t0 makes room";
    TempFile next = TempFile::createBeside(track);
    EXPECT_EQ(next.path(), track + ".t1") << "a file in use is kept";
    EXPECT_EQ(readBytes(track + ".t2"), "mine");
    busy.commit();  // as if its maker were killed now
  }
  TempFile again = TempFile::createBeside(track);
  EXPECT_EQ(again.path(), track + ".t0");
  EXPECT_EQ(readBytes(track + ".t2"), "mine");
  EXPECT_FALSE(testing::exists(track + ".t1"));
}

}  // namespace
}  // namespace tagwr
