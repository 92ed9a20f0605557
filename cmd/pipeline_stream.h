// The tool's stream check (-check, -check fix): runs the stream checker on a
// track, its messages on standard error, and turns its result into the
// status of the pass.
#pragma once

#include <string>

namespace tagwr {

// Checks (and with `fix` repairs) the track at `path`. Returns kTrackOk for
// a clean MPEG stream, kTrackCheckProblems when problems were found (also
// after a repair), and kTrackOpenFailed when the file cannot be read, is
// empty, or holds no MPEG audio at all.
int checkStream(const std::string& path, bool fix);

}  // namespace tagwr
