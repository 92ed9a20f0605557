// Reading AIFF and AIFC files: the "FORM" header, the walk over the chunks
// that finds the sound format ("COMM") and the ID3v2 tag ("ID3 "), and the
// 80-bit sample rate. All integers are big-endian; chunk data is padded to
// an even length.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "support/file.h"

namespace tagwr {

inline constexpr std::size_t kAiffFormHeaderSize = 12;  // "FORM", size, form type
inline constexpr std::size_t kAiffChunkHeaderSize = 8;  // identifier, size
inline constexpr std::size_t kAiffCommValuesSize = 18;  // the COMM fields read here

// The sound format of a "COMM" chunk.
struct AiffSoundFormat {
  std::uint16_t channels = 0;
  std::uint32_t sampleFrames = 0;
  std::uint16_t sampleSize = 0;  // bits per sample
  std::uint32_t sampleRate = 0;  // Hz; 0 when unknown or not representable
};

// The sample rate in Hz from an 80-bit extended float (16-bit sign and
// exponent, 64-bit mantissa): the top 32 mantissa bits shifted right by
// 30 - (exponent - 0x4000), rounded up when the last bit shifted out is 1.
// A rate that is negative, below 1 or not below 2^31 gives 0.
std::uint32_t aiffSampleRate(const std::uint8_t* extended);

// The four sound parameters at the start of a "COMM" chunk's data.
AiffSoundFormat parseAiffComm(const std::uint8_t* values);

// Where the chunk walk ended.
struct AiffChunkWalk {
  bool foundComm = false;
  AiffSoundFormat format;
  bool foundId3 = false;
  std::uint64_t id3Offset = 0;  // offset of the "ID3 " chunk's data
  std::uint64_t id3Size = 0;    // its size as the chunk header gives it
  std::uint64_t endOffset = 0;  // where the walk stopped
};

// Walks the chunks from `offset` (just after the form type) until an "ID3 "
// chunk (case-insensitive), the end of the file or a chunk that cannot be
// skipped. "COMM" chunks of more than 17 bytes give the sound format (the
// last one wins). Never reads before `offset`; every offset is 64-bit.
AiffChunkWalk walkAiffChunks(File& file, std::uint64_t offset);

// True when the 4 bytes at `id` equal `name` ignoring ASCII case.
bool aiffIdEquals(const std::uint8_t* id, const char* name);

// The 4 bytes at `id` as shown in messages: bytes outside 32..126 become "?".
std::string aiffIdText(const std::uint8_t* id);

}  // namespace tagwr
