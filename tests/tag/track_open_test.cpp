// Opening tracks: type and content checks, both tags, the audio information
// of MP3 and AIFF files, tag data files, progress and the version text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/file_system.h"
#include "tag/aiff_chunks.h"
#include "tag/id3_tag.h"
#include "tag/track_open.h"
#include "tag/track_open_checks.h"
#include "tests/tag/track_open_fixture.h"
#include "tests/testing/fault_file_system.h"
#include "tests/testing/log_capture.h"

namespace tagwr {
namespace {

using testing::Bytes;
using testing::LogCapture;
using testing::ScratchFolder;
using testing::TagBuilder;
using testing::text;

// Builds a version 2 tag with one title frame, "Song", followed by 6 padding bytes. The frame id
// is the three-letter TT2 for version 2 and TIT2 otherwise; tests put this tag before the audio
// frames.
Bytes smallTag(int version = 3, std::uint8_t flags = 0) {
  return testing::toBytes(TagBuilder(version, flags)
                              .frame(version == 2 ? "TT2" : "TIT2", text(0, "Song"))
                              .padding(6)
                              .bytes());
}

// Extensions match regardless of case and only the last one counts, so "f.mp3.bak" is no track.
// Every file gets the same MP3 bytes, so the AIFF names may still fail their content check. The
// loop only asks that a track name logs something and sets a type flag, while any other name logs
// nothing.
TEST(TrackOpen, OnlyKnownExtensionsAreTracks) {
  ScratchFolder folder;
  const Bytes audio = smallTag() + testing::mpegFrames(3);
  const struct {
    const char* name;
    bool track;
  } cases[] = {
      {"a.MP3", true}, {"b.aiff", true}, {"c.AIFC", true},     {"d.tdf", true},
      {"e.mp", false}, {"noext", false}, {"f.mp3.bak", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folder.write(c.name, audio);
    LogCapture log;
    ID3Tag tag;
    tag.open(folder.file(c.name).c_str(), 0, nullptr, false);
    EXPECT_EQ(c.track, !log.lines().empty());
    EXPECT_EQ(c.track, tag.ismp3 || tag.isaiff || tag.istdf);
  }
}

// The file is a V2 tag, then 20 default frames, then a 128-byte V1 block. The size 8499 traces as
// 20 × 417 audio bytes (144000 × 128 / 44100, rounded down) plus 128 plus the tag, which is
// therefore 31 bytes. The first frame sits right after the tag.
TEST(TrackOpen, Mp3WithBothTags) {
  ScratchFolder folder;
  const Bytes tag2 = smallTag();
  const std::string path =
      folder.write("song.mp3", tag2 + testing::mpegFrames(20) + testing::v1Block("V1 title", 7));
  // ProgressLog keeps its entries in shared storage, so they are emptied first to hold only this
  // open's calls.
  testing::ProgressLog::entries().clear();
  LogCapture log;
  ID3Tag tag;
  ASSERT_TRUE(tag.open(path.c_str(), 0, testing::ProgressLog::record, true));
  EXPECT_TRUE(log.endsWith("Opening ID3 track: " + path));
  EXPECT_STREQ(path.c_str(), tag.path.get());
  EXPECT_TRUE(tag.ismp3);
  EXPECT_FALSE(tag.readonly);
  EXPECT_TRUE(tag.v1loaded);
  EXPECT_STREQ("V1 title", tag.v1data.title);
  EXPECT_EQ(7, tag.v1data.track);
  EXPECT_TRUE(tag.v2loaded);
  EXPECT_TRUE(tag.tagdata.enabled);
  EXPECT_EQ("Song", toUtf8(tag.tagdata.title));
  EXPECT_STREQ("V1 and V2.3", tag.versiontext);
  EXPECT_EQ(static_cast<std::int64_t>(tag2.size()), tag.firstframe);
  EXPECT_EQ(3, tag.mpegversion);
  EXPECT_EQ(128u, tag.kbps);
  EXPECT_EQ(20u, tag.frames);
  EXPECT_EQ(tag2.size() + 20 * testing::frameLength({}) + 128, tag.filesize);
  EXPECT_STREQ("8.00 KiB (8499 bytes)", tag.filesizetext);
  // The progress calls are pinned exactly and in order, including "Finished" at 90 after the
  // loading step reported 100.
  const std::vector<std::pair<std::string, int>> expected = {
      {"Starting...", 0}, {"Loading V1...", 20},    {"Loading V2...", 40},
      {"Parsing...", 70}, {"Loading " + path, 100}, {"Finished", 90}};
  EXPECT_EQ(expected, testing::ProgressLog::entries());
}

// With no tags the audio begins at offset 0 and the version text is empty; with false as the last
// open argument the track stays readonly.
TEST(TrackOpen, Mp3WithoutTagsStartsWithItsAudio) {
  ScratchFolder folder;
  const std::string path = folder.write("plain.mp3", testing::mpegFrames(5));
  ID3Tag tag;
  ASSERT_TRUE(tag.open(path.c_str(), 0, nullptr, false));
  EXPECT_TRUE(tag.readonly);
  EXPECT_FALSE(tag.v1loaded || tag.v2loaded);
  EXPECT_STREQ("", tag.versiontext);
  EXPECT_EQ(0, tag.firstframe);
  EXPECT_EQ(5u, tag.frames);
}

// One ID3Tag is opened twice, and nothing from the tagged first file may survive into the untagged
// second: not the loaded flags, the V2 title buffer, the V1 title or the path.
TEST(TrackOpen, ReopeningClearsWhatTheLastTrackLeft) {
  ScratchFolder folder;
  const std::string first =
      folder.write("a.mp3", smallTag() + testing::mpegFrames(3) + testing::v1Block("One", 1));
  const std::string second = folder.write("b.mp3", testing::mpegFrames(3));
  ID3Tag tag;
  ASSERT_TRUE(tag.open(first.c_str(), 0, nullptr, false));
  ASSERT_TRUE(tag.open(second.c_str(), 0, nullptr, false));
  EXPECT_FALSE(tag.v1loaded || tag.v2loaded);
  EXPECT_EQ(nullptr, tag.tagdata.title.data);
  EXPECT_STREQ("", tag.v1data.title);
  EXPECT_STREQ(second.c_str(), tag.path.get());
}

// Each case must make open return false and leave its exact message at the end of a log line, and
// a failed open leaves the path unset.
TEST(TrackOpen, ContentCheckFailures) {
  ScratchFolder folder;
  // The MP4 case holds zero bytes, so it is built with an explicit length of 16. The two-byte tag
  // data file has no sync at all, so it is refused and reported with the MP3 message.
  const struct {
    const char* name;
    Bytes content;
    std::string message;
  } cases[] = {
      {"empty.mp3", "", "File is not a valid MP3 file (0x00000000)"},
      {"empty.aif", "", "File is not a valid AIFF file (0x00000000)"},
      {"riff.aiff", "RIFF\x10\0\0\0WAVE", "File is not a valid AIFF file (0x52494646)"},
      {"movie.mp3",
       Bytes("\0\0\0\x18"
             "ftypmp42\0\0\0\0",
             16),
       "File appears to be an MP4 not a valid MP3 file"},
      {"text.mp3", "Just some text, no audio at all", "File is not a valid MP3 file (0x4A757374)"},
      {"layer2.mp3",
       testing::mpegFrames(2, {.layer = 2, .kbps = 160, .original = true}) + "trailing",
       "File is not a valid MP3 file (0xFFFD9044)"},
      {"short.tdf", "ab", "File is not a valid MP3 file (0x61620000)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.write(c.name, c.content);
    LogCapture log;
    ID3Tag tag;
    EXPECT_FALSE(tag.open(path.c_str(), 0, nullptr, false));
    EXPECT_TRUE(log.endsWith(c.message)) << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_EQ(nullptr, tag.path);
  }
}

// checkTrackContent runs on raw buffers here, with no file. The scan considers byte pairs that
// start no later than offset 8191: 8191 filler bytes put a sync pair there and it counts, while
// 8192 push it out of reach. A Layer II sync passes as MP3 only as the final pair of the buffer,
// not ahead of further bytes; a tag data file accepts that same buffer, and a bare "id3" passes
// too.
TEST(TrackOpen, FrameSyncSearch) {
  const Bytes layer3 = testing::mpegFrames(1);
  const Bytes layer2 = testing::mpegFrames(1, {.layer = 2});
  const struct {
    const char* name;
    Bytes bytes;
    TrackFileType type;
    bool accepted;
  } cases[] = {
      {"layer III at once", "junk" + layer3, TrackFileType::Mp3, true},
      {"layer I", Bytes("\xFF\xFF\x90\x44", 4), TrackFileType::Mp3, true},
      {"layer II only", "junk" + layer2, TrackFileType::Mp3, false},
      {"layer II as the last pair", Bytes(8191, 'x') + "\xFF\xFD", TrackFileType::Mp3, true},
      {"layer II beyond the last pair", Bytes(8192, 'x') + "\xFF\xFD", TrackFileType::Mp3, false},
      {"layer III in the last pair", Bytes(8191, 'x') + "\xFF\xFB", TrackFileType::Mp3, true},
      {"layer III too late", Bytes(8192, 'x') + "\xFF\xFB", TrackFileType::Mp3, false},
      {"tag data file takes any sync", "junk" + layer2, TrackFileType::Tdf, true},
      {"lower-case id3", "id3", TrackFileType::Mp3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
    EXPECT_EQ(c.accepted, checkTrackContent(bytes, c.bytes.size(), c.type));
  }
}

// A folder named like a track gets as far as the open and fails there with its system error text.
// It stays readonly even with true as the last argument.
TEST(TrackOpen, FoldersAndUnreadableFiles) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.file("album.mp3"));
  {
    LogCapture log;
    ID3Tag tag;
    EXPECT_FALSE(tag.open(folder.file("album.mp3").c_str(), 0, nullptr, true));
    EXPECT_TRUE(log.endsWith("Failed to open the file '" + folder.file("album.mp3") +
                             "' for reading (error: Is a directory)"));
    EXPECT_TRUE(tag.readonly);
  }
  {
    LogCapture log;
    ID3Tag tag;
    EXPECT_FALSE(tag.open(folder.file("missing.mp3").c_str(), 0, nullptr, false));
    EXPECT_TRUE(log.endsWith("Failed to open the file '" + folder.file("missing.mp3") +
                             "' for reading (error: No such file or directory)"));
  }
  {
    const std::string path = folder.write("locked.mp3", testing::mpegFrames(2));
    // The first open call fails with EACCES while `scoped` lives, so the permission message
    // appears without changing the file's real mode.
    FaultFileSystem faults;
    faults.arm({FsCall::kOpen, 1, EACCES});
    ScopedFileSystem scoped(faults);
    LogCapture log;
    ID3Tag tag;
    EXPECT_FALSE(tag.open(path.c_str(), 0, nullptr, false));
    EXPECT_TRUE(log.endsWith("Failed to open the file '" + path +
                             "' for reading (error: Permission denied)"));
  }
}

// A clean open first counts the pread calls an open makes; then each run fails exactly the nth of
// them with EIO. Arming resets the counts, so n counts from the start of that run's open.
TEST(TrackOpen, ReadFailuresAtEachStepAreReportedNotFatal) {
  ScratchFolder folder;
  const std::string path =
      folder.write("song.mp3", smallTag() + testing::mpegFrames(4) + testing::v1Block("V1", 1));
  FaultFileSystem faults;
  int reads = 0;
  {
    ScopedFileSystem scoped(faults);
    faults.disarm();
    ID3Tag tag;
    ASSERT_TRUE(tag.open(path.c_str(), 0, nullptr, false));
    reads = faults.calls(FsCall::kPread);
  }
  bool tagLoadReported = false;
  for (int n = 1; n <= reads; ++n) {
    SCOPED_TRACE(n);
    ScopedFileSystem scoped(faults);
    faults.arm({FsCall::kPread, n, EIO});
    LogCapture log;
    ID3Tag tag;
    tag.open(path.c_str(), 0, nullptr, false);
    // The flag accumulates across runs, because which n hits the tag read depends on the reader's
    // order of reads.
    tagLoadReported =
        tagLoadReported || log.endsWith("Failed to load the tag data (error: Input/output error)");
    // When the failing read was the V2 tag's, the V1 tag must still load.
    if (log.endsWith("Failed to load the tag data (error: Input/output error)")) {
      EXPECT_FALSE(tag.v2loaded);
      EXPECT_TRUE(tag.v1loaded);
    }
  }
  EXPECT_TRUE(tagLoadReported);
}

// Flag 0x20 alone keeps the tag from being read, yet together with 0x80 it is read, and 0x40 gets
// extended-header bytes inserted before the frame. In version 4, flag 0x10 means a 10-byte footer
// that firstframe must skip; in 2.3 the same bit adds nothing. No case may log a "Non-standard"
// line.
TEST(TrackOpen, V2HeaderFlagsAndFooter) {
  ScratchFolder folder;
  const struct {
    const char* name;
    int version;
    std::uint8_t flags;
    bool read;
    std::size_t footer;
  } cases[] = {
      {"no flags", 3, 0x00, true, 0},
      {"unknown flag only", 3, 0x20, false, 0},
      {"unsynchronised and unknown", 3, 0xA0, true, 0},
      {"extended header", 4, 0x40, true, 0},
      {"footer", 4, 0x10, true, 10},
      {"footer flag in 2.3 is not a footer", 3, 0x10, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TagBuilder builder(c.version, c.flags);
    if ((c.flags & 0x40) != 0) builder.raw(Bytes("\0\0\0\x06\x01\0", 6));
    builder.frame("TIT2", text(0, "Flagged")).padding(c.footer == 0 ? 4 : 0);
    Bytes tag2 = testing::toBytes(builder.bytes());
    // The footer repeats header bytes 3 to 9 after the identifier "3DI", and the footer case gets
    // no padding.
    if (c.footer != 0) tag2 += "3DI" + tag2.substr(3, 7);
    const std::string path = folder.write("f.mp3", tag2 + testing::mpegFrames(3));
    LogCapture log;
    ID3Tag tag;
    ASSERT_TRUE(tag.open(path.c_str(), 0, nullptr, false));
    EXPECT_EQ(c.read, tag.v2loaded);
    EXPECT_EQ(c.read ? "Flagged" : "", toUtf8(tag.tagdata.title));
    if (c.read) {
      EXPECT_EQ(static_cast<std::int64_t>(tag2.size()), tag.firstframe);
    }
    for (const std::string& line : log.lines()) {
      EXPECT_EQ(std::string::npos, line.find("Non-standard")) << line;
    }
  }
}

// tagVersionText joins "V1" and "V2.n" with " and ", marks 5 and 7 as unsupported, and appends "
// (podcast)" even when no tag is present.
TEST(TrackOpen, VersionTexts) {
  EXPECT_EQ("V1 and V2.4", tagVersionText(true, true, 4, false));
  EXPECT_EQ("V1", tagVersionText(true, false, 0, false));
  EXPECT_EQ("V2.2", tagVersionText(false, true, 2, false));
  EXPECT_EQ("V2.5 (unsupported)", tagVersionText(false, true, 5, false));
  EXPECT_EQ("V1 and V2.7 (unsupported) (podcast)", tagVersionText(true, true, 7, true));
  EXPECT_EQ("", tagVersionText(false, false, 0, false));
  EXPECT_EQ(" (podcast)", tagVersionText(false, false, 0, true));

  // A version 5 tag with a PCST frame still opens: the version is kept, the text marks it
  // unsupported and podcast, and the log warns of the incompatibility.
  ScratchFolder folder;
  const Bytes tag5 = testing::toBytes(
      TagBuilder(5).frame("TIT2", text(0, "Five")).frame("PCST", Bytes(4, '\0')).bytes());
  const std::string path = folder.write("five.mp3", tag5 + testing::mpegFrames(3));
  LogCapture log;
  ID3Tag tag;
  ASSERT_TRUE(tag.open(path.c_str(), 0, nullptr, false));
  EXPECT_STREQ("V2.5 (unsupported) (podcast)", tag.versiontext);
  EXPECT_EQ(5, tag.version);
  EXPECT_TRUE(log.endsWith("ID3 tag version 2.5 is incompatible (max 2.4)"));
}

// The file holds only the tag, so with the size enlarged past the end, open fails with the
// end-of-file message and keeps neither the V2 data nor its enabled flag.
TEST(TrackOpen, TagLongerThanTheFileIsNotRead) {
  ScratchFolder folder;
  Bytes tag2 = smallTag();
  tag2[9] = '\x7F';  // the size field now promises 127 more bytes
  const std::string path = folder.write("cut.mp3", tag2);
  LogCapture log;
  ID3Tag tag;
  EXPECT_FALSE(tag.open(path.c_str(), 0, nullptr, false));
  EXPECT_TRUE(log.endsWith("Failed to load the tag data (error: unexpected end of file)"));
  EXPECT_FALSE(tag.v2loaded);
  EXPECT_FALSE(tag.tagdata.enabled);
}

// Opening a tag data file returns false even though both tags load from it, so the result alone
// does not show whether the load worked.
TEST(TrackOpen, TagDataFileLoadsBothTagsAndGivesFalse) {
  ScratchFolder folder;
  const std::string path = folder.write("export.tdf", smallTag(4) + testing::v1Block("Old", 3));
  ID3Tag tag;
  EXPECT_FALSE(tag.open(path.c_str(), 0, nullptr, false));
  EXPECT_TRUE(tag.istdf);
  EXPECT_TRUE(tag.v1loaded);
  EXPECT_TRUE(tag.v2loaded);
  EXPECT_EQ("Song", toUtf8(tag.tagdata.title));
  EXPECT_STREQ("V1 and V2.4", tag.versiontext);
}

// After a rewrite without a V2 tag, reload drops V2, picks up the new V1 and frame count, clears
// both changed flags and leaves readonly false. Once the file is gone, reload fails and the
// changed flag survives. clearTags(false) empties the V1 data, leaving track 255, but keeps the
// frame count, which clearTags(true) also zeroes; a never-opened object cannot reload.
TEST(TrackOpen, ReloadAndClearTags) {
  ScratchFolder folder;
  const std::string path =
      folder.write("r.mp3", smallTag() + testing::mpegFrames(3) + testing::v1Block("A", 1));
  ID3Tag tag;
  ASSERT_TRUE(tag.open(path.c_str(), 0, nullptr, false));
  EXPECT_TRUE(tag.readonly);
  tag.setChanged(true, true);
  folder.write("r.mp3", testing::mpegFrames(4) + testing::v1Block("B", 2));
  EXPECT_TRUE(tag.reload());
  EXPECT_FALSE(tag.v1changed || tag.v2changed);
  EXPECT_FALSE(tag.readonly);  // reload checks that the file is writable
  EXPECT_STREQ("B", tag.v1data.title);
  EXPECT_FALSE(tag.v2loaded);
  EXPECT_EQ(4u, tag.frames);

  tag.setChanged(true, false);
  std::filesystem::remove(path);
  EXPECT_FALSE(tag.reload());
  EXPECT_TRUE(tag.v1changed);

  tag.clearTags(false);
  EXPECT_FALSE(tag.v1loaded);
  EXPECT_STREQ("", tag.v1data.title);
  EXPECT_EQ(255, tag.v1data.track);
  EXPECT_EQ(4u, tag.frames);
  tag.clearTags(true);
  EXPECT_EQ(0u, tag.frames);

  ID3Tag fresh;
  EXPECT_FALSE(fresh.reload());
}

}  // namespace
}  // namespace tagwr
