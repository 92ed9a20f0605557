// Byte streams for the stream checker tests: MPEG frames, ID3v1/ID3v2/APE
// tags, Xing and VBRI headers and RIFF wrappers, built in memory. The
// bit-rate table, the length rule and the CRC are written out here from the
// standard on their own, so a fault in the library's copies cannot hide in
// the fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tagwr::streamtest {

using Bytes = std::vector<std::uint8_t>;

struct Frame {
  int version = 1;  // 1, 2 or 25
  int layer = 3;    // 1, 2 or 3
  int kbps = 128;
  int hz = 44100;
  bool padding = false;
  bool mono = false;
  bool crc = false;       // protected; the CRC is computed unless badCrc
  bool badCrc = false;    // store the right CRC with its low byte inverted
  int bitrateIndex = -1;  // forces this index (15: an invalid header)
  int fill = 0x11;        // body byte (never 0xFF)
};

inline int bitrateIndex(const Frame& f) {
  static const int kTables[5][15] = {
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
  };
  const int row = f.version == 1 ? f.layer - 1 : (f.layer == 1 ? 3 : 4);
  for (int i = 1; i < 15; ++i) {
    if (kTables[row][i] == f.kbps) return i;
  }
  return 15;
}

inline int frequencyIndex(int hz) {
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

inline long frameLength(const Frame& f) {
  const long pad = f.padding ? 1 : 0;
  if (f.layer == 1) return (12000L * f.kbps / f.hz + pad) * 4;
  if (f.layer == 2 || f.version == 1) return 144000L * f.kbps / f.hz + pad;
  return 72000L * f.kbps / f.hz + pad;
}

inline int sideInfo(const Frame& f) {
  if (f.version == 1) return f.mono ? 17 : 32;
  return f.mono ? 9 : 17;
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
inline std::uint16_t layer3Crc(const std::uint8_t* p, int side) {
  return crc16(p + 6, static_cast<std::size_t>(side), crc16(p + 2, 2));
}

// Stores the CRC of a protected Layer III frame (spoilt when f.badCrc).
inline void storeCrc(Bytes& b, const Frame& f) {
  if (!f.crc || f.layer != 3 || b.size() < 6u + sideInfo(f)) return;
  std::uint16_t crc = layer3Crc(b.data(), sideInfo(f));
  if (f.badCrc) crc ^= 0x00FF;
  b[4] = static_cast<std::uint8_t>(crc >> 8);
  b[5] = static_cast<std::uint8_t>(crc);
}

inline Bytes frame(const Frame& f) {
  Bytes b(static_cast<std::size_t>(frameLength(f)), static_cast<std::uint8_t>(f.fill));
  const int versionBits = f.version == 1 ? 3 : f.version == 2 ? 2 : 0;
  b[0] = 0xFF;
  b[1] = static_cast<std::uint8_t>(0xE0 | versionBits << 3 | (4 - f.layer) << 1 | (f.crc ? 0 : 1));
  const int rate = f.bitrateIndex >= 0 ? f.bitrateIndex : bitrateIndex(f);
  b[2] = static_cast<std::uint8_t>(rate << 4 | frequencyIndex(f.hz) << 2 | (f.padding ? 2 : 0));
  b[3] = static_cast<std::uint8_t>((f.mono ? 3 : 1) << 6);
  storeCrc(b, f);
  return b;
}

inline void append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

inline void append(Bytes& to, const std::string& text) {
  to.insert(to.end(), text.begin(), text.end());
}

// `count` frames like `f`, their bodies filled with 1, 2, ... 100, 1, ...
// from `firstFill` on, so that each frame can be told from its neighbours.
inline Bytes frames(Frame f, int count, int firstFill = 1) {
  Bytes b;
  for (int i = 0; i < count; ++i) {
    f.fill = (firstFill - 1 + i) % 100 + 1;
    append(b, frame(f));
  }
  return b;
}

inline void putBE32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}

inline std::uint32_t getBE32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

inline void putLE32(Bytes& to, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) to.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// An ID3v2.3 tag of `body` padding bytes (zeros), 10-byte header first.
inline Bytes id3v2(std::uint32_t body, bool footer = false) {
  Bytes b = {'I',
             'D',
             '3',
             3,
             0,
             static_cast<std::uint8_t>(footer ? 0x10 : 0),
             static_cast<std::uint8_t>((body >> 21) & 0x7F),
             static_cast<std::uint8_t>((body >> 14) & 0x7F),
             static_cast<std::uint8_t>((body >> 7) & 0x7F),
             static_cast<std::uint8_t>(body & 0x7F)};
  b.resize(b.size() + body, 0);
  if (footer) append(b, Bytes{'3', 'D', 'I', 4, 0, 0x10, b[6], b[7], b[8], b[9]});
  return b;
}

inline Bytes id3v1() {
  Bytes b(128, 0);
  b[0] = 'T';
  b[1] = 'A';
  b[2] = 'G';
  for (int i = 3; i < 33; ++i) b[i] = 'x';
  return b;
}

// An APEv2 tag with header and footer around `items` bytes of item data.
inline Bytes apeTag(std::uint32_t items = 40) {
  auto part = [&](bool header) {
    Bytes b;
    append(b, std::string("APETAGEX"));
    putLE32(b, 2000);
    putLE32(b, items + 32);  // items and footer
    putLE32(b, 1);
    putLE32(b, header ? 0xA0000000u : 0x80000000u);
    b.resize(b.size() + 8, 0);
    return b;
  };
  Bytes tag = part(true);
  tag.resize(tag.size() + items, 'a');
  append(tag, part(false));
  return tag;
}

// The first frame of `f` carrying a Xing ("Info" when `info`) header with
// both counts, after the side information.
inline Bytes xingFrame(const Frame& f, std::uint32_t frameCount, std::uint32_t byteCount,
                       int flags = 3, bool info = false) {
  Frame quiet = f;
  quiet.fill = 0;
  Bytes b = frame(quiet);
  std::uint8_t* x = b.data() + 4 + sideInfo(f);
  const char* id = info ? "Info" : "Xing";
  for (int i = 0; i < 4; ++i) x[i] = static_cast<std::uint8_t>(id[i]);
  putBE32(x + 4, static_cast<std::uint32_t>(flags));
  std::uint8_t* field = x + 8;
  if (flags & 1) {
    putBE32(field, frameCount);
    field += 4;
  }
  if (flags & 2) putBE32(field, byteCount);
  storeCrc(b, f);
  return b;
}

// The first frame of `f` carrying a VBRI header at byte 36.
inline Bytes vbriFrame(const Frame& f, std::uint32_t frameCount, std::uint32_t byteCount) {
  Frame quiet = f;
  quiet.fill = 0;
  Bytes b = frame(quiet);
  std::uint8_t* v = b.data() + 36;
  v[0] = 'V';
  v[1] = 'B';
  v[2] = 'R';
  v[3] = 'I';
  v[5] = 1;  // version
  putBE32(v + 10, byteCount);
  putBE32(v + 14, frameCount);
  storeCrc(b, f);
  return b;
}

// A RIFF/WAVE file: a "fmt " chunk, a "data" chunk holding `data`, and a
// trailing "LIST" chunk of `trailer` bytes.
inline Bytes riffWave(const Bytes& data, std::uint32_t trailer = 0) {
  Bytes b;
  append(b, std::string("RIFF"));
  putLE32(b, 0);
  append(b, std::string("WAVEfmt "));
  putLE32(b, 18);
  b.resize(b.size() + 18, 0);
  append(b, std::string("data"));
  putLE32(b, static_cast<std::uint32_t>(data.size()));
  append(b, data);
  if (data.size() % 2 == 1) b.push_back(0);
  if (trailer > 0) {
    append(b, std::string("LIST"));
    putLE32(b, trailer);
    b.resize(b.size() + trailer, 'L');
  }
  const std::uint32_t riffSize = static_cast<std::uint32_t>(b.size() - 8);
  b[4] = static_cast<std::uint8_t>(riffSize);
  b[5] = static_cast<std::uint8_t>(riffSize >> 8);
  b[6] = static_cast<std::uint8_t>(riffSize >> 16);
  b[7] = static_cast<std::uint8_t>(riffSize >> 24);
  return b;
}

// Bytes that can never hold a frame sync or a tag identifier.
inline Bytes garbage(std::size_t count) { return Bytes(count, 0x5A); }

}  // namespace tagwr::streamtest
