// The new name of a track's file, made from its tag values: by default the
// title (with the two-digit track number put in front later), optionally in
// an artist/album folder; or a user format of text and % codes whose '/'
// characters make sub-folders. This module only builds the texts; renaming
// the file is file_naming.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tag/id3_tag.h"

namespace tagwr {

// Where a track's file should go: `folder` (empty: the track's own folder;
// relative: under it; absolute: that folder), the file name `name` without
// extension, and the track number to put in front of it (0: none).
struct NamingPlan {
  std::string folder;
  std::string name;
  int number = 0;
};

// A title, artist or album as it goes into a file name. With `utf8Names` the
// text as UTF-8; otherwise an 8-bit value as stored and a Unicode value
// reduced to the characters 32..126. "" when absent or empty.
std::string nameText(const UnicodeText& text, bool utf8Names);

// Default naming of `track`: the title as the name, with `folder` the artist
// and, below it, the album (or the title when there is no album), and with
// `trackPrefix` the track number when it is set. Each text is one path
// component: a '/' in it becomes '_', and one that is ".." or "." becomes "_"
// (safe_names.h), so no tag value moves the track out of its folder. Empty
// when the track has no title.
std::optional<NamingPlan> defaultNaming(const ID3Tag& track, bool trackPrefix, bool folder,
                                        bool utf8Names);

// Format naming: `format` with its % codes replaced (see expandNameFormat),
// split at its last '/' into folder and name. Every folder component that is
// empty, "." or ".." becomes "_", and so does such a name; the folder is
// absolute only when the format itself starts with '/', never because a tag
// value does. Empty when no name is left.
std::optional<NamingPlan> formatNaming(const ID3Tag& track, std::string_view format,
                                       bool utf8Names);

// The text of `format` (at most 1023 bytes) with each % code replaced:
//   %% "%"; %A artist; %L album; %T title;
//   %N track number; %M number of tracks (both nothing when unset or 0);
//   %n track number padded with zeros to the width of the number of tracks;
//   %Y the first 4 characters of the year, else of the release time, else of
//      the record time;
//   %S play length as s, m.ss or h.mm.ss; %s play length in seconds;
//   %F, %f sampling frequency in kHz and Hz; %B, %b bit rate in kbps and
//      bps (each nothing when 0);
// any other code, and a '%' at the very end, gives nothing. Afterwards each
// of < > : " \ | ? * becomes '_'; '/' stays.
std::string expandNameFormat(const ID3Tag& track, std::string_view format, bool utf8Names);

}  // namespace tagwr
