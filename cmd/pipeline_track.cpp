#include "cmd/pipeline_track.h"

namespace tagwr {

std::unique_ptr<ID3Tag> openPassTrack(const ToolOptions& options, const std::string& path,
                                      int scanMode, bool checkWritable) {
  auto track = std::make_unique<ID3Tag>();
  track->ignoreaiffcorruption = options.ignoreAiffCorruption > 0;
  // Reading keeps every valid frame when the tool is asked to write them all.
  if (options.replaceMode >= 2) track->tagtype = 2;
  const bool opened = track->open(path.c_str(), scanMode, nullptr, checkWritable);
  if (opened || (track->istdf && (track->v1loaded || track->v2loaded))) return track;
  return nullptr;
}

}  // namespace tagwr
