// The tool's tag data export (-export file): the ID3v2 tag of a track
// followed by its 128-byte ID3v1 block, written to a new file. An existing
// file is never replaced; the export goes to the first free numbered variant
// of the name instead ("tags.tdf", "tags-1.tdf", ... "tags-99.tdf").
#pragma once

#include <string>

#include "cmd/tool_options.h"

namespace tagwr {

// Exports the tags of the track at `trackPath` to a free name derived from
// `file`. Returns kTrackOk, kTrackOpenFailed when the track cannot be opened
// (the new file is removed again), or kTrackExportFailed when no free name
// exists or the file cannot be created or written ("Failed to write the tag
// data to the file '%s' (%d)" with the system error number is printed).
int exportTagDataFile(const ToolOptions& options, const std::string& trackPath,
                      const std::string& file);

}  // namespace tagwr
