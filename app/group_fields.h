// The values of the group editor's window without the window: one value
// per field with its change box, the V1 and V2 enable boxes and the option
// boxes of the update. GroupFields is a plain value, so the worker of an
// update gets its own copy, taken on the main thread when the update starts;
// the controls are disabled for the whole update, so the copy cannot go
// stale.
//
// sharedFields() works out what the window shows for a group (the values
// all writable tracks share); applyV1Fields()/applyV2Fields() copy the
// fields whose change box is on into one track; numberedIsrc() numbers an
// ISRC per track.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>

namespace tagwr {
class ID3Tag;
}

namespace tagwr::app {

// The text fields, each with its own change box. V2 set and number of sets
// share the kV2Set box; kV2Sets has no box of its own.
enum class GroupField : int {
  kV1Title,
  kV1Artist,
  kV1Album,
  kV1Year,
  kV1Comment,
  kV1Genre,  // the genre name
  kV2Title,
  kV2Artist,
  kV2Album,
  kV2Year,
  kV2Tracks,
  kV2Genre,
  kV2Comment,
  kV2Composer,
  kV2OrigArtist,
  kV2Copyright,
  kV2Url,
  kV2EncodedBy,
  kV2Set,
  kV2Sets,
  kV2Conductor,
  kV2Lyricist,
  kV2Publisher,
  kV2Orchestra,
  kV2Content,
  kV2Subtitle,
  kV2ArtistUrl,
  kV2ReleaseTime,
  kV2RecordTime,
  kV2Isrc,
  kV2InitialKey,
  kV2Bpm,
  kV2PodcastId,
  kV2PodcastFeed,
  kV2PodcastDesc,
  kCount
};
inline constexpr int kGroupFieldCount = static_cast<int>(GroupField::kCount);
inline constexpr int kFirstV2Field = static_cast<int>(GroupField::kV2Title);

struct GroupFields {
  std::array<QString, kGroupFieldCount> text{};
  std::array<bool, kGroupFieldCount> change{};
  bool compilation = false;
  bool changeCompilation = false;
  bool podcast = false;
  bool changePodcast = false;
  QByteArray picture;     // the picture file's bytes; empty: no picture
  QString pictureFormat;  // "image/jpeg"...
  int pictureType = 3;
  bool changePicture = false;
  bool v1Present = false;  // the V1 (V2) enable box
  bool v2Present = false;
  bool replacePictures = false;     // mT2ReplacePicturesButton
  bool numberIsrc = false;          // mT2ISRCIncrementButton
  bool titleTrackFromFile = false;  // mSetTitleTrackFromFileButton
  bool copyV2ToV1 = false;          // mCopyV2DetailsButton
  bool imagesExist = false;         // every track shares the first picture shown

  QString& operator[](GroupField field) { return text[static_cast<int>(field)]; }
  const QString& operator[](GroupField field) const { return text[static_cast<int>(field)]; }
  bool& changed(GroupField field) { return change[static_cast<int>(field)]; }
  bool changed(GroupField field) const { return change[static_cast<int>(field)]; }

  // updateV1 / updateV2: the enable box on and a change box of that side on.
  bool updateV1() const;
  bool updateV2() const;
  // Every change box to `on` (the option boxes stay).
  void setAllChangeBoxes(bool on);
};

// What the window shows for `tracks`: the first track's values, emptied
// where a further writable track differs (read-only tracks are left out);
// compilation, V1 and V2 present when any track has them.
GroupFields sharedFields(const std::vector<const ID3Tag*>& tracks);

// Ticks the change box of every field whose value differs from `reference`'s
// (paste with "Set group check boxes on paste").
void tickDifferingBoxes(GroupFields& fields, const GroupFields& reference);

// Copies the V1 fields whose box is on into `track` (Latin-1, cut to the
// V1 lengths; the genre by its name).
void applyV1Fields(const GroupFields& fields, ID3Tag& track);

struct V2ApplyOptions {
  bool allowUnicode = true;  // keep texts Latin-1 cannot hold as Unicode
  bool addPictureToEnd = false;
};
// Copies the V2 fields whose box is on into `track`.
void applyV2Fields(const GroupFields& fields, ID3Tag& track, const V2ApplyOptions& options);

// The ISRC of track `index` when the field holds `isrc`: a text of more than
// 7 characters whose tail reads as a decimal number N > 0 becomes the first
// 7 characters and N + index ("%05d"), cut to 12 characters; anything else
// is returned unchanged.
QString numberedIsrc(const QString& isrc, int index);

}  // namespace tagwr::app
