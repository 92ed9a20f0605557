// The values the single-track editor shows, one text per field, and their
// exchange with a track's tag records. The editor window binds its widgets
// to these values (the user tab's widgets to the same values as their twins
// on the standard tabs, which is what keeps each pair mirrored); the
// controller and the tests work on them without any widget.
//
// Pure data and functions; any thread, one object per thread.
#pragma once

#include <array>
#include <cstddef>

#include <QString>

namespace tagwr {
class ID3Tag;
}

namespace tagwr::app {

enum class Field : int {
  // The ID3v1 tag; the genre is the menu's name ("" when the tag has none).
  kV1Title,
  kV1Artist,
  kV1Album,
  kV1Year,
  kV1Comment,
  kV1Track,
  kV1Genre,
  // The ID3v2 tag.
  kTrack,
  kTracks,
  kTitle,
  kArtist,
  kAlbum,
  kYear,
  kGenre,
  kComment,
  kComposer,
  kOrigArtist,
  kCopyright,
  kUrl,
  kEncodedBy,
  kSet,
  kSets,
  kConductor,
  kLyricist,
  kPublisher,
  kOrchestra,
  kContent,
  kSubtitle,
  kIsrc,
  kReleaseTime,
  kRecordTime,
  kInitialKey,
  kBpm,
  kArtistUrl,
  kPodcastId,
  kPodcastFeed,
  kPodcastDesc,
  kLyrics,
  kCount
};

inline constexpr std::size_t kFieldCount = static_cast<std::size_t>(Field::kCount);

inline bool isV1Field(Field field) { return field <= Field::kV1Genre; }

// The name a field goes by in logs, quick lists and accessible names.
const char* fieldName(Field field);

// The preferences key of the field's quick list (previous entries); null
// for a field without one.
const char* quickListKey(Field field);

struct TrackFields {
  std::array<QString, kFieldCount> texts{};
  bool v1Enabled = false;
  bool v2Enabled = false;
  bool compilation = false;
  bool podcast = false;
  int rating = 0;    // stars 0..5
  int advisory = 0;  // 0 none, 1 explicit, 2 clean

  QString& operator[](Field field) { return texts[static_cast<std::size_t>(field)]; }
  const QString& operator[](Field field) const { return texts[static_cast<std::size_t>(field)]; }
};

// The fields of the track's tags as the window shows them: Latin-1 texts as
// they are, Unicode texts decoded, unset numbers empty, timestamps with a
// space between date and time.
TrackFields readFields(const ID3Tag& track);

// Puts the V1 fields into the track's ID3v1 record: texts reduced to the
// characters the tag keeps and cut to the block's widths, the track by the
// rule of the warning table, the genre by name (none when empty or
// unknown), and the enable box.
void writeV1Fields(const TrackFields& fields, ID3Tag& track);

// Puts the V2 fields into `tagdata`; texts with characters beyond Latin-1
// stay Unicode only with `allowUnicode`. Pictures, user texts and kept
// frames are not touched.
void writeV2Fields(const TrackFields& fields, bool allowUnicode, ID3Tag& track);

}  // namespace tagwr::app
