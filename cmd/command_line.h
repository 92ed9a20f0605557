// The argument scan of tagwrcmd: turns the argument vector into the option
// record and the track list. Options begin with "-" or "/" and are matched
// without regard to case; "--name" deletes a field; "--" alone ends the
// options; every other argument, and every argument that begins with "/" and
// holds another "/", is a file name or pattern. Problems are reported on
// `out` and skipped: the scan always reads every argument.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cmd/tool_options.h"

namespace tagwr {

struct CommandLine {
  ToolOptions options;
  TrackList tracks;
  // A file argument or a track-like name found no file ("File not found",
  // "No files were found matching", "Failed to find the file"): the run must
  // not report success.
  bool fileMissing = false;
  // An option refused its value (missing, beginning with "-" or "/", or no
  // number where one is needed) and did nothing ("Missing value for -%s"):
  // the run must not report success either.
  bool valueMissing = false;
};

// Scans `arguments` (the argument vector without the program name) left to
// right. Help is wanted when there are no arguments at all. An argument of
// the verbosity form also raises the log level limit to 3.
CommandLine scanCommandLine(const std::vector<std::string>& arguments, std::FILE* out);

}  // namespace tagwr
