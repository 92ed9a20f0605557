#include "cmd/pipeline_stream.h"

#include <iostream>
#include <sstream>

#include "cmd/track_pass.h"
#include "mpeg/stream_check.h"
#include "support/file_map.h"

namespace tagwr {
namespace {

// A check that found nothing to complain about may still have found no
// stream: the checker counts neither an unknown format nor an empty stream
// as a problem.
bool holdsMpegFrames(const std::string& path) {
  MappedFile mapping;
  if (!mapping.map(path)) return false;
  StreamCheckState state;
  std::ostringstream ignored;
  analyseStream(mapping.data(), mapping.size(), state, ignored, nullptr);
  return state.unknownFormat < 0 && state.totalFrames() > 0;
}

}  // namespace

int checkStream(const std::string& path, bool fix) {
  const int problems = checkMpegStream(path, fix, std::cerr);
  if (problems == kStreamCheckUnreadable) return kTrackOpenFailed;
  if (problems > 0) return kTrackCheckProblems;
  return holdsMpegFrames(path) ? kTrackOk : kTrackOpenFailed;
}

}  // namespace tagwr
