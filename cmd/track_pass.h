// One pass of tagwrcmd over one track: the per-track update pipeline, driven
// by the option record. Each pass opens its own track object and yields a
// status; the status of the last pass is the exit status of the run.
#pragma once

#include <string>

#include "cmd/tool_options.h"

namespace tagwr {

// Pass statuses; the CSV, XML and picture exports return their own codes.
enum TrackStatus : int {
  kTrackOk = 0,             // success, or nothing to do
  kTrackOpenFailed = 1,     // the track (or its output copy) could not be opened
  kTrackUpdateFailed = 2,   // a tag update or removal failed
  kTrackExportFailed = 3,   // the tag data export file could not be written
  kTrackCheckProblems = 4,  // the stream check reported problems
  kTrackPictureFailed = 5,  // the picture file could not be added
  kTrackRenameFailed = 7,   // renaming failed
};

struct TrackPassResult {
  int status = kTrackOk;
  // No later track is visited (the MPEG value output covers one track only).
  bool stopRun = false;
};

// Runs the pipeline on the track at `path`.
TrackPassResult processTrack(const ToolOptions& options, const std::string& path);

}  // namespace tagwr
