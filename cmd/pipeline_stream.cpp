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
  return problems > 0 ? kTrackCheckProblems : kTrackOk;
}

}  // namespace tagwr
