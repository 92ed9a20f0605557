// Opening AIFF and AIFC tracks: the FORM header and its size, the chunk walk,
// the sound format from the COMM chunk with its 80-bit rate, and the ID3v2
// tag in the "ID3 " chunk.
#include <gtest/gtest.h>

#include <string>

#include "tag/aiff_chunks.h"
#include "tag/id3_tag.h"
#include "tests/tag/track_open_fixture.h"
#include "tests/testing/log_capture.h"

namespace tagwr {
namespace {

using testing::aiffFile;
using testing::Bytes;
using testing::chunk;
using testing::commChunk;
using testing::LogCapture;
using testing::ScratchFolder;
using testing::TagBuilder;
using testing::text;

// Wraps an ID3v2.3 tag holding one TIT2 frame and 3 padding bytes in an "ID3 " chunk, so a
// matching title proves the chunk was found and parsed.
Bytes id3Chunk(const std::string& title) {
  return chunk("ID3 ",
               testing::toBytes(TagBuilder(3).frame("TIT2", text(0, title)).padding(3).bytes()));
}

// The SSND body is 8 zero bytes plus `bytes`; `chunk` pads odd bodies, so soundData(11) is a
// 19-byte body plus one pad byte.
Bytes soundData(std::size_t bytes) { return chunk("SSND", Bytes(8 + bytes, '\0')); }

// Each case's ten bytes go straight to `aiffSampleRate`; whole rates come from `extendedRate`, and
// the written-out cases cover rounding and the inputs that must give 0.
TEST(AiffSampleRate, FromTheExtendedFloat) {
  const struct {
    Bytes extended;
    std::uint32_t rate;
  } cases[] = {
      {testing::extendedRate(44100), 44100},
      {testing::extendedRate(48000), 48000},
      {testing::extendedRate(8000), 8000},
      {testing::extendedRate(22050), 22050},
      {testing::extendedRate(1), 1},
      {testing::extendedRate(0x7FFFFFFF), 0x7FFFFFFF},
      // 44100.5: the first bit shifted out is 1, so the rate rounds up.
      {Bytes("\x40\x0E\xAC\x44\x80\0\0\0\0\0", 10), 44101},
      // 2^31 and more do not fit; below 1 Hz and negative rates mean nothing.
      {Bytes("\x40\x1F\x80\0\0\0\0\0\0\0", 10), 0},
      {Bytes("\x3F\xFE\x80\0\0\0\0\0\0\0", 10), 0},
      {Bytes("\xC0\x0E\xAC\x44\0\0\0\0\0\0", 10), 0},
      {Bytes("\x7F\xFF\xFF\xFF\0\0\0\0\0\0", 10), 0},
      {Bytes(10, '\0'), 0},
  };
  for (const auto& c : cases) {
    // Bytes stores char, so the data is viewed as unsigned bytes for the reader.
    EXPECT_EQ(c.rate, aiffSampleRate(reinterpret_cast<const std::uint8_t*>(c.extended.data())));
  }
}

// kbps is 44100 × 2 channels × 16 bits / 1000 = 1411.2, kept as 1411; frames is 3 seconds of
// samples plus 5.
TEST(TrackOpenAiff, SoundFormatAndTag) {
  ScratchFolder folder;
  const std::string path =
      folder.write("t.aiff", aiffFile("AIFF", commChunk(2, 44100 * 3 + 5, 16, 44100) +
                                                  soundData(64) + id3Chunk("Aiff song")));
  LogCapture log;
  ID3Tag tag;
  // The progress list is static and shared by every test, so it must be emptied before `open`
  // records into it.
  testing::ProgressLog::entries().clear();
  ASSERT_TRUE(tag.open(path.c_str(), 0, testing::ProgressLog::record, false));
  EXPECT_TRUE(tag.isaiff);
  EXPECT_TRUE(log.endsWith("AIFF header found"));
  EXPECT_FALSE(log.endsWith("Compressed AIFF header found"));
  EXPECT_EQ(5, tag.mpegversion);
  EXPECT_EQ(4, tag.layer);
  EXPECT_EQ(0, tag.channelmode);
  EXPECT_EQ(16, tag.samplesize);
  EXPECT_EQ(44100u, tag.samplerate);
  EXPECT_EQ(1411u, tag.kbps);
  EXPECT_EQ(44100u * 3 + 5, tag.frames);
  EXPECT_EQ(4u, tag.seconds);  // 5 samples over whole seconds round up
  EXPECT_FLOAT_EQ(44.1f, tag.frequencyKHz());
  EXPECT_TRUE(tag.v2loaded);
  EXPECT_FALSE(tag.v1loaded);
  EXPECT_EQ("Aiff song", toUtf8(tag.tagdata.title));
  EXPECT_STREQ("V2.3", tag.versiontext);
  // The four reports must arrive in this order with these percentages.
  const std::vector<std::pair<std::string, int>> expected = {
      {"Starting...", 0}, {"Loading V2...", 40}, {"Parsing...", 70}, {"Finished", 90}};
  EXPECT_EQ(expected, testing::ProgressLog::entries());
}

// Channel mode follows the channel count: 2 gives 0, 1 gives 3 and 6 gives 4. kbps is rate ×
// channels × bits / 1000, e.g. 48000 × 6 × 24 / 1000 = 6912. The seconds pin edge cases: 4 extra
// samples at 8000 Hz still give 10, while 100 samples at 44100 Hz give 1 and 4 samples give 0.
TEST(TrackOpenAiff, ChannelsAndLength) {
  ScratchFolder folder;
  const struct {
    std::uint16_t channels;
    std::uint32_t frames;
    std::uint16_t bits;
    std::uint32_t rate;
    int mode;
    unsigned kbps;
    unsigned seconds;
  } cases[] = {
      {1, 8000 * 10 + 4, 8, 8000, 3, 64, 10},
      {6, 48000 * 2, 24, 48000, 4, 6912, 2},
      {2, 100, 16, 44100, 0, 1411, 1},
      {2, 4, 16, 44100, 0, 1411, 0},
  };
  for (const auto& c : cases) {
    // Each case rewrites c.aif, so failures are labelled with the channel count.
    SCOPED_TRACE(c.channels);
    const std::string path = folder.write(
        "c.aif", aiffFile("AIFF", commChunk(c.channels, c.frames, c.bits, c.rate) + soundData(8)));
    ID3Tag tag;
    ASSERT_TRUE(tag.open(path.c_str(), 0, nullptr, false));
    EXPECT_EQ(c.mode, tag.channelmode);
    EXPECT_EQ(c.kbps, tag.kbps);
    EXPECT_EQ(c.seconds, tag.seconds);
    // These files have no tag chunk, so no v2 tag loads and the version text stays empty.
    EXPECT_FALSE(tag.v2loaded);
    EXPECT_STREQ("", tag.versiontext);
  }
}

// The COMM here is longer than the plain one, so the reader must follow the chunk's size. The
// three-byte NAME chunk carries a pad byte that the walk must skip to reach SSND and then the tag.
TEST(TrackOpenAiff, CompressedFormWithOddChunksBeforeTheTag) {
  ScratchFolder folder;
  // AIFC: a longer COMM (compression type and name), an odd-sized chunk with
  // its pad byte, then the tag.
  const Bytes chunks = chunk("FVER", Bytes("\xA2\x80\x51\x40", 4)) +
                       commChunk(2, 1000, 16, 44100, Bytes("NONE\x0Enot compressed\0", 20)) +
                       chunk("NAME", "Odd") + soundData(11) + id3Chunk("Compressed");
  const std::string path = folder.write("c.aifc", aiffFile("AIFC", chunks));
  LogCapture log;
  ID3Tag tag;
  ASSERT_TRUE(tag.open(path.c_str(), 0, nullptr, false));
  EXPECT_TRUE(log.endsWith("Compressed AIFF header found"));
  EXPECT_EQ(44100u, tag.samplerate);
  EXPECT_EQ("Compressed", toUtf8(tag.tagdata.title));
}

// The FORM size is 2 bytes short of the real content.
TEST(TrackOpenAiff, FormSizeThatDisagreesWithTheFile) {
  ScratchFolder folder;
  const Bytes chunks = commChunk(2, 44100, 16, 44100) + soundData(16) + id3Chunk("Sized");
  const std::string path = folder.write("s.aif", aiffFile("AIFF", chunks, -2));
  // The left number is the size field (4 + chunks - 2); the right one is the whole file (8 + 4 +
  // chunks).
  const std::string message = "Size in header is not consistent with file size (" +
                              std::to_string(4 + chunks.size() - 2) + " <> " +
                              std::to_string(8 + 4 + chunks.size()) + " - 8)";
  {
    LogCapture log;
    ID3Tag tag;
    EXPECT_TRUE(tag.open(path.c_str(), 0, nullptr, false));
    EXPECT_TRUE(log.endsWith(message + " (ignoring...)"));
    EXPECT_EQ("Sized", toUtf8(tag.tagdata.title));
  }
  {
    LogCapture log;
    ID3Tag tag;
    tag.ignoreaiffcorruption = false;
    EXPECT_FALSE(tag.open(path.c_str(), 0, nullptr, false));
    EXPECT_TRUE(log.endsWith(message));
    EXPECT_FALSE(tag.v2loaded);
  }
}

// `result` is what `open` returns and `tag` is v2loaded. "no COMM" still loads the tag, while
// damage after a valid COMM keeps `open` true without a tag. The 17-byte COMM is one byte short of
// the 2 + 4 + 2 + 10 = 18 that the sound format needs. The unprintable form type is logged with
// '?' for each bad byte.
TEST(TrackOpenAiff, DamagedFiles) {
  ScratchFolder folder;
  const Bytes comm = commChunk(2, 44100, 16, 44100);
  const struct {
    const char* name;
    Bytes content;
    bool result;
    bool tag;
    std::string message;  // empty: none expected
  } cases[] = {
      {"other form type", aiffFile("WAVE", comm + id3Chunk("x")), false, false,
       "AIFF error: Expected AIFF but found WAVE"},
      {"form type unprintable", aiffFile(Bytes("AI\0\x01", 4), comm), false, false,
       "AIFF error: Expected AIFF but found AI??"},
      {"no COMM", aiffFile("AIFF", soundData(4) + id3Chunk("Tag only")), false, true, ""},
      {"COMM too short", aiffFile("AIFF", chunk("COMM", Bytes(17, '\x01')) + id3Chunk("t")), false,
       true, ""},
      {"rate zero", aiffFile("AIFF", commChunk(2, 100, 16, 0)), false, false, ""},
      {"header only", Bytes("FORM\0\0\0\x04", 8), false, false, ""},
      {"chunk cut in its header", aiffFile("AIFF", comm + "SSND\0\0"), true, false, ""},
      {"chunk larger than the file", aiffFile("AIFF", comm + "SSND\x7F\xFF\xFF\xFF" + "abc"), true,
       false, ""},
      {"tag chunk cut short", aiffFile("AIFF", comm + id3Chunk("Long title").substr(0, 20)), true,
       false, "Failed to load the tag data (error: unexpected end of file)"},
      {"COMM cut short", aiffFile("AIFF", Bytes("COMM\0\0\0\x12\0\x02\0\0", 12)), false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.write("d.aif", c.content);
    LogCapture log;
    ID3Tag tag;
    EXPECT_EQ(c.result, tag.open(path.c_str(), 0, nullptr, false));
    EXPECT_EQ(c.tag, tag.v2loaded);
    // An empty message skips the log check; on failure the last log line is printed to show what
    // was logged instead.
    if (!c.message.empty()) {
      EXPECT_TRUE(log.endsWith(c.message)) << (log.lines().empty() ? "" : log.lines().back());
    }
  }
}

}  // namespace
}  // namespace tagwr
