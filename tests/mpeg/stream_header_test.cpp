// The stream checker's own header parser and CRC, against the tables and
// the length rule written out independently in stream_builder.h.
#include "mpeg/stream_header.h"

#include <gtest/gtest.h>

#include "mpeg/crc16.h"
#include "stream_builder.h"

namespace tagwr {
namespace {

using namespace streamtest;

TEST(StreamHeader, EveryValidHeaderHasTheStandardLength) {
  // The rows follow the standard tables: MPEG-1 layers I, II and III, then MPEG-2/2.5 layer I,
  // then MPEG-2/2.5 layers II and III. Index 0 (free format) and index 15 are left out because
  // RejectionStages shows the decoder rejects them.
  static const int kRates[5][15] = {
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
  };
  static const int kHz[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
  const int versions[3] = {1, 2, 25};
  for (int v = 0; v < 3; ++v) {
    for (int layer = 1; layer <= 3; ++layer) {
      // Example: MPEG-2.5 layer II selects row 4, while MPEG-1 layer II selects row 1.
      const int row = versions[v] == 1 ? layer - 1 : (layer == 1 ? 3 : 4);
      for (int index = 1; index < 15; ++index) {
        for (int hz : kHz[v]) {
          for (bool padding : {false, true}) {
            MpegFrame f;
            f.version = versions[v];
            f.layer = layer;
            f.kbps = kRates[row][index];
            f.hz = hz;
            f.padding = padding;
            // Even indices give mono frames and odd indices stereo ones, so both side-information
            // lengths are checked.
            f.mode = index % 2 == 0 ? 3 : 1;
            const Bytes b = frame(f);
            const StreamHeader h = decodeStreamHeader(b.data());
            SCOPED_TRACE(::testing::Message() << "version " << f.version << " layer " << layer
                                              << " " << f.kbps << " kbit/s " << hz << " Hz");
            ASSERT_TRUE(h.valid());
            EXPECT_EQ(h.length, frameLength(f));
            EXPECT_EQ(h.bitrateKbps, f.kbps);
            // The nine kinds are numbered version first, then layer. For example, MPEG-2.5 layer
            // III is 2 × 3 + 2 = 8.
            EXPECT_EQ(h.kind, v * 3 + layer - 1);
            EXPECT_EQ(h.versionClass, f.version);
            EXPECT_EQ(h.layer, layer);
            EXPECT_EQ(h.mono, f.mono());
            EXPECT_EQ(h.sideInfoBytes, sideInfoLength(f));
          }
        }
      }
    }
  }
}

TEST(StreamHeader, RejectionStages) {
  struct Case {
    std::uint8_t bytes[4];
    StreamHeader::Stage stage;
    bool hasCrc;
  };
  // HasCrc is still reported for headers that are rejected at the kind stage.
  const Case cases[] = {
      {{0xFF, 0xFB, 0x90, 0x40}, StreamHeader::Stage::kValid, false},
      {{0xFF, 0xFA, 0x90, 0x40}, StreamHeader::Stage::kValid, true},
      {{0xFF, 0xEB, 0x90, 0x40}, StreamHeader::Stage::kBadKind, false},       // reserved version
      {{0xFF, 0xF8, 0x90, 0x40}, StreamHeader::Stage::kBadKind, true},        // reserved layer
      {{0xFF, 0xFB, 0x00, 0x40}, StreamHeader::Stage::kBadBitrate, false},    // free format
      {{0xFF, 0xFB, 0xF0, 0x40}, StreamHeader::Stage::kBadBitrate, false},    // index 15
      {{0xFF, 0xFB, 0x9C, 0x40}, StreamHeader::Stage::kBadFrequency, false},  // frequency 3
  };
  for (const Case& c : cases) {
    const StreamHeader h = decodeStreamHeader(c.bytes);
    EXPECT_EQ(h.stage, c.stage) << std::hex << int(c.bytes[1]) << " " << int(c.bytes[2]);
    EXPECT_EQ(h.hasCrc, c.hasCrc);
  }
}

TEST(MpegCrc16, MatchesTheReferenceAndContinuesAcrossPieces) {
  const std::uint8_t text[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  // CRC-16 with polynomial 0x8005, preset 0xFFFF, no reflection: 0xAEE7.
  EXPECT_EQ(mpegCrc16(text, sizeof text), 0xAEE7);
  // Passing the CRC of the first four bytes as the start value continues the computation, so
  // splitting the input does not change the result.
  EXPECT_EQ(mpegCrc16(text + 4, 5, mpegCrc16(text, 4)), 0xAEE7);
  EXPECT_EQ(mpegCrc16(text, sizeof text), crc16(text, sizeof text));
  // With no input, the returned value is the start value itself.
  EXPECT_EQ(mpegCrc16(text, 0), kMpegCrcInit);
}

}  // namespace
}  // namespace tagwr
