// Builds MPEG audio frames and streams in memory for the tests. The tables and
// the length rule here are written out from ISO/IEC 11172-3 and 13818-3 on
// their own, so that a fault in the library's tables does not hide itself in
// the fixtures. Bodies are zero-filled unless a test writes into them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tagwr::test {

struct FrameSpec {
  int version = 3;      // version field: 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5, 1 reserved
  int layer = 3;        // 1, 2 or 3; 0 writes the reserved layer field
  unsigned kbps = 128;  // 0: free format (index 0)
  unsigned hz = 44100;  // a rate of the version; 0 writes frequency index 3
  bool padding = false;
  unsigned mode = 1;  // channel mode field
  bool copyrighted = false;
  bool original = false;
  bool crc = false;  // protection bit clear
};

inline unsigned bitrateIndexFor(const FrameSpec& s) {
  static const unsigned kMpeg1[4][15] = {
      {},
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
  };
  static const unsigned kLsfLayer1[15] = {0,   32,  48,  56,  64,  80,  96, 112,
                                          128, 144, 160, 176, 192, 224, 256};
  static const unsigned kLsfLayer23[15] = {0,  8,  16, 24,  32,  40,  48, 56,
                                           64, 80, 96, 112, 128, 144, 160};
  const unsigned* row = s.version == 3 || s.version == 1
                            ? kMpeg1[s.layer]
                            : (s.layer == 1 ? kLsfLayer1 : kLsfLayer23);
  for (unsigned i = 0; i < 15; ++i) {
    if (row[i] == s.kbps) return i;
  }
  return 15;
}

inline unsigned frequencyIndexFor(const FrameSpec& s) {
  switch (s.hz) {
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

inline std::uint32_t headerWord(const FrameSpec& s) {
  unsigned layerField = s.layer == 0 ? 0 : 4u - static_cast<unsigned>(s.layer);
  return 0xFFE00000u | (static_cast<unsigned>(s.version) << 19) | (layerField << 17) |
         ((s.crc ? 0u : 1u) << 16) | (bitrateIndexFor(s) << 12) | (frequencyIndexFor(s) << 10) |
         ((s.padding ? 1u : 0u) << 9) | (s.mode << 6) | ((s.copyrighted ? 1u : 0u) << 3) |
         ((s.original ? 1u : 0u) << 2);
}

// Frame length by the standard's rule. A frame without one (free format,
// bit-rate index 15, reserved frequency, layer or version) gets `fallback`
// bytes, at least the 4-byte header.
inline std::size_t frameLength(const FrameSpec& s, std::size_t fallback = 4) {
  unsigned index = bitrateIndexFor(s);
  if (index == 0 || index == 15 || frequencyIndexFor(s) == 3 || s.layer == 0 || s.version == 1) {
    return fallback;
  }
  unsigned p = s.padding ? 1 : 0;
  if (s.layer == 1) return (12000 * s.kbps / s.hz + p) * 4;
  if (s.layer == 3 && s.version != 3) return 72000 * s.kbps / s.hz + p;
  return 144000 * s.kbps / s.hz + p;
}

class StreamBuilder {
 public:
  // Appends one frame and returns its offset.
  std::size_t frame(const FrameSpec& s, std::size_t fallbackLength = 4) {
    std::size_t at = bytes_.size();
    std::size_t length = frameLength(s, fallbackLength);
    bytes_.resize(at + length, 0);
    std::uint32_t w = headerWord(s);
    bytes_[at] = static_cast<std::uint8_t>(w >> 24);
    bytes_[at + 1] = static_cast<std::uint8_t>(w >> 16);
    bytes_[at + 2] = static_cast<std::uint8_t>(w >> 8);
    bytes_[at + 3] = static_cast<std::uint8_t>(w);
    return at;
  }
  void frames(const FrameSpec& s, int count) {
    for (int i = 0; i < count; ++i) frame(s);
  }
  void raw(const std::vector<std::uint8_t>& data) {
    bytes_.insert(bytes_.end(), data.begin(), data.end());
  }
  void text(const std::string& s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
  void zeros(std::size_t n) { bytes_.resize(bytes_.size() + n, 0); }
  // Overwrites bytes at `offset` (the stream grows when needed).
  void put(std::size_t offset, const std::string& s) {
    if (bytes_.size() < offset + s.size()) bytes_.resize(offset + s.size(), 0);
    std::memcpy(bytes_.data() + offset, s.data(), s.size());
  }
  // An ID3v1 block: "TAG" and 125 bytes.
  void id3v1() {
    text("TAG");
    zeros(125);
  }

  std::size_t size() const { return bytes_.size(); }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace tagwr::test
