// Renaming a track's file from its tag values, optionally moving it into a
// folder made from them (see name_format.h for the names). The file keeps
// its extension, an existing file is never replaced (a numbered variant of
// the name is taken instead), and the track's `path` follows the file.
#pragma once

#include <string>

#include "exchange/name_format.h"
#include "tag/id3_tag.h"

namespace tagwr {

// Renames the file of the opened `track`. With an absent or empty `format`
// the default naming is used (title; `trackPrefix` puts the two-digit track
// number in front; `folder` files the track under artist/album); otherwise
// the format naming, which ignores `trackPrefix` and `folder`. `datePrefix`
// puts today's date (YYYYMMDD-) in front of the name; `utf8Names` takes the
// tag texts as UTF-8. A track with an ID3v1 tag only is named from its
// ID3v1 values (V1NamingFallback): its ID3v2 tag is out of use and unmarked
// again afterwards.
//
// Returns true when the file has its new name, already had it, or no free
// variant of the name was found (it then keeps its name); false when the
// track has no tag, the naming gives no name, or the rename fails ("Failed to
// rename the file" is logged).
bool renameTrack(ID3Tag& track, bool trackPrefix, bool datePrefix, bool folder, bool utf8Names,
                 const char* format);

// Moves the track's file to the place `plan` describes, with today's date in
// front of the name when `datePrefix` is set. The folder is created (0777
// before the process mask) when missing; when it cannot be, the file stays
// in its own folder. The plan's folder and name are made safe first
// (safe_names.h: no "." or ".." component, no '/' in the name), so a plan
// from any source keeps the track in its own folder or below it, or in the
// absolute folder the plan names. Results as renameTrack.
bool moveTrackFile(ID3Tag& track, const NamingPlan& plan, bool datePrefix);

}  // namespace tagwr
