/*
 * Picks the default or the format naming for a track and hands the resulting plan to
 * moveTrackFile.
 */
#include "exchange/file_naming.h"

#include <optional>

#include "tag/tag_copy.h"

namespace tagwr {

bool renameTrack(ID3Tag& track, bool trackPrefix, bool datePrefix, bool folder, bool utf8Names,
                 const char* format) {
  if (!track.tagdata.enabled && !track.v1data.enabled) return false;
  // Held until the function returns, so it covers both the naming and the move.
  const V1NamingFallback v1Source(track);
  const std::optional<NamingPlan> plan =
      format == nullptr || format[0] == '\0'
          ? defaultNaming(track, trackPrefix, folder, utf8Names)
          : formatNaming(track, format, utf8Names);
  if (!plan) return false;
  return moveTrackFile(track, *plan, datePrefix);
}

}  // namespace tagwr
