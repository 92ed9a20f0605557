// The track type of a path, decided from its extension alone: ".mp3" (MPEG
// audio), ".aif" (AIFF and AIFC, so ".aiff" and ".aifc" match too) and ".tdf"
// (tag data file). The test needs no file and no track object, so the command
// line also uses it to tell a missing track from an unrecognised argument.
#pragma once

#include <string_view>

namespace tagwr {

enum class TrackFileType {
  None,  // not a track
  Mp3,
  Aiff,
  Tdf,
};

// The extension is the text from the last "." of the file-name part (after
// the last "/"); its first four characters are compared without regard to
// case. Returns None when the file name has no "." or no known extension.
TrackFileType fileTypeFromPath(std::string_view path);

}  // namespace tagwr
