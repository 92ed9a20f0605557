// Integer fields in a fixed byte order: big-endian and synchsafe fields of
// ID3 tags, AIFF chunks and MPEG headers, little-endian fields of APE tags,
// RIFF chunks and image headers. Readers take a pointer to at least as many
// bytes as the field has; callers check the bytes that remain first.
#pragma once

#include <cstdint>
#include <cstdio>

namespace tagwr {

inline std::uint16_t readLE16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t readLE32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::uint16_t readBE16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

inline std::uint32_t readBE24(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
}

inline std::uint32_t readBE32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

inline void writeBE16(std::uint8_t* p, std::uint16_t value) {
  p[0] = static_cast<std::uint8_t>(value >> 8);
  p[1] = static_cast<std::uint8_t>(value);
}

inline void writeBE32(std::uint8_t* p, std::uint32_t value) {
  p[0] = static_cast<std::uint8_t>(value >> 24);
  p[1] = static_cast<std::uint8_t>(value >> 16);
  p[2] = static_cast<std::uint8_t>(value >> 8);
  p[3] = static_cast<std::uint8_t>(value);
}

// Writes `value` as 4 bytes, most significant first. True when all 4 bytes
// were written.
inline bool writeBE32(std::FILE* file, std::uint32_t value) {
  if (file == nullptr) return false;
  std::uint8_t bytes[4];
  writeBE32(bytes, value);
  return std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
}

// Synchsafe integers (ID3v2 tag sizes, and frame sizes from version 2.4 on)
// keep 7 bits per byte, so that no byte has its top bit set.
inline constexpr std::uint32_t kMaxSynchsafe = 0x0FFFFFFF;

// The 28-bit value of 4 synchsafe bytes; the top bit of each byte is ignored.
inline std::uint32_t readSynchsafe32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0] & 0x7F) << 21) |
         (static_cast<std::uint32_t>(p[1] & 0x7F) << 14) |
         (static_cast<std::uint32_t>(p[2] & 0x7F) << 7) | (p[3] & 0x7F);
}

// True when none of the 4 bytes has its top bit set.
inline bool isSynchsafe32(const std::uint8_t* p) {
  return ((p[0] | p[1] | p[2] | p[3]) & 0x80) == 0;
}

// Writes the low 28 bits of `value` as 4 synchsafe bytes.
inline void writeSynchsafe32(std::uint8_t* p, std::uint32_t value) {
  p[0] = static_cast<std::uint8_t>((value >> 21) & 0x7F);
  p[1] = static_cast<std::uint8_t>((value >> 14) & 0x7F);
  p[2] = static_cast<std::uint8_t>((value >> 7) & 0x7F);
  p[3] = static_cast<std::uint8_t>(value & 0x7F);
}

}  // namespace tagwr
