// Opening a track the way every pass of the tool does: a new track object
// whose AIFF corruption switch comes from -iac, loaded with the full audio
// scan and the write check.
#pragma once

#include <memory>
#include <string>

#include "cmd/tool_options.h"
#include "mpeg/track_info.h"
#include "tag/id3_tag.h"

namespace tagwr {

// The track at `path` opened with `scanMode`, or null when it cannot be
// opened. `checkWritable` runs the write check; steps that only read the
// track leave it out. A tag data file holds no audio, so it counts as opened
// when it carries either tag.
std::unique_ptr<ID3Tag> openPassTrack(const ToolOptions& options, const std::string& path,
                                      int scanMode = kFullScanMode, bool checkWritable = true);

}  // namespace tagwr
