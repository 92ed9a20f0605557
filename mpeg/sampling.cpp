/*
 * Looks frequencies up in a table indexed by the raw version field and the frequency index, after
 * a range check that keeps the lookup inside the table.
 */
#include "mpeg/sampling.h"

namespace tagwr {

unsigned samplingFrequencyHz(int versionField, unsigned frequencyIndex) {
  static constexpr unsigned kTable[4][4] = {
      {11025, 12000, 8000, 0},   // MPEG-2.5
      {0, 0, 0, 0},              // reserved
      {22050, 24000, 16000, 0},  // MPEG-2
      {44100, 48000, 32000, 0},  // MPEG-1
  };
  if (versionField < 0 || versionField > 3 || frequencyIndex > 3) return 0;
  return kTable[versionField][frequencyIndex];
}

}  // namespace tagwr
