// The checks the single-track editor runs while a field is typed: the value
// the tag will store for the text, and whether the difference deserves the
// warning icon beside the field. Pure functions of their arguments; any
// thread.
#pragma once

#include <QString>

namespace tagwr::app {

enum class CheckedField {
  kV1Title,
  kV1Artist,
  kV1Album,
  kV1Comment,
  kV1Track,
  kIsrc,
  kInitialKey,
  kReleaseTime,
  kRecordTime,
  kPodcastId,
};

// What the tag keeps of `typed`: V1 title, artist and album the first 30
// characters, the V1 comment 29 (the 30th byte of the block holds the
// track), the V1 track the number modulo 256 (empty for 255 and 256, which
// the block cannot tell from "no track", and for a text that is no number),
// ISRC 12 characters, the initial key 3, the release and record times their
// normalised timestamp (date and time parted by a space, as the field shows
// it). The podcast ID is stored as typed.
QString storedValue(CheckedField field, const QString& typed);

// True when the icon shows: the stored value is empty while the text is
// not, or both are non-empty and differ. The podcast ID instead warns while
// it is empty with the podcast box on, and never with the box off.
bool showsWarning(CheckedField field, const QString& typed, bool podcastOn = false);

// The tooltip of the warning icon of `field`.
QString warningTooltip(CheckedField field);

}  // namespace tagwr::app
