/*
 * Maps the numeric codes of a track's MPEG version, layer and channel mode to fixed display texts,
 * and builds the bit-rate text from a rate and two method flags. Each table lookup is
 * range-checked, so a code outside a table falls back to that table's "unknown" entry.
 */
#include "mpeg/track_names.h"

#include <cstdio>

namespace tagwr {

const char* mpegVersionName(int code) {
  static constexpr const char* kNames[] = {"MPEG-2.5 LSF", "RESERVED", "MPEG-2 LSF",
                                           "MPEG-1",       "UNKNOWN",  "AIFF"};
  if (code < 0 || code > 5) return kNames[4];
  return kNames[code];
}

const char* layerName(unsigned code) {
  static constexpr const char* kNames[] = {"layer 1", "layer 2", "layer 3", "unknown", ""};
  // Code 4 is inside the range and gives the empty text, not "unknown".
  if (code > 4) return kNames[3];
  return kNames[code];
}

const char* channelModeName(unsigned code) {
  static constexpr const char* kNames[] = {"Stereo", "Joint stereo",  "Dual channel",
                                           "Mono",   "Multi channel", "unknown"};
  if (code > 5) return kNames[5];
  return kNames[code];
}

const char* bitRateMethodName(bool vbr, bool estimated) {
  if (vbr) return estimated ? "VBR quick" : "VBR average";
  return estimated ? "CBR quick" : "CBR";
}

std::string bitRateText(unsigned kbps, bool vbr, bool estimated) {
  // snprintf cuts the text to 63 characters plus the terminator, so a longer result is truncated
  // rather than overflowing.
  char text[64];
  std::snprintf(text, sizeof text, "%d kbps (%s)", static_cast<int>(kbps),
                bitRateMethodName(vbr, estimated));
  return text;
}

}  // namespace tagwr
