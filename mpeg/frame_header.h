// MPEG audio frame headers: the 4-byte header word, its fields, the bit-rate
// tables of ISO/IEC 11172-3 and 13818-3 and the frame length rule. Pure
// functions over integers; nothing here touches a file.
#pragma once

#include <cstdint>

namespace tagwr {

// Layer codes as kept in the track information: the 2-bit layer field of the
// header XOR 3, so Layer I is 0, Layer II 1, Layer III 2 and the reserved
// field 3.
inline constexpr unsigned kLayerI = 0;
inline constexpr unsigned kLayerII = 1;
inline constexpr unsigned kLayerIII = 2;
inline constexpr unsigned kLayerReserved = 3;

// Version field values as stored in the header.
inline constexpr int kVersionMpeg25 = 0;
inline constexpr int kVersionReserved = 1;
inline constexpr int kVersionMpeg2 = 2;
inline constexpr int kVersionMpeg1 = 3;

// The fields of one header word (big-endian: byte 0 in bits 31..24).
struct FrameHeader {
  int version = 0;              // version field, bits 20..19
  unsigned layer = 0;           // layer code (field XOR 3)
  bool protectedByCrc = false;  // protection bit 16 clear
  unsigned bitrateIndex = 0;    // bits 15..12
  unsigned frequencyIndex = 0;  // bits 11..10
  unsigned padding = 0;         // bit 9
  unsigned channelMode = 0;     // bits 7..6
  bool copyrighted = false;     // bit 3
  bool original = false;        // bit 2
};

// True iff the top 11 bits of `word` are all set.
constexpr bool hasFrameSync(std::uint32_t word) { return (word & 0xFFE00000u) == 0xFFE00000u; }

// True iff the byte pair (0xFF, `second`) starts a header that may open a
// stream: the sync and a layer field of Layer I or Layer III (bit 1 set).
constexpr bool startsFirstHeader(std::uint8_t first, std::uint8_t second) {
  return first == 0xFF && (second & 0xE0) == 0xE0 && (second & 0x02) != 0;
}

// Splits a header word into its fields. Does not check the sync.
FrameHeader decodeFrameHeader(std::uint32_t word);

// Bit rate in kbit/s. Bit 0 of the version field picks the MPEG-1 rows (1) or
// the MPEG-2/2.5 rows (0). Free format (index 0), index 15, the reserved
// layer and out-of-range arguments give 0.
unsigned bitRateKbps(int versionField, unsigned layerCode, unsigned bitrateIndex);

// Frame length in bytes for bit rate `kbps` and frequency `hz` (> 0), with
// integer arithmetic truncating toward zero:
//   Layer I:                            (12000 * R / F + P) * 4
//   Layer II, and Layer III of MPEG-1:  144000 * R / F + P
//   Layer III of MPEG-2 and MPEG-2.5:   72000 * R / F + P
// A bit rate of 0 gives the padding alone. `hz` 0 gives 0. Meant for table
// rates (at most 448 kbit/s, so a frame is at most 2881 bytes).
unsigned frameLengthBytes(int versionField, unsigned layerCode, unsigned kbps, unsigned hz,
                          unsigned padding);

}  // namespace tagwr
