/*
 * Decodes one 4-byte MPEG audio frame header in stages, kind first, then bit rate, then frequency
 * and frame length, and stops at the first bad field so the caller still gets the fields decoded
 * so far. It also gives the Layer III side-information size and the long and short names for each
 * kind index. The kind index is the version index (0 for MPEG-1, 1 for MPEG-2, 2 for MPEG-2.5)
 * times three plus the layer minus one.
 */
#include "mpeg/stream_header.h"

#include "mpeg/sampling.h"

namespace tagwr {
namespace {

// Bit rates in kbit/s by index (ISO/IEC 11172-3 and 13818-3); 0 and 15 are
// invalid. MPEG-2 and MPEG-2.5 share their rows.
constexpr int kBitrates[5][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},  // M1 L1
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},     // M1 L2
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},      // M1 L3
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},     // M2 L1
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},          // M2 L2, L3
};

int bitrateRow(int versionClass, int layer) {
  if (versionClass == 1) return layer - 1;
  return layer == 1 ? 3 : 4;
}

}  // namespace

StreamHeader decodeStreamHeader(const std::uint8_t* p) {
  StreamHeader h;
  // The protection bit is the lowest bit of byte 1; when it is clear, a CRC follows the header.
  h.hasCrc = (p[1] & 0x01) == 0;

  // Bits 4..1 of byte 1: the version field (2 bits) and the layer field.
  const int versionField = (p[1] >> 3) & 0x03;
  const int layerField = (p[1] >> 1) & 0x03;
  // Returning here leaves the stage at kBadKind, so kind, versionClass and layer keep their zero
  // defaults.
  if (versionField == 1 || layerField == 0) return h;  // reserved version or layer
  h.versionClass = versionField == 3 ? 1 : versionField == 2 ? 2 : 25;
  h.layer = 4 - layerField;
  const int versionIndex = versionField == 3 ? 0 : versionField == 2 ? 1 : 2;
  // Example: version field 3 and layer field 1 give MPEG-1 Layer III, which is kind 0 * 3 + 3 - 1
  // = 2.
  h.kind = versionIndex * 3 + h.layer - 1;
  h.stage = StreamHeader::Stage::kBadBitrate;

  // The 4-bit index p[2] >> 4 runs from 0 to 15, so it always falls inside the 16 columns.
  const int bitrate = kBitrates[bitrateRow(h.versionClass, h.layer)][p[2] >> 4];
  if (bitrate == 0) return h;
  h.bitrateKbps = bitrate;
  h.stage = StreamHeader::Stage::kBadFrequency;

  const unsigned hz = samplingFrequencyHz(versionField, (p[2] >> 2) & 0x03);
  if (hz == 0) return h;
  h.frequencyHz = hz;
  h.mono = (p[3] >> 6) == 0x03;
  h.sideInfoBytes = streamSideInfoBytes(h.versionClass, h.mono);

  const std::int64_t padding = (p[2] >> 1) & 0x01;
  const std::int64_t rate = bitrate;
  if (h.layer == 1) {
    h.length = (12000 * rate / hz + padding) * 4;
  } else if (h.layer == 2 || h.versionClass == 1) {
    // Example: MPEG-1 Layer III at 128 kbit/s and 44100 Hz gives 18432000 / 44100 = 417 after
    // truncation, or 418 bytes with padding.
    h.length = 144000 * rate / hz + padding;
  } else {
    h.length = 72000 * rate / hz + padding;
  }
  h.stage = StreamHeader::Stage::kValid;
  return h;
}

int streamSideInfoBytes(int versionClass, bool mono) {
  if (versionClass == 1) return mono ? 17 : 32;
  return mono ? 9 : 17;
}

const char* streamKindName(int kind) {
  static const char* const kNames[kStreamKinds] = {
      "MPEG 1 Layer I",   "MPEG 1 Layer II",   "MPEG 1 Layer III",
      "MPEG 2 Layer I",   "MPEG 2 Layer II",   "MPEG 2 Layer III",
      "MPEG 2.5 Layer I", "MPEG 2.5 Layer II", "MPEG 2.5 Layer III"};
  // A kind outside 0 to 8 gives an empty name instead of reading past the table.
  return kind >= 0 && kind < kStreamKinds ? kNames[kind] : "";
}

const char* streamKindShortName(int kind) {
  static const char* const kNames[kStreamKinds] = {"M1 L1", "M1 L2",   "M1 L3",   "M2 L1",  "M2 L2",
                                                   "M2 L3", "M2.5 L1", "M2.5 L2", "M2.5 L3"};
  return kind >= 0 && kind < kStreamKinds ? kNames[kind] : "";
}

}  // namespace tagwr
