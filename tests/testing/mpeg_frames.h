// MPEG audio frames built in memory for the tests. The tables, the length
// rule and the CRC are written out here from ISO/IEC 11172-3 and 13818-3 on
// their own, so that a fault in the library's copies cannot hide in the
// fixtures. Reserved and invalid field values can be asked for, to build
// frames the reader must refuse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tagwr::testing {

struct MpegFrame {
  int version = 1;  // 1, 2 or 25 (MPEG-2.5); any other value writes the reserved field
  int layer = 3;    // 1, 2 or 3; 0 writes the reserved layer field
  int kbps = 128;   // 0: free format (index 0); a rate the table lacks: index 15
  int hz = 44100;   // a rate of the version; 0 writes frequency index 3
  bool padding = false;
  int mode = 1;  // channel mode field: 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
  bool copyrighted = false;
  bool original = false;
  bool crc = false;       // protected; Layer III frames get their CRC computed
  bool badCrc = false;    // store the right CRC with its low byte inverted
  int bitrateIndex = -1;  // forces this index into the header (15: invalid)
  int fill = 0;           // body byte
  // mpegFrames(): bodies filled with fill, fill + 1, ... wrapping from 100
  // to 1, so that each frame can be told from its neighbours.
  bool numbered = false;

  bool mono() const { return mode == 3; }
};

// Index of `f.kbps` in the table of its version and layer; 15 when absent.
inline int bitrateIndexFor(const MpegFrame& f) {
  static const int kTables[5][15] = {
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
  };
  if (f.layer < 1 || f.layer > 3) return 15;
  const bool lsf = f.version == 2 || f.version == 25;
  const int row = !lsf ? f.layer - 1 : (f.layer == 1 ? 3 : 4);
  for (int i = 0; i < 15; ++i) {
    if (kTables[row][i] == f.kbps) return i;
  }
  return 15;
}

inline int frequencyIndexFor(int hz) {
  switch (hz) {
    case 44100:
    case 22050:
    case 11025:
      return 0;
    case 48000:
    case 24000:
    case 12000:
      return 1;
    case 32000:
    case 16000:
    case 8000:
      return 2;
    default:
      return 3;
  }
}

inline bool validVersion(const MpegFrame& f) {
  return f.version == 1 || f.version == 2 || f.version == 25;
}

inline std::uint32_t headerWord(const MpegFrame& f) {
  const unsigned versionField = f.version == 1 ? 3 : f.version == 2 ? 2 : f.version == 25 ? 0 : 1;
  const unsigned layerField =
      f.layer >= 1 && f.layer <= 3 ? 4u - static_cast<unsigned>(f.layer) : 0;
  const unsigned rate =
      static_cast<unsigned>(f.bitrateIndex >= 0 ? f.bitrateIndex : bitrateIndexFor(f));
  return 0xFFE00000u | versionField << 19 | layerField << 17 | (f.crc ? 0u : 1u) << 16 |
         rate << 12 | static_cast<unsigned>(frequencyIndexFor(f.hz)) << 10 |
         (f.padding ? 1u : 0u) << 9 | static_cast<unsigned>(f.mode & 3) << 6 |
         (f.copyrighted ? 1u : 0u) << 3 | (f.original ? 1u : 0u) << 2;
}

// Frame length by the standard's rule. A frame without one (free format,
// a rate the table lacks, reserved frequency, layer or version) gets
// `fallback` bytes, at least the 4-byte header.
inline std::size_t frameLength(const MpegFrame& f, std::size_t fallback = 4) {
  const int index = bitrateIndexFor(f);
  if (index == 0 || index == 15 || frequencyIndexFor(f.hz) == 3 || !validVersion(f)) {
    return fallback < 4 ? 4 : fallback;
  }
  const unsigned kbps = static_cast<unsigned>(f.kbps);
  const unsigned hz = static_cast<unsigned>(f.hz);
  const unsigned pad = f.padding ? 1 : 0;
  if (f.layer == 1) return (12000 * kbps / hz + pad) * 4;
  if (f.layer == 3 && f.version != 1) return 72000 * kbps / hz + pad;
  return 144000 * kbps / hz + pad;
}

// Bytes of Layer III side information behind the header (and CRC).
inline int sideInfoLength(const MpegFrame& f) {
  if (f.version == 1) return f.mono() ? 17 : 32;
  return f.mono() ? 9 : 17;
}

// CRC-16, polynomial 0x8005, preset 0xFFFF, bit by bit.
inline std::uint16_t crc16(const std::uint8_t* p, std::size_t n, std::uint16_t crc = 0xFFFF) {
  for (std::size_t i = 0; i < n; ++i) {
    for (int bit = 7; bit >= 0; --bit) {
      const bool top = (crc & 0x8000) != 0;
      const bool in = ((p[i] >> bit) & 1) != 0;
      crc = static_cast<std::uint16_t>(crc << 1);
      if (top != in) crc ^= 0x8005;
    }
  }
  return crc;
}

// The CRC a protected Layer III frame at `p` should carry.
inline std::uint16_t layer3Crc(const std::uint8_t* p, int sideInfo) {
  return crc16(p + 6, static_cast<std::size_t>(sideInfo), crc16(p + 2, 2));
}

// Stores the CRC of a protected Layer III frame held in `frame` (spoilt
// when f.badCrc). Call again after changing the side information.
inline void storeCrc(std::string& frame, const MpegFrame& f) {
  const std::size_t side = static_cast<std::size_t>(sideInfoLength(f));
  if (!f.crc || f.layer != 3 || frame.size() < 6 + side) return;
  std::uint16_t crc =
      layer3Crc(reinterpret_cast<const std::uint8_t*>(frame.data()), static_cast<int>(side));
  if (f.badCrc) crc ^= 0x00FF;
  frame[4] = static_cast<char>(crc >> 8);
  frame[5] = static_cast<char>(crc);
}

// One frame: header, CRC when protected, body of `f.fill` bytes.
// `fallbackLength`: see frameLength().
inline std::string mpegFrame(const MpegFrame& f, std::size_t fallbackLength = 4) {
  std::string frame(frameLength(f, fallbackLength), static_cast<char>(f.fill));
  const std::uint32_t word = headerWord(f);
  for (int i = 0; i < 4; ++i) frame[i] = static_cast<char>(word >> (24 - 8 * i));
  storeCrc(frame, f);
  return frame;
}

// `count` frames like `f`.
inline std::string mpegFrames(int count, MpegFrame f = {}) {
  std::string out;
  const int first = f.fill;
  for (int i = 0; i < count; ++i) {
    if (f.numbered) f.fill = (first - 1 + i) % 100 + 1;
    out += mpegFrame(f);
  }
  return out;
}

}  // namespace tagwr::testing
