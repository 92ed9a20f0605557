// Tag values that try to steer a rename out of the track's folder: "..",
// ".", empty values and leading '/' in every naming path.
#include "exchange/safe_names.h"

#include <gtest/gtest.h>

#include <string>

#include "exchange/file_naming.h"
#include "exchange/name_format.h"
#include "exchange_fixtures.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using namespace tagwr::testing;

// An empty text, ".", ".." and a lone "/" all become "_", while "..." and "..a" are ordinary names
// and stay. A slash inside a text becomes "_".
TEST(SafeNames, ComponentsThatNameNoFileOfTheirOwnBecomeAStandIn) {
  const struct {
    const char* text;
    const char* component;
  } cases[] = {
      {"", "_"},      {".", "_"}, {"..", "_"},    {"...", "..."},
      {"a/b", "a_b"}, {"/", "_"}, {"..a", "..a"}, {"Band", "Band"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.component, safeNameComponent(c.text)) << c.text;
}

TEST(SafeNames, FolderPathsStayBelowTheirBase) {
  const struct {
    const char* text;
    bool keepRoot;
    const char* folder;
  } cases[] = {
      {"", false, ""},
      {"Band/Live", false, "Band/Live"},
      {"../../../escaped", false, "_/_/_/escaped"},
      {"/srv/x/deep", false, "_/srv/x/deep"},
      {"a/./b/..", false, "a/_/b/_"},
      {"Band//Live/", false, "Band/_/Live/_"},
      {"/music/../x", true, "/music/_/x"},
      {"/music/Band", true, "/music/Band"},
      {"relative/..", true, "relative/_"},
  };
  for (const auto& c : cases) {
    // With keepRoot false a leading "/" turns into a "_" component, so "/srv/x/deep" stays
    // relative; with true the root is kept. Empty components from "//" or a trailing "/" become
    // "_", and an empty text stays empty.
    EXPECT_EQ(c.folder, safeFolderPath(c.text, c.keepRoot)) << c.text;
    // Making a safe path safe again changes nothing.
    EXPECT_EQ(c.folder, safeFolderPath(c.folder, c.keepRoot)) << c.text;
  }
}

TEST(SafeNames, DefaultNamingReplacesDotFolders) {
  ID3Tag track;
  makeV2Track(track, "/music/x.mp3");
  const struct {
    const char* artist;
    const char* album;
    const char* title;
    const char* folder;
    const char* name;
  } cases[] = {
      {"..", "..", "Song", "_/_", "Song"},
      {".", "Live", "..", "_/Live", "_"},
      {"/srv/x", "", ".", "_srv_x/_", "_"},
      {"", "..", "Song", "", "Song"},  // no artist: no folder at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.artist + std::string(" / ") + c.album + " / " + c.title);
    setNarrow(track.tagdata.artist, c.artist);
    setNarrow(track.tagdata.album, c.album);
    setNarrow(track.tagdata.title, c.title);
    // The number is off and folders are on here. Each value is one component, so an artist
    // "/srv/x" becomes "_srv_x" and a title ".." becomes "_".
    const auto plan = defaultNaming(track, false, true, false);
    ASSERT_TRUE(plan);
    EXPECT_EQ(c.folder, plan->folder);
    EXPECT_EQ(c.name, plan->name);
  }
}

TEST(SafeNames, FormatNamingKeepsValuesBelowTheTrack) {
  ID3Tag track;
  makeV2Track(track, "/music/x.mp3");
  setNarrow(track.tagdata.title, "Song");
  const struct {
    const char* artist;
    const char* format;
    const char* folder;
    const char* name;
  } cases[] = {
      {"../../../escaped", "%A/%T", "_/_/_/escaped", "Song"},
      {"/srv/x/deep", "%A/%T", "_/srv/x/deep", "Song"},
      {"..", "%A/%A/%T", "_/_", "Song"},
      {"", "%A/%T", "_", "Song"},
      {"..", "%T/%A", "Song", "_"},
      {"..", "/music/%A/%T", "/music/_", "Song"},  // a root typed into the format stays
      {"Band", "/%T", "", "Song"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.artist) + " with " + c.format);
    setNarrow(track.tagdata.artist, c.artist);
    // A value inserted by %A is split on its slashes and each part is then checked, so
    // "../../../escaped" gives "_/_/_/escaped" and an empty artist gives a "_" folder. A root
    // written in the format stays, but "/%T" leaves an empty folder.
    const auto plan = formatNaming(track, c.format, false);
    ASSERT_TRUE(plan);
    EXPECT_EQ(c.folder, plan->folder);
    EXPECT_EQ(c.name, plan->name);
  }
}

TEST(SafeNames, RenamedTrackStaysInItsFolderOrBelow) {
  const struct {
    const char* artist;
    const char* album;
    const char* format;  // "" for default naming with folders
    const char* to;      // below the track's folder
  } cases[] = {
      {"../../../escaped", "Live", "%A/%T", "_/_/_/escaped/Song.mp3"},
      {"..", "..", "", "_/_/05-Song.mp3"},
      {"..", "..", "%A/%L/%T", "_/_/Song.mp3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.artist) + " with " + c.format);
    ScratchFolder dir;
    // The track sits two levels down at a/b, so a move that climbed out would land in a or in the
    // scratch folder itself.
    ASSERT_EQ(0, mkdir((dir / "a").c_str(), 0700));
    ASSERT_EQ(0, mkdir((dir / "a/b").c_str(), 0700));
    writeBytes(dir / "a/b/x.mp3", "audio");
    ID3Tag track;
    makeV2Track(track, dir / "a/b/x.mp3");
    setNarrow(track.tagdata.artist, c.artist);
    setNarrow(track.tagdata.album, c.album);
    setNarrow(track.tagdata.title, "Song");
    track.tagdata.track = 5;
    // An empty format selects default naming with folders; any other format is used as given.
    ASSERT_TRUE(renameTrack(track, true, false, c.format[0] == '\0', false, c.format));
    EXPECT_EQ(dir / "a/b/" + c.to, track.path.get());
    EXPECT_EQ("audio", readBytes(dir / "a/b/" + c.to));
    // The scratch folder still holds only a, so nothing was created above the track's folder.
    EXPECT_EQ(std::vector<std::string>{"a"}, listFolder(dir.path()));
  }
}

TEST(SafeNames, AnyPlanIsMadeSafeBeforeTheMove) {
  ScratchFolder dir;
  ASSERT_EQ(0, mkdir((dir / "a").c_str(), 0700));
  writeBytes(dir / "a/x", "audio");
  ID3Tag track;
  makeV2Track(track, dir / "a/x");
  // No extension: a name ".." would otherwise be the parent folder itself.
  EXPECT_TRUE(moveTrackFile(track, {"../..", "..", 0}, false));
  EXPECT_EQ(dir / "a/_/_/_", track.path.get());
  EXPECT_EQ("audio", readBytes(dir / "a/_/_/_"));
}

}  // namespace
}  // namespace tagwr
