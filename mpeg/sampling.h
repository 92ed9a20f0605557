// Sampling frequencies of MPEG audio frame headers.
#pragma once

namespace tagwr {

// Frequency in Hz for the 2-bit version field of a frame header (0 MPEG-2.5,
// 1 reserved, 2 MPEG-2, 3 MPEG-1) and its 2-bit frequency index. Reserved
// versions, index 3 and values out of range give 0.
unsigned samplingFrequencyHz(int versionField, unsigned frequencyIndex);

}  // namespace tagwr
