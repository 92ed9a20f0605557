// Display names of the track-information codes: MPEG version, layer, channel
// mode and the bit-rate method, plus the bit-rate text built from them. The
// texts are part of the reports and stay exactly as they are.
#pragma once

#include <string>

namespace tagwr {

// `mpegversion` 0..5: "MPEG-2.5 LSF", "RESERVED", "MPEG-2 LSF", "MPEG-1",
// "UNKNOWN", "AIFF". Any other code gives "UNKNOWN".
const char* mpegVersionName(int code);

// `layer` 0..4: "layer 1", "layer 2", "layer 3", "unknown", "" (AIFF). Any
// other code gives "unknown".
const char* layerName(unsigned code);

// `channelmode` 0..5: "Stereo", "Joint stereo", "Dual channel", "Mono",
// "Multi channel", "unknown". Any other code gives "unknown".
const char* channelModeName(unsigned code);

// "VBR average" (vbr), "VBR quick" (vbr and estimated), "CBR" (neither),
// "CBR quick" (estimated only).
const char* bitRateMethodName(bool vbr, bool estimated);

// "%d kbps (%s)" with `kbps` and the method name, at most 63 characters.
std::string bitRateText(unsigned kbps, bool vbr, bool estimated);

}  // namespace tagwr
