/*
 * Tests exporting a track's tags to a tag data file and reading such files back as import sources.
 * exportTagData writes the rendered V2 tag followed by a 128-byte V1 block under a name not yet
 * taken, and reports the path, an errno and which tags it wrote. openImportSource opens a file and
 * gives null when it holds no usable tag, and importFrom with compareV2 and compareV1 closes the
 * round trip. The last test checks V1NamingFallback, which lends V1 values to the V2 fields only
 * while it lives.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/unicode_text.h"
#include "tag/id3_tag.h"
#include "tag/id3v2_write_frames.h"
#include "tag/tag_copy.h"
#include "tag/tag_data_file.h"
#include "tests/tag/save_v2_fixture.h"
#include "tests/testing/fault_file_system.h"
#include "tests/testing/log_capture.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using testing::LogCapture;
using testing::ScratchFolder;

class TagDataFile : public ::testing::Test {
 protected:
  void SetUp() override {
    track_ = folder_ / "song.mp3";
    testing::writeBytes(track_, testing::oldTagBytes() + testing::mp3Tail());
  }

  ScratchFolder folder_;
  std::string track_;
};

TEST_F(TagDataFile, HoldsTheV2TagAndThenTheV1Block) {
  ID3Tag track;
  testing::openTrack(track, track_);
  ASSERT_TRUE(track.v1loaded && track.v2loaded);
  // The first export takes the requested name as it is.
  const TagDataExport first = exportTagData(track, folder_ / "data.tdf");
  ASSERT_EQ(0, first.error);
  EXPECT_EQ(folder_ / "data.tdf", first.path);
  EXPECT_TRUE(first.wroteV2 && first.wroteV1);
  EXPECT_TRUE(testing::sameBytes(testing::renderedTag(track, 3) + testing::v1Block("V1 title"),
                                 testing::readBytes(first.path)));
  // An existing name is never overwritten.
  const TagDataExport second = exportTagData(track, folder_ / "data.tdf");
  // The name is taken now, so the export adds "-1" before the extension.
  EXPECT_EQ(folder_ / "data-1.tdf", second.path);

  ID3Tag back;
  // open gives false when the file was read without error, so EXPECT_FALSE expects success.
  EXPECT_FALSE(back.open(first.path.c_str(), 0, nullptr, false));
  EXPECT_TRUE(back.istdf && back.v1loaded && back.v2loaded);
  EXPECT_EQ(0, track.compareV2(back, 3));
  EXPECT_EQ(0, track.compareV1(back));
}

TEST_F(TagDataFile, VersionFollowsTheTagThatWasRead) {
  struct Case {
    int readVersion;
    bool recordTime;
    int written;
  } cases[] = {{4, false, 4}, {3, true, 3},  {2, false, 3},
               {2, true, 4},  {0, false, 3}, {5, false, 4}};
  for (const Case& c : cases) {
    ID3Tag track;
    testing::fillOldTag(track);
    track.v2loaded = true;
    track.version = c.readVersion;
    if (c.recordTime) track.setRecordTime("2001-01-01");
    const TagDataExport out = exportTagData(track, folder_ / "v.tdf");
    ASSERT_EQ(0, out.error);
    // Byte 3 of an ID3v2 header is its major version.
    EXPECT_EQ(c.written, testing::readBytes(out.path)[3]) << c.readVersion << c.recordTime;
    std::remove(out.path.c_str());
  }
}

TEST_F(TagDataFile, ATrackWithoutTagsGivesAnEmptyFile) {
  ID3Tag track;
  const TagDataExport out = exportTagData(track, folder_ / "empty.tdf");
  ASSERT_EQ(0, out.error);
  // A track with neither tag still gives a file, empty, with error 0.
  EXPECT_FALSE(out.wroteV1 || out.wroteV2);
  EXPECT_EQ("", testing::readBytes(out.path));
}

TEST_F(TagDataFile, TheV1BlockIsAppendedEvenWhenTheTagEndsLikeOne) {
  // A title that puts the letters "TAG" exactly 128 bytes before the end of
  // the rendered tag, where a block written "over the last one" would go.
  ID3Tag track;
  track.v1loaded = true;
  track.v2loaded = true;
  track.version = 3;
  std::strcpy(track.v1data.title, "Block");
  // The only frame is TIT2: the title starts at byte 21 (header, frame
  // header, encoding byte).
  std::string title;
  // Tries title lengths until the 128-byte window at the tag's end, at = size - 128, starts inside
  // the title at a multiple of 3 from its start; for example, at - 21 = 99 places it at title
  // offset 99, where one of the repeated "TAG" copies begins.
  for (std::size_t length = 100; length < 400 && title.empty(); ++length) {
    // The tag's length: 21 bytes before the title, the title, and the padding v2PaddingFor gives
    // for a frame of 11 + length bytes.
    const std::size_t size = 21 + length + v2PaddingFor(11 + length);
    const std::size_t at = size - 128;
    if (at >= 21 && at - 21 + 3 <= length && (at - 21) % 3 == 0) {
      title.assign(length, 'x');
      for (std::size_t i = 0; i + 3 <= length; i += 3) title.replace(i, 3, "TAG");
    }
  }
  ASSERT_FALSE(title.empty());
  setNarrow(track.tagdata.title, title);
  const std::string tag = testing::renderedTag(track, 3);
  // Confirms the search: the rendered tag has "TAG" 128 bytes before its end.
  ASSERT_EQ(0, tag.compare(tag.size() - 128, 3, "TAG"));
  const TagDataExport out = exportTagData(track, folder_ / "tag.tdf");
  ASSERT_EQ(0, out.error);
  const std::string file = testing::readBytes(out.path);
  // Exactly one block longer: the V1 block was appended, not written over the tag's last 128
  // bytes.
  ASSERT_EQ(tag.size() + 128, file.size());
  EXPECT_TRUE(testing::sameBytes(tag, file.substr(0, tag.size())));
  EXPECT_EQ("TAGBlock", file.substr(tag.size(), 8));
}

TEST_F(TagDataFile, FailuresLeaveNoFile) {
  ID3Tag track;
  testing::openTrack(track, track_);
  // A folder that does not exist gives ENOENT.
  const TagDataExport missing = exportTagData(track, folder_ / "no/such/folder/x.tdf");
  EXPECT_EQ(ENOENT, missing.error);

  FaultFileSystem faults;
  ScopedFileSystem scoped(faults);
  // The second write fails for lack of space; the file must not remain and neither tag may be
  // reported as written.
  faults.arm({FsCall::kWrite, 2, ENOSPC});
  const TagDataExport full = exportTagData(track, folder_ / "full.tdf");
  EXPECT_EQ(ENOSPC, full.error);
  EXPECT_FALSE(full.wroteV2 || full.wroteV1);
  EXPECT_FALSE(testing::exists(folder_ / "full.tdf"));
}

TEST_F(TagDataFile, ImportSourcesNeedATag) {
  {
    auto source = openImportSource(track_);
    ASSERT_NE(nullptr, source);
    // Import sources are opened with the AIFF-corruption flag set and through the write check, so
    // readonly is false for a writable file.
    EXPECT_TRUE(source->ignoreaiffcorruption);
    EXPECT_FALSE(source->readonly);  // opened with the write check
  }
  // An MP3 track with only an ID3v1 block.
  testing::writeBytes(folder_ / "v1.mp3", testing::mpegFrames(10) + testing::v1Block("Only V1"));
  auto v1Only = openImportSource(folder_ / "v1.mp3");
  ASSERT_NE(nullptr, v1Only);
  EXPECT_STREQ("Only V1", v1Only->v1data.title);
  // No tag at all, and a tag data file holding only an ID3v1 block.
  testing::writeBytes(folder_ / "bare.mp3", testing::mpegFrames(10));
  // A track with no tag, a tag data file with only a V1 block, and a missing file all give null.
  EXPECT_EQ(nullptr, openImportSource(folder_ / "bare.mp3"));
  testing::writeBytes(folder_ / "v1.tdf", testing::v1Block("Only V1"));
  EXPECT_EQ(nullptr, openImportSource(folder_ / "v1.tdf"));
  EXPECT_EQ(nullptr, openImportSource(folder_ / "missing.mp3"));
}

TEST_F(TagDataFile, ImportingAnExportGivesTheSameTags) {
  ID3Tag source;
  testing::openTrack(source, track_);
  const TagDataExport out = exportTagData(source, folder_ / "data.tdf");
  ASSERT_EQ(0, out.error);

  testing::writeBytes(folder_ / "other.mp3", testing::mpegFrames(20));
  ID3Tag target;
  testing::openTrack(target, folder_ / "other.mp3");
  auto imported = openImportSource(out.path);
  ASSERT_NE(nullptr, imported);
  // The first true asks for all fields; the V1 title then comes from the export's V1 block.
  target.importFrom(*imported, true, false, false, false, false);
  target.setChanged(true, true);
  EXPECT_EQ(0, target.compareV2(source, 3));
  EXPECT_EQ(0, target.compareV1(source));
  EXPECT_STREQ("V1 title", target.v1data.title);
  // The positional form of saveV2, with every option off, zero or null.
  ASSERT_EQ(0, target.saveV2(false, 0, false, false, 0, nullptr));
  ID3Tag back;
  testing::openTrack(back, folder_ / "other.mp3");
  EXPECT_EQ(0, back.compareV2(source, 3));
}

TEST(V1NamingFallback, CopiesForTheNamingAndRestoresTheV2Fields) {
  ID3Tag track;
  track.v1data.enabled = true;
  std::strcpy(track.v1data.title, "From V1");
  track.v2changed = false;
  setFromCommandLine(track.tagdata.album, "Kept album");
  {
    // While the fallback lives, the V1 title stands in the V2 fields and the V2 tag counts as
    // enabled.
    V1NamingFallback fallback(track);
    EXPECT_TRUE(fallback.active());
    EXPECT_TRUE(track.tagdata.enabled);
    EXPECT_STREQ("From V1", track.tagdata.title.narrow());
  }
  // Its destructor puts enabled and v2changed back and clears the fields it filled, while a value
  // set from the command line stays in place.
  EXPECT_FALSE(track.tagdata.enabled);
  EXPECT_FALSE(track.v2changed);
  // The V1 values do not stay behind in the unused V2 fields.
  EXPECT_EQ(nullptr, track.tagdata.title.data);
  EXPECT_STREQ("Kept album", track.tagdata.album.narrow());

  ID3Tag v2;
  v2.tagdata.enabled = true;
  v2.v1data.enabled = true;
  std::strcpy(v2.v1data.title, "Not used");
  // A track with an enabled V2 tag needs no fallback: it stays inactive and copies nothing.
  V1NamingFallback unused(v2);
  EXPECT_FALSE(unused.active());
  EXPECT_EQ(nullptr, v2.tagdata.title.data);
}

}  // namespace
}  // namespace tagwr
