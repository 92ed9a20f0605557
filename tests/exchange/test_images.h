// Tiny image headers made in code, one per format, enough for type detection
// and for measuring.
#pragma once

#include <cstdint>
#include <string>

namespace tagwr::testing {

inline std::string be16(unsigned v) { return {char(v >> 8), char(v & 0xFF)}; }
inline std::string be32(std::uint32_t v) { return be16(v >> 16) + be16(v & 0xFFFF); }
inline std::string le16(unsigned v) { return {char(v & 0xFF), char(v >> 8)}; }
inline std::string le32(std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

inline std::string pngImage(std::uint32_t w, std::uint32_t h, int depth, int colour,
                            const std::string& chunk = "IHDR") {
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + chunk + be32(w) + be32(h) + char(depth) +
         char(colour) + std::string(3, '\0') + be32(0);
}

// JFIF: SOI, a 16-byte APP0 segment, then a start-of-frame segment of
// `frameMarker` (0xC0 baseline, 0xC2 progressive) with three components.
inline std::string jpegImage(unsigned w, unsigned h, unsigned char frameMarker = 0xC0) {
  std::string app0 = std::string("\xFF\xE0", 2) + be16(16) + std::string("JFIF\0", 5) +
                     std::string("\x01\x01\x00\x00\x01\x00\x01\x00\x00", 9);
  std::string frame = std::string("\xFF", 1) + char(frameMarker) + be16(17) + char(8) + be16(h) +
                      be16(w) + char(3) + std::string(9, '\x11');
  return std::string("\xFF\xD8", 2) + app0 + frame + std::string("\xFF\xD9", 2);
}

inline std::string gifImage(unsigned w, unsigned h) {
  return "GIF89a" + le16(w) + le16(h) + std::string("\x80\x00\x00", 3);
}

inline std::string bmpImage(std::int32_t w, std::int32_t h, unsigned bits) {
  std::string s = "BM" + le32(54) + le32(0) + le32(54) + le32(40) + le32(std::uint32_t(w)) +
                  le32(std::uint32_t(h)) + le16(1) + le16(bits);
  return s + std::string(54 - s.size(), '\0');
}

// A TIFF whose first directory holds the width as a SHORT and the height as
// a LONG, in the byte order of `bigEndian`.
inline std::string tiffImage(unsigned w, std::uint32_t h, bool bigEndian) {
  auto u16 = bigEndian ? be16 : le16;
  auto u32 = bigEndian ? be32 : le32;
  std::string s = bigEndian ? std::string("MM\0*", 4) : std::string("II*\0", 4);
  s += u32(8) + u16(2);
  s += u16(256) + u16(3) + u32(1) + u16(w) + u16(0);
  s += u16(257) + u16(4) + u32(1) + u32(h);
  return s + u32(0);
}

}  // namespace tagwr::testing
