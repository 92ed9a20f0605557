/*
 * Checks that renameTrack moves a track's file to a name built from its tag, by default naming or
 * by a format, and writes the new place into track.path. Each case writes a small audio file into
 * a fresh ScratchFolder and points a track at it. It then compares the returned flag, the stored
 * path and the bytes found at that path. A refused rename must leave the file under its old name.
 * Further tests cover UTF-8 names, tracks with only an ID3v1 tag and tracks with no tag in use.
 */
#include "exchange/file_naming.h"

#include <gtest/gtest.h>

#include <string>

#include "exchange_fixtures.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using namespace tagwr::testing;

// One rename: the tag values to set, the folder flag and the format passed to renameTrack, and the
// path expected afterwards.
struct RenameCase {
  const char* what;
  const char* title;  // null: absent
  const char* artist;
  const char* album;
  std::uint16_t track;
  std::uint16_t tracks;
  bool folder;
  const char* format;
  const char* to;  // relative to the scratch folder; null: false expected
};

TEST(RenameTrack, DefaultAndFormatNaming) {
  const std::uint16_t unset = kUnsetNumber;
  // kUnsetNumber marks an absent number, and default naming then drops the prefix: track 5 gives
  // "05-Song.mp3", no number gives "Song.mp3".
  const RenameCase cases[] = {
      {"default", "Song", "Band", "Live", 5, unset, false, nullptr, "05-Song.mp3"},
      {"no track number", "Song", "Band", "Live", unset, unset, false, nullptr, "Song.mp3"},
      {"folder", "Song", "Band", "Live", 5, unset, true, nullptr, "Band/Live/05-Song.mp3"},
      {"folder without album", "Song", "Band", nullptr, 5, unset, true, "",
       "Band/Song/05-Song.mp3"},
      {"folder without artist", "Song", nullptr, "Live", 5, unset, true, nullptr, "05-Song.mp3"},
      {"slash in the title", "AC/DC", nullptr, nullptr, 5, unset, false, nullptr, "05-AC_DC.mp3"},
      {"no title", nullptr, "Band", "Live", 5, unset, false, nullptr, nullptr},
      {"format", "Song", "Band", "Live", 5, unset, true, "%A - %T", "Band - Song.mp3"},
      {"format folder", "Song", "Band", "Live", 5, unset, false, "%N/%T", "5/Song.mp3"},
      {"format reserved characters", "AC/DC: Live?", nullptr, nullptr, 5, unset, false, "%T",
       "AC/DC_ Live_.mp3"},
      {"format padding", "Song", nullptr, nullptr, 3, 12, false, "%n %T", "03 Song.mp3"},
      {"format without a name", "Song", "Band", nullptr, 5, unset, false, "%A/", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so a file moved by an earlier case can neither clash with nor be
    // mistaken for this one.
    ScratchFolder dir;
    ID3Tag track;
    writeBytes(dir / "x.mp3", "audio");
    makeV2Track(track, dir / "x.mp3");
    if (c.title != nullptr) setNarrow(track.tagdata.title, c.title);
    if (c.artist != nullptr) setNarrow(track.tagdata.artist, c.artist);
    if (c.album != nullptr) setNarrow(track.tagdata.album, c.album);
    track.tagdata.track = c.track;
    track.tagdata.tracks = c.tracks;
    // The fourth argument asks for artist/album folders and the last is the format. A format sets
    // the layout itself even with folders on ("%A - %T" gives no folder), while an empty format
    // behaves as default naming, as the "folder without album" case shows.
    EXPECT_EQ(c.to != nullptr, renameTrack(track, true, false, c.folder, false, c.format));
    // A refused rename keeps the old path, so the file must still be readable there.
    const std::string expected = c.to != nullptr ? dir / c.to : dir / "x.mp3";
    EXPECT_EQ(expected, std::string(track.path.get()));
    EXPECT_EQ("audio", readBytes(expected));
  }
}

TEST(RenameTrack, Utf8NamesConvertUnicodeTexts) {
  ScratchFolder dir;
  for (const bool utf8Names : {false, true}) {
    ID3Tag track;
    writeBytes(dir / "x.mp3", "audio");
    makeV2Track(track, dir / "x.mp3");
    setWide(track.tagdata.title, u"Caf\u00E9 \u03A9");
    ASSERT_TRUE(renameTrack(track, true, false, false, utf8Names, nullptr));
    // Without UTF-8 names only ASCII survives from a UTF-16 title, so "Café Ω" becomes "Caf ".
    EXPECT_EQ(dir / (utf8Names ? "Caf\xC3\xA9 \xCE\xA9.mp3" : "Caf .mp3"), track.path.get());
    // Removing the renamed file leaves the folder empty for the next pass, which writes x.mp3
    // again.
    std::remove(track.path.get());
  }
}

TEST(RenameTrack, TrackWithOnlyAnId3v1TagIsNamedFromIt) {
  for (const bool v2changed : {false, true}) {
    SCOPED_TRACE(v2changed);
    ScratchFolder dir;
    ID3Tag track;
    writeBytes(dir / "x.mp3", "audio");
    setText(track.path, dir / "x.mp3");
    track.v1loaded = true;
    track.v1data.enabled = true;
    std::snprintf(track.v1data.title, sizeof track.v1data.title, "Old Song");
    std::snprintf(track.v1data.artist, sizeof track.v1data.artist, "Band");
    track.v1data.track = 7;
    track.v2changed = v2changed;
    // With only an ID3v1 tag, the name comes from its title, artist and track. There is no album,
    // so the second folder is the title, as in default naming.
    EXPECT_TRUE(renameTrack(track, true, false, true, false, nullptr));
    EXPECT_EQ(dir / "Band/Old Song/07-Old Song.mp3", track.path.get());
    // The ID3v2 tag is out of use again and not marked for saving.
    EXPECT_FALSE(track.tagdata.enabled);
    // The caller's v2changed flag is kept, whichever value it started with.
    EXPECT_EQ(v2changed, track.v2changed);
  }
}

TEST(RenameTrack, TrackWithoutTagsIsNotRenamed) {
  ScratchFolder dir;
  ID3Tag track;
  writeBytes(dir / "x.mp3", "audio");
  setText(track.path, dir / "x.mp3");
  setNarrow(track.tagdata.title, "Song");  // values of a tag that is not in use
  // The tagdata values are ignored because no tag is loaded, so nothing is moved.
  EXPECT_FALSE(renameTrack(track, true, false, false, false, nullptr));
  EXPECT_EQ(std::vector<std::string>{"x.mp3"}, listFolder(dir.path()));
}

}  // namespace
}  // namespace tagwr
