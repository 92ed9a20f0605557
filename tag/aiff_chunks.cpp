#include "tag/aiff_chunks.h"

#include <cctype>

#include "support/byte_order.h"

namespace tagwr {
namespace {

// The exponent of 2.0 (0x4000) has the integer part in the top mantissa bit
// and one more bit below it, so a rate's top 32 mantissa bits are shifted
// right by 30 minus the exponent's distance from it.
constexpr int kExponentBias = 0x4000;
constexpr int kRateShiftBase = 30;

}  // namespace

std::uint32_t aiffSampleRate(const std::uint8_t* extended) {
  // Sign bit set: a negative rate.
  if ((extended[0] & 0x80) != 0) return 0;
  const int exponent = (extended[0] << 8 | extended[1]) - kExponentBias;
  const std::uint32_t mantissa = readBE32(extended + 2);
  const int shift = kRateShiftBase - exponent;
  // A negative shift means a rate of 2^31 Hz or more; above 31 one below 1 Hz.
  if (shift < 0 || shift > 31) return 0;
  if (shift == 0) return mantissa;
  const std::uint32_t rate = mantissa >> shift;
  return rate + ((mantissa >> (shift - 1)) & 1);
}

AiffSoundFormat parseAiffComm(const std::uint8_t* values) {
  AiffSoundFormat format;
  format.channels = readBE16(values);
  format.sampleFrames = readBE32(values + 2);
  format.sampleSize = readBE16(values + 6);
  format.sampleRate = aiffSampleRate(values + 8);
  return format;
}

bool aiffIdEquals(const std::uint8_t* id, const char* name) {
  for (int i = 0; i < 4; ++i) {
    if (std::tolower(id[i]) != std::tolower(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

std::string aiffIdText(const std::uint8_t* id) {
  std::string text;
  for (int i = 0; i < 4; ++i) text += id[i] >= 32 && id[i] <= 126 ? static_cast<char>(id[i]) : '?';
  return text;
}

AiffChunkWalk walkAiffChunks(File& file, std::uint64_t offset) {
  AiffChunkWalk walk;
  const std::int64_t fileSize = file.size();
  const std::uint64_t end = fileSize > 0 ? static_cast<std::uint64_t>(fileSize) : 0;
  std::uint8_t header[kAiffChunkHeaderSize];
  while (offset < end) {
    if (end - offset < kAiffChunkHeaderSize ||
        file.readAt(header, kAiffChunkHeaderSize, offset) != kAiffChunkHeaderSize) {
      break;
    }
    offset += kAiffChunkHeaderSize;
    std::uint64_t size = readBE32(header + 4);
    size += size & 1;
    if (aiffIdEquals(header, "ID3 ")) {
      walk.foundId3 = true;
      walk.id3Offset = offset;
      walk.id3Size = size;
      break;
    }
    if (aiffIdEquals(header, "COMM") && size >= kAiffCommValuesSize) {
      std::uint8_t values[kAiffCommValuesSize];
      if (file.readAt(values, sizeof values, offset) != sizeof values) break;
      walk.foundComm = true;
      walk.format = parseAiffComm(values);
    }
    offset += size;
  }
  walk.endOffset = offset;
  return walk;
}

}  // namespace tagwr
