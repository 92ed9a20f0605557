// Byte streams for the stream checker tests: runs of MPEG frames (made by
// tests/testing/mpeg_frames.h), ID3v1/ID3v2/APE tags, Xing and VBRI headers
// and RIFF wrappers, built in memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/testing/mpeg_frames.h"

namespace tagwr::streamtest {

using Bytes = std::vector<std::uint8_t>;

using testing::crc16;
using testing::frameLength;
using testing::layer3Crc;
using testing::MpegFrame;
using testing::sideInfoLength;

// MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, joint stereo: 417 bytes, with
// bodies of 0x11 (never 0xFF, so no sync hides in a body).
inline MpegFrame cbrFrame() {
  MpegFrame f;
  f.fill = 0x11;
  return f;
}

inline Bytes toBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline Bytes frame(const MpegFrame& f) { return toBytes(testing::mpegFrame(f)); }

inline void append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

inline void append(Bytes& to, const std::string& text) {
  to.insert(to.end(), text.begin(), text.end());
}

// `count` frames like `f`, their bodies filled with 1, 2, ... 100, 1, ...
// from `firstFill` on, so that each frame can be told from its neighbours.
inline Bytes frames(MpegFrame f, int count, int firstFill = 1) {
  f.fill = firstFill;
  f.numbered = true;
  return toBytes(testing::mpegFrames(count, f));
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
inline Bytes xingFrame(const MpegFrame& f, std::uint32_t frameCount, std::uint32_t byteCount,
                       int flags = 3, bool info = false) {
  MpegFrame quiet = f;
  quiet.fill = 0;
  std::string b = testing::mpegFrame(quiet);
  auto* x = reinterpret_cast<std::uint8_t*>(b.data()) + 4 + testing::sideInfoLength(f);
  const char* id = info ? "Info" : "Xing";
  for (int i = 0; i < 4; ++i) x[i] = static_cast<std::uint8_t>(id[i]);
  putBE32(x + 4, static_cast<std::uint32_t>(flags));
  std::uint8_t* field = x + 8;
  if (flags & 1) {
    putBE32(field, frameCount);
    field += 4;
  }
  if (flags & 2) putBE32(field, byteCount);
  testing::storeCrc(b, f);
  return toBytes(b);
}

// The first frame of `f` carrying a VBRI header at byte 36.
inline Bytes vbriFrame(const MpegFrame& f, std::uint32_t frameCount, std::uint32_t byteCount) {
  MpegFrame quiet = f;
  quiet.fill = 0;
  std::string b = testing::mpegFrame(quiet);
  auto* v = reinterpret_cast<std::uint8_t*>(b.data()) + 36;
  v[0] = 'V';
  v[1] = 'B';
  v[2] = 'R';
  v[3] = 'I';
  v[5] = 1;  // version
  putBE32(v + 10, byteCount);
  putBE32(v + 14, frameCount);
  testing::storeCrc(b, f);
  return toBytes(b);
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

// A stream assembled piece by piece, with the offset of each frame.
class StreamBuilder {
 public:
  // Appends one frame (bodies zero) and returns its offset; `fallbackLength`:
  // see testing::frameLength().
  std::size_t frame(MpegFrame f, std::size_t fallbackLength = 4) {
    const std::size_t at = bytes_.size();
    f.fill = 0;
    const std::string bytes = testing::mpegFrame(f, fallbackLength);
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return at;
  }
  void frames(const MpegFrame& f, int count) {
    for (int i = 0; i < count; ++i) frame(f);
  }
  void raw(const Bytes& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
  void text(const std::string& s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
  void zeros(std::size_t n) { bytes_.resize(bytes_.size() + n, 0); }
  // Overwrites bytes at `offset` (the stream grows when needed).
  void put(std::size_t offset, const std::string& s) {
    if (bytes_.size() < offset + s.size()) bytes_.resize(offset + s.size(), 0);
    std::copy(s.begin(), s.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
  }
  // An ID3v1 block: "TAG" and 125 zero bytes.
  void id3v1() {
    text("TAG");
    zeros(125);
  }

  std::size_t size() const { return bytes_.size(); }
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

// Bytes that can never hold a frame sync or a tag identifier.
inline Bytes garbage(std::size_t count) { return Bytes(count, 0x5A); }

}  // namespace tagwr::streamtest
