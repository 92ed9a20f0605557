#include "cmd/pipeline_stream.h"

#include <iostream>

#include "cmd/track_pass.h"
#include "mpeg/stream_check.h"

namespace tagwr {

int checkStream(const std::string& path, bool fix) {
  const int problems = checkMpegStream(path, fix, std::cerr);
  // A file with no MPEG frames was not checked at all: that is no success.
  if (problems == kStreamCheckUnreadable || problems == kStreamCheckNoAudio) {
    return kTrackOpenFailed;
  }
  // A repair that was needed but not made is a failed rewrite of the track,
  // not a check that found problems (and mended them).
  if (problems == kStreamCheckRepairFailed || problems == kStreamCheckNothingKept) {
    return kTrackUpdateFailed;
  }
  return problems > 0 ? kTrackCheckProblems : kTrackOk;
}

}  // namespace tagwr
