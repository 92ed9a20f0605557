#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "mpeg/byte_source.h"
#include "mpeg/track_info.h"
#include "stream_builder.h"
#include "support/log.h"
#include "tests/testing/log_capture.h"

namespace tagwr {
namespace {

using streamtest::StreamBuilder;
using testing::MpegFrame;

// Collects log lines and progress reports of one test.
class TrackScanTest : public ::testing::Test {
 protected:
  void SetUp() override { progress_.clear(); }

  bool scan(const std::vector<std::uint8_t>& bytes, int mode = 0, std::uint64_t start = 0) {
    MemoryByteSource source(bytes.data(), bytes.size());
    return scanMpegAudio(source, start, mode, &recordProgress, "/music/a.mp3", &info_);
  }

  bool logged(const std::string& body) const {
    for (const std::string& line : log_.lines()) {
      if (line.find(body) != std::string::npos) return true;
    }
    return false;
  }

  static void recordProgress(const char* text, int percent) {
    progress_.push_back(std::string(text) + " " + std::to_string(percent));
  }

  static std::uint64_t seconds(const MpegAudioInfo& info) {
    return info.lengthDivisor == 0 ? 0 : info.lengthTotal / info.lengthDivisor;
  }

  MpegAudioInfo info_;
  testing::LogCapture log_;
  static std::vector<std::string> progress_;
};

std::vector<std::string> TrackScanTest::progress_;

MpegFrame mpeg1(unsigned kbps, bool padding = false) {
  MpegFrame s;
  s.kbps = kbps;
  s.padding = padding;
  return s;
}

TEST_F(TrackScanTest, ConstantBitRateStream) {
  StreamBuilder b;
  MpegFrame s = mpeg1(128);
  s.mode = 3;
  s.copyrighted = true;
  s.original = true;
  for (int i = 0; i < 20; ++i) {
    s.padding = i % 3 == 0;  // 418 and 417 bytes
    b.frame(s);
  }
  ASSERT_TRUE(scan(b.bytes()));
  EXPECT_EQ(info_.mpegversion, 3);
  EXPECT_EQ(info_.layer, 2);
  EXPECT_EQ(info_.channelmode, 3);
  EXPECT_EQ(info_.samplerate, 0u);
  EXPECT_TRUE(info_.copyrighted);
  EXPECT_TRUE(info_.isoriginal);
  EXPECT_EQ(info_.kbps, 128u);
  EXPECT_FALSE(info_.vbr);
  EXPECT_FALSE(info_.estimated);
  EXPECT_EQ(info_.bitratetext, "128 kbps (CBR)");
  EXPECT_EQ(info_.frames, 20u);
  EXPECT_EQ(info_.firstframe, 0);
  EXPECT_EQ(info_.encoderinfo, "");
  EXPECT_EQ(b.size(), 7u * 418 + 13u * 417);
  EXPECT_EQ(info_.lengthTotal, b.size() * 8);
  EXPECT_EQ(info_.lengthDivisor, 128000u);
  EXPECT_EQ(progress_, std::vector<std::string>{"Loading /music/a.mp3 100"});
}

TEST_F(TrackScanTest, LowerSamplingFrequencies) {
  struct Case {
    int version;
    unsigned hz, kbps, index;
  } cases[] = {{2, 22050, 64, 0}, {2, 16000, 32, 2}, {0, 11025, 32, 0}, {0, 8000, 8, 2}};
  for (const Case& c : cases) {
    StreamBuilder b;
    MpegFrame s;
    s.version = c.version == 0 ? 25 : c.version;  // c.version is the header field
    s.hz = c.hz;
    s.kbps = c.kbps;
    b.frames(s, 12);
    ASSERT_TRUE(scan(b.bytes())) << c.hz;
    EXPECT_EQ(info_.mpegversion, c.version);
    EXPECT_EQ(info_.samplerate, c.index);
    EXPECT_EQ(info_.kbps, c.kbps);
    EXPECT_EQ(info_.frames, 12u) << c.hz;
  }
}

TEST_F(TrackScanTest, VariableBitRateAverageIncludesEveryFrame) {
  StreamBuilder b;
  const unsigned rates[] = {128, 128, 192, 320, 32, 64, 128};
  for (unsigned r : rates) b.frame(mpeg1(r));
  ASSERT_TRUE(scan(b.bytes()));
  EXPECT_TRUE(info_.vbr);
  EXPECT_EQ(info_.kbps, (128u + 128 + 192 + 320 + 32 + 64 + 128) / 7);
  EXPECT_EQ(info_.bitratetext, "141 kbps (VBR average)");
  EXPECT_EQ(info_.frames, 7u);
}

TEST_F(TrackScanTest, FirstHeaderSearch) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> junk;
    std::int64_t firstframe;
    unsigned frames;
  } cases[] = {
      {"no junk", {}, 0, 5},
      {"0xFF 0x00 pairs", {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00}, 6, 5},
      {"sync without the layer bit", {0xFF, 0xF0, 0x00, 0x00}, 4, 5},
      {"layer II header", {0xFF, 0xFD, 0x90, 0x00}, 4, 5},
      {"reserved layer header", {0xFF, 0xF9, 0x90, 0x00}, 4, 5},
      // FF FF FF FF reads as a Layer I header with a reserved frequency; the
      // search goes on 4 bytes later, inside the real first header.
      {"0xFF run", {0xFF, 0xFF, 0xFF}, 3 + 417, 4},
  };
  for (const Case& c : cases) {
    StreamBuilder b;
    b.raw(c.junk);
    b.frames(mpeg1(128), 5);
    ASSERT_TRUE(scan(b.bytes())) << c.name;
    EXPECT_EQ(info_.firstframe, c.firstframe) << c.name;
    EXPECT_EQ(info_.frames, c.frames) << c.name;
  }
}

TEST_F(TrackScanTest, ScanStartsAtTheGivenOffset) {
  // A sync pattern inside the skipped tag area is not looked at.
  StreamBuilder b;
  b.text("ID3");
  b.raw({0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x16, 0xFF, 0xFB, 0x90, 0x00});
  b.zeros(11);
  ASSERT_EQ(b.size(), 25u);
  b.frames(mpeg1(128), 3);
  ASSERT_TRUE(scan(b.bytes(), 0, 25));
  EXPECT_EQ(info_.firstframe, 25);
  EXPECT_EQ(info_.frames, 3u);
  EXPECT_EQ(info_.lengthTotal, 3u * 417 * 8);
}

TEST_F(TrackScanTest, NoUsableHeaderGivesFalse) {
  MpegFrame layer2 = mpeg1(192);
  layer2.layer = 2;
  StreamBuilder pureLayer2;
  pureLayer2.frames(layer2, 30);
  StreamBuilder tagOnly;
  tagOnly.text("ID3");
  tagOnly.zeros(500);
  StreamBuilder lastPair;
  lastPair.zeros(10);
  lastPair.raw({0xFF, 0xFB});  // a header cut after two bytes
  StreamBuilder freeFormatOnly;
  MpegFrame free = mpeg1(0, true);  // free format: length 1, no rate
  freeFormatOnly.frames(free, 6);
  const std::vector<std::uint8_t> empty;
  struct Case {
    const char* name;
    const std::vector<std::uint8_t>& bytes;
    std::uint64_t start;
  } cases[] = {
      {"pure Layer II", pureLayer2.bytes(), 0},        {"tag only", tagOnly.bytes(), 503},
      {"tag only, scanned", tagOnly.bytes(), 0},       {"empty", empty, 0},
      {"start beyond the end", tagOnly.bytes(), 9999}, {"truncated header", lastPair.bytes(), 0},
      {"free format only", freeFormatOnly.bytes(), 0},
  };
  for (const Case& c : cases) {
    progress_.clear();
    EXPECT_FALSE(scan(c.bytes, 0, c.start)) << c.name;
    EXPECT_TRUE(progress_.empty()) << c.name;
  }
}

TEST_F(TrackScanTest, UnusableFirstHeaderRestartsTheSearch) {
  MpegFrame reservedFrequency = mpeg1(128);
  reservedFrequency.hz = 0;  // frequency index 3
  MpegFrame reservedVersion = mpeg1(128);
  reservedVersion.version = 0;      // the reserved version field
  MpegFrame freeFormat = mpeg1(0);  // length 0
  MpegFrame badRate = mpeg1(128);
  badRate.kbps = 999;  // index 15: no rate, no padding, length 0
  for (const MpegFrame& bad : {reservedFrequency, reservedVersion, freeFormat, badRate}) {
    StreamBuilder b;
    b.frame(bad, 4);
    b.zeros(3);
    b.frames(mpeg1(160), 4);
    ASSERT_TRUE(scan(b.bytes()));
    EXPECT_EQ(info_.firstframe, 7);
    EXPECT_EQ(info_.kbps, 160u);
    EXPECT_EQ(info_.frames, 4u);
  }
}

TEST_F(TrackScanTest, WalkEndsAtDataWithoutSync) {
  StreamBuilder b;
  b.frames(mpeg1(128), 10);
  b.id3v1();
  ASSERT_TRUE(scan(b.bytes()));
  EXPECT_EQ(info_.frames, 10u);
  // The tag behind the audio still counts in the length.
  EXPECT_EQ(info_.lengthTotal, (10u * 417 + 128) * 8);

  // A frame whose next header position holds no sync ends the count there,
  // even when more frames follow.
  StreamBuilder gap;
  gap.frames(mpeg1(128), 4);
  gap.zeros(2);
  gap.frames(mpeg1(128), 4);
  ASSERT_TRUE(scan(gap.bytes()));
  EXPECT_EQ(info_.frames, 4u);
}

TEST_F(TrackScanTest, LastFrameCutShortIsCounted) {
  StreamBuilder b;
  b.frames(mpeg1(128), 6);
  std::vector<std::uint8_t> bytes = b.bytes();
  bytes.resize(bytes.size() - 300);
  ASSERT_TRUE(scan(bytes));
  EXPECT_EQ(info_.frames, 6u);
  bytes.resize(5 * 417 + 2);  // only two bytes of the sixth header
  ASSERT_TRUE(scan(bytes));
  EXPECT_EQ(info_.frames, 5u);
}

TEST_F(TrackScanTest, UnusableFrequencyInTheWalkRestartsTheScan) {
  StreamBuilder b;
  b.frames(mpeg1(128), 10);
  MpegFrame bad = mpeg1(128);
  bad.hz = 0;
  b.frame(bad, 40);
  const std::size_t second = b.size();
  MpegFrame mono = mpeg1(64);
  mono.mode = 3;
  b.frames(mono, 5);
  ASSERT_TRUE(scan(b.bytes()));
  EXPECT_EQ(info_.firstframe, static_cast<std::int64_t>(second));
  EXPECT_EQ(info_.channelmode, 3);
  EXPECT_EQ(info_.kbps, 64u);
  EXPECT_EQ(info_.frames, 5u);
  EXPECT_FALSE(info_.vbr);
}

TEST_F(TrackScanTest, ZeroAverageRateSearchesOnWhereTheWalkEnded) {
  // A free-format first frame with padding is one byte long; the walk finds
  // no sync one byte on, averages 0 kbit/s and the search goes on behind it.
  StreamBuilder b;
  b.frame(mpeg1(0, true), 4);
  b.zeros(8);
  b.frames(mpeg1(96), 3);
  ASSERT_TRUE(scan(b.bytes()));
  EXPECT_EQ(info_.firstframe, 12);
  EXPECT_EQ(info_.kbps, 96u);
  EXPECT_EQ(info_.frames, 3u);
}

TEST_F(TrackScanTest, ThePlayLengthComesFromTheFileSize) {
  StreamBuilder b;
  b.zeros(1000);
  b.frames(mpeg1(128), 50);
  b.zeros(10000000 - b.size());
  ASSERT_TRUE(scan(b.bytes()));
  EXPECT_EQ(info_.firstframe, 1000);
  EXPECT_EQ(info_.lengthTotal, 9999000u * 8);
  EXPECT_EQ(info_.lengthDivisor, 128000u);
  EXPECT_EQ(seconds(info_), 624u);
}

TEST_F(TrackScanTest, QuickModeAssumesConstantRateAfterAThousandFrames) {
  StreamBuilder b;
  for (int i = 0; i < 5000; ++i) b.frame(mpeg1(128, i % 2 == 1));
  const char* message = "VBR has not been found in the first 1000 frames (assuming CBR)";

  ASSERT_TRUE(scan(b.bytes(), kQuickScanMode));
  EXPECT_TRUE(info_.estimated);
  EXPECT_FALSE(info_.vbr);
  EXPECT_EQ(info_.bitratetext, "128 kbps (CBR quick)");
  // 1001 frames of 417.5 bytes on average (integer 417): 2087500 / 417.
  EXPECT_EQ(info_.frames, 2087500u / 417);
  EXPECT_TRUE(logged(message));
  // A status line: gone below level 3.
  log_.clear();
  logSetLevelLimit(2);
  ASSERT_TRUE(scan(b.bytes(), kQuickScanMode));
  logSetLevelLimit(3);
  EXPECT_FALSE(logged(message));

  log_.clear();
  ASSERT_TRUE(scan(b.bytes(), 0));
  EXPECT_FALSE(info_.estimated);
  EXPECT_EQ(info_.bitratetext, "128 kbps (CBR)");
  EXPECT_EQ(info_.frames, 5000u);
  EXPECT_FALSE(logged(message));
  // Every mode other than 2 scans the whole stream.
  ASSERT_TRUE(scan(b.bytes(), 3));
  EXPECT_EQ(info_.frames, 5000u);
}

TEST_F(TrackScanTest, QuickModeAndALateOrEarlyRateChange) {
  StreamBuilder late;
  for (int i = 1; i <= 1500; ++i) late.frame(mpeg1(i < 1200 ? 128 : 192));
  ASSERT_TRUE(scan(late.bytes(), kQuickScanMode));
  EXPECT_EQ(info_.bitratetext, "128 kbps (CBR quick)");
  ASSERT_TRUE(scan(late.bytes(), 0));
  EXPECT_TRUE(info_.vbr);
  EXPECT_EQ(info_.bitratetext, "140 kbps (VBR average)");  // (1199 * 128 + 301 * 192) / 1500
  EXPECT_EQ(info_.frames, 1500u);

  // Once the rate has changed, quick mode walks to the end.
  StreamBuilder early;
  for (int i = 1; i <= 1500; ++i) early.frame(mpeg1(i == 500 ? 320 : 128));
  ASSERT_TRUE(scan(early.bytes(), kQuickScanMode));
  EXPECT_TRUE(info_.vbr);
  EXPECT_FALSE(info_.estimated);
  EXPECT_EQ(info_.frames, 1500u);
  EXPECT_EQ(info_.bitratetext, "128 kbps (VBR average)");
}

// The first frame of a LAME file: a Xing or "Info" identifier at offset 36
// and the encoder text at offset 156.
std::vector<std::uint8_t> withVbrHeader(const std::string& id, const std::string& lame) {
  StreamBuilder b;
  b.frames(mpeg1(128), 8);
  b.put(36, id);
  b.put(156, lame);
  return b.bytes();
}

TEST_F(TrackScanTest, EncoderTextFromTheVbrHeaderProbe) {
  struct Case {
    std::string id, lame, encoder;
  } cases[] = {
      {"Xing", "LAME3.98r", "LAME3.98r"},
      {"xInG", "LAME3.98r", "LAME3.98r"},
      {"info", "LAME3.97 ", "LAME3.97 "},
      {"Info", "LAME3.98.", "LAME3.98"},
      {"Info", std::string("LAME3.100\x01\xaa", 11), "LAME3.100"},
      {"Xing", "LAME3.88 (beta) and more", "LAME3.88 (beta) and "},
      {"Xing", "GOGO", ""},
      // Not a Xing header: the text is found by the search of the frame body.
      {"VBRI", "LAME3.98r", "LAME3.98"},
      {"LAME3.96", "", "LAME3.96"},
      {"lame3.100", "", "lame3.100"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(scan(withVbrHeader(c.id, c.lame)));
    EXPECT_EQ(info_.encoderinfo, c.encoder) << c.id << " " << c.lame;
    EXPECT_EQ(info_.frames, 8u);
  }
}

TEST_F(TrackScanTest, EncoderTextFromAncillaryDataOfTheFirstFrames) {
  auto streamWithTextIn = [](int frame, const std::string& text) {
    StreamBuilder b;
    std::size_t at = 0;
    for (int i = 1; i <= 260; ++i) {
      std::size_t offset = b.frame(mpeg1(128));
      if (i == frame) at = offset;
    }
    if (frame > 0) b.put(at + 417 - 9 - text.size() + 1, text);
    return b.bytes();
  };
  ASSERT_TRUE(scan(streamWithTextIn(150, "LAME3.99rUUUU")));
  EXPECT_EQ(info_.encoderinfo, "LAME3.99");
  ASSERT_TRUE(scan(streamWithTextIn(199, "LAME3.100UUUU")));
  EXPECT_EQ(info_.encoderinfo, "LAME3.100");
  ASSERT_TRUE(scan(streamWithTextIn(200, "LAME3.99rUUUU")));
  EXPECT_EQ(info_.encoderinfo, "");

  // The first text found stays.
  StreamBuilder b;
  std::size_t first = b.frame(mpeg1(128));
  std::size_t second = b.frame(mpeg1(128));
  b.put(first + 300, "LAME3.93 UUUUUUUUUUU");
  b.put(second + 300, "LAME3.99rUUUUUUUUUUU");
  ASSERT_TRUE(scan(b.bytes()));
  EXPECT_EQ(info_.encoderinfo, "LAME3.93");
  // A text from the Xing probe stops the body search.
  auto bytes = withVbrHeader("Xing", "LAME3.98r");
  std::memcpy(bytes.data() + 417 + 300, "LAME3.99rUUUUUUUUUUU", 20);
  ASSERT_TRUE(scan(bytes));
  EXPECT_EQ(info_.encoderinfo, "LAME3.98r");
}

TEST_F(TrackScanTest, FramesOfOtherLayersAndVersionsInTheWalk) {
  // Only the first header must be Layer I or III; later frames are taken as
  // they come, each with its own length rule.
  StreamBuilder b;
  b.frames(mpeg1(128), 2);
  MpegFrame layer2 = mpeg1(128);
  layer2.layer = 2;
  b.frames(layer2, 2);
  MpegFrame layer1 = mpeg1(128);
  layer1.layer = 1;
  b.frames(layer1, 2);
  MpegFrame lsf;
  lsf.version = 2;
  lsf.hz = 24000;
  lsf.kbps = 128;
  b.frames(lsf, 2);
  ASSERT_TRUE(scan(b.bytes()));
  EXPECT_EQ(info_.frames, 8u);
  EXPECT_FALSE(info_.vbr);
  EXPECT_EQ(info_.kbps, 128u);
  EXPECT_EQ(info_.layer, 2);
}

// A source whose reads fail from a given offset on.
class FailingSource : public ByteSource {
 public:
  FailingSource(const std::vector<std::uint8_t>& bytes, std::uint64_t failFrom)
      : memory_(bytes.data(), bytes.size()), size_(bytes.size()), failFrom_(failFrom) {}
  std::int64_t size() override { return static_cast<std::int64_t>(size_); }
  std::int64_t readAt(std::uint64_t offset, std::uint8_t* dest, std::size_t count) override {
    if (offset + count > failFrom_) return -1;
    return memory_.readAt(offset, dest, count);
  }

 private:
  MemoryByteSource memory_;
  std::size_t size_;
  std::uint64_t failFrom_;
};

TEST_F(TrackScanTest, ReadErrors) {
  StreamBuilder b;
  b.zeros(200000);
  b.frames(mpeg1(128), 400);

  // Before any header: the scan fails.
  FailingSource early(b.bytes(), 100000);
  logSetLevelLimit(1);  // an error line
  EXPECT_FALSE(scanMpegAudio(early, 0, 0, &recordProgress, "x.mp3", &info_));
  logSetLevelLimit(3);
  EXPECT_TRUE(logged("Failed to parse the MPEG data"));

  // During the walk: the members found so far stay and the scan succeeds.
  log_.clear();
  progress_.clear();
  FailingSource late(b.bytes(), 200000 + 300 * 417);
  EXPECT_TRUE(scanMpegAudio(late, 0, 0, &recordProgress, "x.mp3", &info_));
  EXPECT_TRUE(logged("Failed to parse the MPEG data"));
  EXPECT_EQ(info_.firstframe, 200000);
  EXPECT_EQ(info_.mpegversion, 3);
  EXPECT_EQ(progress_, std::vector<std::string>{"Loading x.mp3 100"});

  // An unknown size.
  struct NoSize : ByteSource {
    std::int64_t size() override { return -1; }
    std::int64_t readAt(std::uint64_t, std::uint8_t*, std::size_t) override { return 0; }
  } noSize;
  EXPECT_FALSE(scanMpegAudio(noSize, 0, 0, nullptr, "", &info_));
}

// A source of 6 GiB of zeros holding frames at one offset beyond 4 GiB.
class SparseSource : public ByteSource {
 public:
  SparseSource(std::uint64_t at, std::vector<std::uint8_t> frames)
      : at_(at), frames_(std::move(frames)) {}
  std::int64_t size() override { return std::int64_t{6} << 30; }
  std::int64_t readAt(std::uint64_t offset, std::uint8_t* dest, std::size_t count) override {
    std::uint64_t end = static_cast<std::uint64_t>(size());
    if (offset >= end) return 0;
    if (count > end - offset) count = static_cast<std::size_t>(end - offset);
    for (std::size_t i = 0; i < count; ++i) {
      std::uint64_t o = offset + i;
      dest[i] = (o >= at_ && o - at_ < frames_.size()) ? frames_[o - at_] : 0;
    }
    ++reads;
    return static_cast<std::int64_t>(count);
  }
  int reads = 0;

 private:
  std::uint64_t at_;
  std::vector<std::uint8_t> frames_;
};

TEST_F(TrackScanTest, OffsetsBeyondFourGigabytes) {
  StreamBuilder b;
  b.frames(mpeg1(320), 100);
  const std::uint64_t at = (std::uint64_t{5} << 30) + 17;
  SparseSource source(at, b.bytes());
  ASSERT_TRUE(scanMpegAudio(source, at - 1000, 0, nullptr, "", &info_));
  EXPECT_EQ(info_.firstframe, static_cast<std::int64_t>(at));
  EXPECT_EQ(info_.frames, 100u);
  const std::uint64_t audio = (std::uint64_t{6} << 30) - at;
  EXPECT_EQ(info_.lengthTotal, audio * 8);
  EXPECT_EQ(seconds(info_), audio * 8 / 320000);
}

TEST_F(TrackScanTest, FullScanSkipsFramesWithinTheReadWindow) {
  // 4000 frames of 1044 bytes, about 4 MB: the walk reads 64 KiB at a time
  // instead of once per frame.
  StreamBuilder b;
  for (int i = 0; i < 4000; ++i) b.frame(mpeg1(320, i % 2 == 0));
  SparseSource source(0, b.bytes());
  const std::uint64_t at = 0;
  ASSERT_TRUE(scanMpegAudio(source, at, 0, nullptr, "", &info_));
  EXPECT_EQ(info_.frames, 4000u);
  EXPECT_LT(source.reads, 80);
}

}  // namespace
}  // namespace tagwr
