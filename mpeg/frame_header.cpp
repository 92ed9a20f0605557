/*
 * Splits a header word with fixed shifts and masks, then derives the bit rate from a table indexed
 * by the layer code it stores. The frame length comes from the per-layer formula. For example, a
 * word starting 0xFF 0xFB 0x90 decodes as version 3 (MPEG-1), layer field 1 (code 2, Layer III),
 * bit-rate index 9 and frequency index 0.
 */
#include "mpeg/frame_header.h"

namespace tagwr {

FrameHeader decodeFrameHeader(std::uint32_t word) {
  FrameHeader header;
  header.version = static_cast<int>((word >> 19) & 3u);
  header.layer = ((word >> 17) & 3u) ^ 3u;
  header.protectedByCrc = ((word >> 16) & 1u) == 0;
  header.bitrateIndex = (word >> 12) & 15u;
  header.frequencyIndex = (word >> 10) & 3u;
  header.padding = (word >> 9) & 1u;
  header.channelMode = (word >> 6) & 3u;
  header.copyrighted = ((word >> 3) & 1u) != 0;
  header.original = ((word >> 2) & 1u) != 0;
  return header;
}

unsigned bitRateKbps(int versionField, unsigned layerCode, unsigned bitrateIndex) {
  // [MPEG-1 rows 1, lower sampling frequency rows 0][layer code][index]
  static constexpr unsigned short kTable[2][3][16] = {
      {
          {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},  // Layer I
          {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},       // Layer II
          {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},       // Layer III
      },
      {
          {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
          {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
          {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
      },
  };
  if (versionField < 0 || versionField > 3 || layerCode > kLayerIII || bitrateIndex > 15) return 0;
  // MPEG-2 (field 2) and MPEG-2.5 (field 0) both have bit 0 clear and share the same rows. Index 9
  // of MPEG-1 Layer III gives 128.
  return kTable[versionField & 1][layerCode][bitrateIndex];
}

unsigned frameLengthBytes(int versionField, unsigned layerCode, unsigned kbps, unsigned hz,
                          unsigned padding) {
  if (hz == 0) return 0;
  // Free format has no table rate, so only the padding byte count is returned.
  if (kbps == 0) return padding;
  // Widened to 64 bits so that the constant times the rate cannot overflow for any unsigned kbps.
  const std::uint64_t rate = kbps;
  std::uint64_t length;
  if (layerCode == kLayerI) {
    // Padding counts in 4-byte slots. 32 kbit/s at 32000 Hz gives (12000 * 32 / 32000 + 0) * 4 =
    // 48.
    length = (12000 * rate / hz + padding) * 4;
  } else if (layerCode == kLayerIII && versionField != kVersionMpeg1) {
    length = 72000 * rate / hz + padding;
  } else {
    // 128 kbit/s at 44100 Hz gives 18432000 / 44100 = 417 after truncation, plus padding.
    length = 144000 * rate / hz + padding;
  }
  return static_cast<unsigned>(length);
}

}  // namespace tagwr
