// Fills a defaults set from the tags of a track or a tag data file, for the
// preferences window's "load defaults from a track" button.
#pragma once

#include <optional>

#include <QString>

#include "app/preferences_form.h"

namespace tagwr::app {

// Opens `path` (an MP3 or AIFF track, or a ".tdf" tag data file) with the
// engine and returns `current` with its values replaced by the track's:
// title, album, artist, comment, compilation, composer, copyright, encoded
// by, genre, track, number of tracks (none when unset), original artist,
// URL, year, and the picture from the first picture of the tag (none when
// the tag has no picture). The use flags of `current` are kept. A file with
// only an ID3v1 tag gives the values of that tag. Nothing when the file
// cannot be opened or carries neither tag.
std::optional<DefaultsSet> readDefaultsFromTrack(const QString& path, bool allowUnicode,
                                                 const DefaultsSet& current);

}  // namespace tagwr::app
