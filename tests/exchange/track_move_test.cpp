/*
 * Checks how moveTrackFile renames a track's file from a NamingPlan of folder, title and number,
 * plus a flag for a date prefix, on real files in scratch folders. Each test places a file with
 * placeTrack, calls the move, then compares the path the track now holds, the bytes at the target
 * and what is left at the source. The cases cover the name format, relative and absolute folders,
 * numbered suffixes when a name is taken, a file that already has its name, the date prefix, calls
 * that return false, and shortening of paths past the length limit.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "exchange/file_naming.h"
#include "exchange_fixtures.h"
#include "support/path.h"
#include "tests/testing/log_capture.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using namespace tagwr::testing;

// A track object on a real file holding `content`.
void placeTrack(ID3Tag& track, const std::string& path, const std::string& content = "audio") {
  // Writing the content first lets each test recognise the moved file by its bytes at the new
  // path.
  writeBytes(path, content);
  makeV2Track(track, path);
}

// The move is expected to update this path on success and leave it as it was on failure.
std::string trackPath(const ID3Tag& track) { return track.path.get(); }

TEST(MoveTrackFile, NumberNameAndExtensionInTheTargetFolder) {
  ScratchFolder dir;
  const struct {
    const char* what;
    const char* from;  // relative to the scratch folder
    // Brace-initialised as folder, title and track number; a number of 0 leaves out the prefix,
    // and 5 is padded to two digits as 05.
    NamingPlan plan;
    // The rows show a relative plan folder kept as it is when the source's folder already ends
    // with it as whole components, compared without regard to case; otherwise the plan folder is
    // joined under the source's folder. Extensions longer than 9 characters are cut to 9, so
    // abcdefghijkl becomes abcdefghi.
    const char* to;
  } cases[] = {
      {"number and name", "x.mp3", {"", "Song", 5}, "05-Song.mp3"},
      {"no number", "x.mp3", {"", "Song", 0}, "Song.mp3"},
      {"three digits", "x.mp3", {"", "Song", 123}, "123-Song.mp3"},
      {"artist and album", "x.mp3", {"Band/Live", "Song", 5}, "Band/Live/05-Song.mp3"},
      {"already in the folder",
       "Band/Live/x.mp3",
       {"Band/Live", "Song", 5},
       "Band/Live/05-Song.mp3"},
      {"folder case differs", "band/LIVE/x.mp3", {"Band/Live", "Song", 5}, "band/LIVE/05-Song.mp3"},
      {"only a name ends alike",
       "XBand/Live/x.mp3",
       {"Band/Live", "Song", 5},
       "XBand/Live/Band/Live/05-Song.mp3"},
      {"no extension", "noext", {"", "Song", 5}, "05-Song"},
      {"hidden file has no extension", ".hidden", {"", "Song", 0}, "Song"},
      {"long extension cut to 9", "x.abcdefghijkl", {"", "Song", 0}, "Song.abcdefghi"},
      {"a file is in the way of the folder", "x.mp3", {"blocker/sub", "Song", 0}, "Song.mp3"},
  };
  // A plain file named blocker stands where the last row's plan wants a folder, so blocker/sub
  // cannot be made and the file is renamed in its own folder.
  writeBytes(dir / "blocker", "not a folder");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Creates the source's folders, such as band/LIVE, before the file is written there.
    ASSERT_EQ(0, std::system(("mkdir -p '" + pathDirectory(dir / c.from) + "'").c_str()));
    ID3Tag track;
    // Each row writes its own description as content, so the readBytes check below ties the target
    // to this row's file.
    placeTrack(track, dir / c.from, c.what);
    EXPECT_TRUE(moveTrackFile(track, c.plan, false));
    EXPECT_EQ(dir / c.to, trackPath(track));
    EXPECT_EQ(c.what, readBytes(dir / c.to));
    EXPECT_FALSE(exists(dir / c.from));
    // Removing the target keeps later rows from finding their name taken and getting a numbered
    // suffix.
    std::remove((dir / c.to).c_str());
  }
}

// An absolute plan folder replaces the source's folder instead of being joined to it, and the
// missing A/B folders are created.
TEST(MoveTrackFile, AbsoluteFolderIsUsedAsItIs) {
  ScratchFolder from;
  ScratchFolder to;
  ID3Tag track;
  placeTrack(track, from / "x.mp3");
  EXPECT_TRUE(moveTrackFile(track, {to / "A/B", "Song", 0}, false));
  EXPECT_EQ(to / "A/B/Song.mp3", trackPath(track));
  EXPECT_TRUE(exists(to / "A/B/Song.mp3"));
}

// With 05-Song.mp3 and 05-Song-1.mp3 taken, the first free suffix is -2, placed before the
// extension, and both existing files keep their content.
TEST(MoveTrackFile, ExistingFileIsNeverReplaced) {
  ScratchFolder dir;
  writeBytes(dir / "05-Song.mp3", "other");
  writeBytes(dir / "05-Song-1.mp3", "other 1");
  ID3Tag track;
  placeTrack(track, dir / "x.mp3");
  EXPECT_TRUE(moveTrackFile(track, {"", "Song", 5}, false));
  EXPECT_EQ(dir / "05-Song-2.mp3", trackPath(track));
  EXPECT_EQ("audio", readBytes(dir / "05-Song-2.mp3"));
  EXPECT_EQ("other", readBytes(dir / "05-Song.mp3"));
  EXPECT_EQ("other 1", readBytes(dir / "05-Song-1.mp3"));
}

// Each path already equals what the plan gives, so the call returns true with the path and the
// folder listing unchanged. The double slash shows paths are compared after normalising, and the
// numbered case shows a -N name counts as a match while the plain name belongs to another file.
TEST(MoveTrackFile, FileThatAlreadyHasTheNameIsLeftAlone) {
  ScratchFolder dir;
  // Exactly the new path; the same file under another spelling of the path;
  // and a file that got a numbered name earlier while the plain name is
  // still taken by another file.
  writeBytes(dir / "05-Song.mp3", "other");
  const struct {
    const char* what;
    std::string path;
    NamingPlan plan;
  } cases[] = {
      {"same path", dir / "Song.mp3", {"", "Song", 0}},
      {"double slash", dir.path() + "//Song.mp3", {"", "Song", 0}},
      {"numbered earlier", dir / "05-Song-1.mp3", {"", "Song", 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ID3Tag track;
    placeTrack(track, c.path);
    // The listing taken before the call catches any file that is created, renamed or removed.
    const std::vector<std::string> before = listFolder(dir.path());
    EXPECT_TRUE(moveTrackFile(track, c.plan, false));
    EXPECT_EQ(c.path, trackPath(track));
    EXPECT_EQ(before, listFolder(dir.path()));
    // Only 05-Song.mp3 is left for the next row.
    std::remove(c.path.c_str());
  }
}

// With Song.mp3 and Song-1 to Song-99 all present, no suffix beyond 99 is tried: the call still
// returns true, and the file keeps its old name and content.
TEST(MoveTrackFile, AllNumberedNamesTakenKeepsTheOldName) {
  ScratchFolder dir;
  writeBytes(dir / "Song.mp3", "");
  for (int i = 1; i <= 99; ++i) writeBytes(dir / ("Song-" + std::to_string(i) + ".mp3"), "");
  ID3Tag track;
  placeTrack(track, dir / "x.mp3");
  EXPECT_TRUE(moveTrackFile(track, {"", "Song", 0}, false));
  EXPECT_EQ(dir / "x.mp3", trackPath(track));
  EXPECT_EQ("audio", readBytes(dir / "x.mp3"));
}

TEST(MoveTrackFile, DatePrefixComesBeforeTheNumber) {
  ScratchFolder dir;
  ID3Tag track;
  placeTrack(track, dir / "x.mp3");
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[48];
  // The expected prefix is the local date as eight digits of year, month and day and a dash,
  // placed ahead of the 05- number.
  std::snprintf(date, sizeof date, "%04d%02d%02d-", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday);
  EXPECT_TRUE(moveTrackFile(track, {"", "Song", 5}, true));
  EXPECT_EQ(dir / (std::string(date) + "05-Song.mp3"), trackPath(track));
}

// Three failures: a track with no path, a plan with an empty title, and a source deleted before
// the move, which logs the rename error and keeps the stored path.
TEST(MoveTrackFile, FailuresGiveFalse) {
  ScratchFolder dir;
  ID3Tag noPath;
  EXPECT_FALSE(moveTrackFile(noPath, {"", "Song", 0}, false));
  ID3Tag track;
  placeTrack(track, dir / "x.mp3");
  EXPECT_FALSE(moveTrackFile(track, {"", "", 0}, false));
  // With the source gone, the rename itself fails.
  std::remove((dir / "x.mp3").c_str());
  LogCapture log;
  EXPECT_FALSE(moveTrackFile(track, {"", "Song", 0}, false));
  EXPECT_TRUE(log.has("Failed to rename the file")) << log.all();
  EXPECT_EQ(dir / "x.mp3", trackPath(track));
}

TEST(MoveTrackFile, OverlongNameIsShortenedKeepingTheExtension) {
  ScratchFolder dir;
  ID3Tag track;
  placeTrack(track, dir / "x.mp3");
  // Within the 1023-byte path limit the file system's 255-byte name limit
  // still applies: such a rename fails honestly.
  EXPECT_FALSE(moveTrackFile(track, {"", std::string(300, 'n'), 0}, false));
  EXPECT_EQ(dir / "x.mp3", trackPath(track));
  // Beyond the path limit the name gives way.
  const std::string deep = dir / (std::string(200, 'a') + "/" + std::string(200, 'b') + "/" +
                                  std::string(200, 'c') + "/" + std::string(200, 'd'));
  // The four 200-character folders push the full path past 1023 bytes, so the title is cut until
  // the path is exactly 1023 bytes, with .mp3 still at offset 1019.
  EXPECT_TRUE(moveTrackFile(track, {deep, std::string(250, 'n'), 0}, false));
  EXPECT_EQ(1023u, trackPath(track).size());
  EXPECT_EQ(".mp3", trackPath(track).substr(1019));
}

}  // namespace
}  // namespace tagwr
