// Entry of tagwrcmd: opens the log, scans the arguments, prints help or the
// version when asked and runs the per-track pipeline. Returns the exit status.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "cmd/command_line.h"
#include "cmd/track_pass.h"

namespace tagwr {

// The whole program: `argv[0]` names the program, the rest are scanned.
// Messages and reports go to standard output.
int runTool(int argc, char** argv);

using TrackPass = std::function<TrackPassResult(const ToolOptions&, const std::string&)>;

// Everything after the scan: the version line and the usage when asked (help
// processes no track), the silencing for the MPEG value options, "No target
// track specified" for an empty list, else `pass` on each track in order
// until one asks to stop the run or fails under -e. Returns the status of the
// last pass (0 when none ran), or 1 when that would be 0 but a named file was
// not found or an option refused its value.
int runCommandLine(CommandLine& commandLine, std::FILE* out, const TrackPass& pass = processTrack);

// The text of `argv0` before its last "/", or "" when it has none.
std::string programDirectory(const char* argv0);

}  // namespace tagwr
