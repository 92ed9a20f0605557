#include "cmd/track_pass.h"

namespace tagwr {

// The per-track update pipeline (report, stream check, exports, removal,
// copy, import, MPEG values, field update, save, renaming) runs here. Until it
// is built a pass leaves the track alone and succeeds.
TrackPassResult processTrack(const ToolOptions&, const std::string&) { return {}; }

}  // namespace tagwr
