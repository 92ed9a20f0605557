// Field identifiers: the display names of the tag fields, in a fixed order.
// Tag comparisons report a difference as kFieldCodeBase + the field's index;
// the XML and CSV exports use the same names.
#pragma once

namespace tagwr {

enum class FieldId : int {
  kTitle = 0,
  kAlbum,
  kArtist,
  kComment,
  kYear,
  kTrack,
  kTracks,
  kGenre,
  kComposer,
  kOrigArtist,
  kCopyright,
  kUrl,
  kEncodedBy,
  kLyrics,
  kConductor,
  kLyricist,
  kPublisher,
  kOrchestra,
  kContent,
  kSubtitle,
  kEncSettings,
  kArtistUrl,
  kPodcast,
  kPodcastId,
  kPodcastFeed,
  kPodcastDesc,
  kPictureCount,
  kSet,
  kSets,
  kIsrc,
  kRecordTime,
  kReleaseTime,
  kBpm,
  kInitialKey,
  kCompilation,
  kAdvisory,
  kProducedNotice,
  kMood,
  kIswc,
  kUfidOwner,
  kUfidData,
};

inline constexpr int kFieldCount = 41;
inline constexpr int kFieldCodeBase = 103;  // comparison code of field 0

// The comparison code of a field.
constexpr int fieldCode(FieldId id) { return kFieldCodeBase + static_cast<int>(id); }

// The display name of field `index` (0..40), "" outside that range.
const char* fieldName(int index);
inline const char* fieldName(FieldId id) { return fieldName(static_cast<int>(id)); }

// The display name for comparison code `code` (103..143), "" for any other code.
const char* fieldNameForCode(int code);

}  // namespace tagwr
