// MPEG audio frame headers as the stream checker reads them: every header is
// validated in full (kind, bit rate, frequency) and measured with the exact
// frame-length rule of its layer and version. This parser is the checker's
// own; it keeps the stage at which a header failed, because the checker's
// counters record a header's kind even when its bit rate or frequency is bad.
#pragma once

#include <cstdint>

namespace tagwr {

// The nine frame kinds, in the order of the checker's counters.
inline constexpr int kStreamKinds = 9;

// True when the 4 bytes at `p` begin with the frame sync: 0xFF, then a byte
// with its top three bits set.
inline bool hasStreamSync(const std::uint8_t* p) { return p[0] == 0xFF && (p[1] & 0xE0) == 0xE0; }

struct StreamHeader {
  // How far the header got: each stage's fields are valid from it on.
  enum class Stage { kBadKind, kBadBitrate, kBadFrequency, kValid };

  Stage stage = Stage::kBadKind;
  bool hasCrc = false;  // protection bit clear; read at every stage
  // From kBadBitrate on:
  int kind = 0;          // counter index: (version class) * 3 + layer - 1
  int versionClass = 0;  // 1 (MPEG-1), 2 (MPEG-2) or 25 (MPEG-2.5)
  int layer = 0;         // 1, 2 or 3
  // From kBadFrequency on:
  int bitrateKbps = 0;
  // kValid only:
  unsigned frequencyHz = 0;
  bool mono = false;        // channel mode 11 (single channel)
  std::int64_t length = 0;  // frame length in bytes, header included
  int sideInfoBytes = 0;    // Layer III side information size S

  bool valid() const { return stage == Stage::kValid; }
};

// Decodes the 4 header bytes at `p` (the sync is not checked here).
StreamHeader decodeStreamHeader(const std::uint8_t* p);

// Side-information size S of a Layer III frame: MPEG-1 32 bytes, or 17 for a
// single channel; MPEG-2 and MPEG-2.5 17 bytes, or 9 for a single channel.
int streamSideInfoBytes(int versionClass, bool mono);

// "MPEG 1 Layer III" and so on for a counter index.
const char* streamKindName(int kind);

// "M1 L3" and so on: the short form used when a stream mixes kinds.
const char* streamKindShortName(int kind);

}  // namespace tagwr
