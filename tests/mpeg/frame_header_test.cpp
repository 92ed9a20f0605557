/*
 * Checks the MPEG audio header helpers: field decoding of a 32-bit header word, the sync tests,
 * bit-rate table lookups and the frame-length rule. Each is fed words or numbers with hand-worked
 * expected values. The last test decodes a header word from the shared test helpers and checks its
 * frame length. This keeps the fixtures and the library agreeing on the same bits.
 */
#include "mpeg/frame_header.h"

#include <gtest/gtest.h>

#include "tests/testing/mpeg_frames.h"

namespace tagwr {
namespace {

TEST(FrameHeader, DecodesEveryField) {
  // FF FB 92 60: MPEG-1 Layer III, no CRC, 128 kbit/s, 44100 Hz, padding,
  // joint stereo, mode extension 2, no copyright, original clear.
  FrameHeader h = decodeFrameHeader(0xFFFB9260u);
  // In FB, bits 11 give MPEG-1, bits 01 give Layer III, and the set protection bit means no CRC.
  // In 92, 1001 gives bitrate index 9, 00 the frequency and the next bit the padding.
  EXPECT_EQ(h.version, kVersionMpeg1);
  EXPECT_EQ(h.layer, kLayerIII);
  EXPECT_FALSE(h.protectedByCrc);
  EXPECT_EQ(h.bitrateIndex, 9u);
  EXPECT_EQ(h.frequencyIndex, 0u);
  EXPECT_EQ(h.padding, 1u);
  EXPECT_EQ(h.channelMode, 1u);
  EXPECT_FALSE(h.copyrighted);
  EXPECT_FALSE(h.original);

  // FF E2 4C CC: MPEG-2.5 Layer III with CRC, index 4, frequency index 3, mono,
  // copyright and original set.
  h = decodeFrameHeader(0xFFE24CCCu);
  EXPECT_EQ(h.version, kVersionMpeg25);
  EXPECT_EQ(h.layer, kLayerIII);
  EXPECT_TRUE(h.protectedByCrc);
  EXPECT_EQ(h.bitrateIndex, 4u);
  EXPECT_EQ(h.frequencyIndex, 3u);
  EXPECT_EQ(h.channelMode, 3u);
  EXPECT_TRUE(h.copyrighted);
  EXPECT_TRUE(h.original);

  // The 2-bit layer field is inverted: FF carries 11 (Layer I), FD carries 10 (Layer II) and F9
  // carries 00 (reserved).
  EXPECT_EQ(decodeFrameHeader(0xFFFF0000u).layer, kLayerI);
  EXPECT_EQ(decodeFrameHeader(0xFFFD0000u).layer, kLayerII);
  EXPECT_EQ(decodeFrameHeader(0xFFF90000u).layer, kLayerReserved);
}

TEST(FrameHeader, SyncRules) {
  EXPECT_TRUE(hasFrameSync(0xFFE00000u));
  // 0xFFC0 sets only 10 of the 11 sync bits.
  EXPECT_FALSE(hasFrameSync(0xFFC00000u));
  EXPECT_FALSE(hasFrameSync(0x7FE00000u));
  // Only Layer I and Layer III open a stream.
  EXPECT_TRUE(startsFirstHeader(0xFF, 0xFB));   // MPEG-1 Layer III
  EXPECT_TRUE(startsFirstHeader(0xFF, 0xFF));   // MPEG-1 Layer I
  EXPECT_TRUE(startsFirstHeader(0xFF, 0xE2));   // MPEG-2.5 Layer III
  EXPECT_FALSE(startsFirstHeader(0xFF, 0xFD));  // Layer II
  EXPECT_FALSE(startsFirstHeader(0xFF, 0xF9));  // reserved layer
  // 0xDB & 0xE0 is 0xC0, so the third sync bit of the second byte is missing.
  EXPECT_FALSE(startsFirstHeader(0xFF, 0xDB));  // sync incomplete
  EXPECT_FALSE(startsFirstHeader(0xFE, 0xFB));
}

TEST(FrameHeader, BitRateTables) {
  struct Case {
    int version;
    unsigned layer, index, kbps;
  } cases[] = {
      {3, kLayerI, 1, 32},       {3, kLayerI, 14, 448}, {3, kLayerII, 8, 128},
      {3, kLayerII, 14, 384},    {3, kLayerIII, 1, 32}, {3, kLayerIII, 9, 128},
      {3, kLayerIII, 14, 320},   {2, kLayerI, 9, 144},  {2, kLayerI, 14, 256},
      {2, kLayerII, 1, 8},       {2, kLayerIII, 8, 64}, {2, kLayerIII, 14, 160},
      {0, kLayerIII, 8, 64},     {0, kLayerI, 1, 32},   {1, kLayerIII, 9, 128},
      {3, kLayerIII, 0, 0},      {3, kLayerIII, 15, 0}, {2, kLayerI, 15, 0},
      {3, kLayerReserved, 9, 0}, {4, kLayerIII, 9, 0},  {3, 4, 9, 0},
      {-1, kLayerIII, 9, 0},     {3, kLayerIII, 16, 0},
  };
  for (const Case& c : cases) {
    // Per the cases, MPEG-2.5 shares the MPEG-2 rows and reserved version 1 uses the MPEG-1 row.
    // Indexes 0 and 15, and any out-of-range version, layer or index, give 0.
    EXPECT_EQ(bitRateKbps(c.version, c.layer, c.index), c.kbps)
        << "version " << c.version << " layer " << c.layer << " index " << c.index;
  }
}

TEST(FrameHeader, FrameLengths) {
  struct Case {
    int version;
    unsigned layer, kbps, hz, padding, length;
  } cases[] = {
      {3, kLayerIII, 128, 44100, 0, 417},  {3, kLayerIII, 128, 44100, 1, 418},
      {2, kLayerIII, 64, 22050, 0, 208},   {0, kLayerIII, 8, 8000, 0, 72},
      {3, kLayerIII, 320, 32000, 1, 1441}, {3, kLayerII, 192, 48000, 0, 576},
      {2, kLayerII, 160, 16000, 1, 1441},  {0, kLayerII, 160, 8000, 1, 2881},
      {3, kLayerI, 32, 44100, 0, 32},      {3, kLayerI, 448, 32000, 1, 676},
      {2, kLayerI, 256, 16000, 0, 768},    {3, kLayerIII, 0, 44100, 1, 1},
      {3, kLayerIII, 0, 44100, 0, 0},      {3, kLayerI, 0, 48000, 1, 1},
      {3, kLayerIII, 128, 0, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frameLengthBytes(c.version, c.layer, c.kbps, c.hz, c.padding), c.length)
        << "version " << c.version << " layer " << c.layer << " " << c.kbps << " kbps " << c.hz
        << " Hz padding " << c.padding;
  }
}

TEST(FrameHeader, TestBuilderAgreesWithDecoder) {
  testing::MpegFrame shape;
  shape.version = 2;
  shape.kbps = 64;
  shape.hz = 22050;
  shape.padding = true;
  shape.mode = 3;
  shape.copyrighted = true;
  FrameHeader h = decodeFrameHeader(testing::headerWord(shape));
  EXPECT_EQ(h.version, 2);
  EXPECT_EQ(h.layer, kLayerIII);
  EXPECT_EQ(bitRateKbps(h.version, h.layer, h.bitrateIndex), 64u);
  EXPECT_EQ(h.frequencyIndex, 0u);
  EXPECT_EQ(h.padding, 1u);
  EXPECT_EQ(h.channelMode, 3u);
  EXPECT_TRUE(h.copyrighted);
  EXPECT_FALSE(h.original);
  // 72000 * 64 / 22050 = 208 after truncation, plus 1 for the padding gives 209.
  EXPECT_EQ(testing::frameLength(shape), 209u);
}

}  // namespace
}  // namespace tagwr
