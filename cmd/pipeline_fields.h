// The field update of the tool: applies every field option of the record to
// an opened track, in a fixed order, and marks the tags it touched for
// saving. Saving itself is the caller's step.
#pragma once

#include <cstdio>

#include "cmd/tool_options.h"
#include "tag/id3_tag.h"

namespace tagwr {

// Applies the ID3v1 options, then the ID3v2 numbers, texts and flags, the
// podcast values, the lyrics and the pictures (-rim and -ir remove every
// picture before -im/-ir adds the new one) to `track`. V2 texts keep Unicode
// only where a character needs it; 8-bit fields get ISO-8859-1. When an
// ID3v1 option was given `v1data.enabled` and `v1changed` are set, when an
// ID3v2-level option was given `tagdata.enabled` and `v2changed`.
//
// Returns kTrackPictureFailed (5) when the picture file could not be added
// (its message goes to `out`; every other field is still applied), else 0.
int applyFieldOptions(const ToolOptions& options, ID3Tag& track, std::FILE* out = stdout);

}  // namespace tagwr
