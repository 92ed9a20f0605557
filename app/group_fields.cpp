/*
 * Moves tag values between an ID3Tag and the window-independent GroupFields. fieldsOf turns one
 * track into texts and flags, and sharedFields folds several tracks into what they share.
 * applyV1Fields and applyV2Fields write back only the fields whose change box is on, and enable
 * the tag they write. The slot tables pair each V2 text field with a TagData member once, so
 * reading and writing cover the same fields.
 */
#include "app/group_fields.h"

#include <algorithm>
#include <string>

#include "app/controls/latin_text.h"
#include "support/genres.h"
#include "support/strings.h"
#include "support/unicode_text.h"
#include "tag/fixed_text.h"
#include "tag/id3_tag.h"

namespace tagwr::app {
namespace {

using F = GroupField;

// The Unicode text fields of the ID3v2 tag and where they live.
struct UnicodeSlot {
  GroupField field;
  UnicodeText TagData::*member;
};
constexpr UnicodeSlot kUnicodeSlots[] = {
    {F::kV2Title, &TagData::title},           {F::kV2Artist, &TagData::artist},
    {F::kV2Album, &TagData::album},           {F::kV2Genre, &TagData::genre},
    {F::kV2Comment, &TagData::comment},       {F::kV2Composer, &TagData::composer},
    {F::kV2OrigArtist, &TagData::origArtist}, {F::kV2Copyright, &TagData::copyright},
    {F::kV2Conductor, &TagData::conductor},   {F::kV2Lyricist, &TagData::lyricist},
    {F::kV2Publisher, &TagData::publisher},   {F::kV2Orchestra, &TagData::orchestra},
    {F::kV2Content, &TagData::content},       {F::kV2Subtitle, &TagData::subtitle},
    {F::kV2PodcastId, &TagData::podcastid},   {F::kV2PodcastDesc, &TagData::podcastdesc},
};

// The Latin-1 text fields set directly.
struct LatinSlot {
  GroupField field;
  OwnedText TagData::*member;
};
constexpr LatinSlot kLatinSlots[] = {
    {F::kV2Url, &TagData::url},
    {F::kV2EncodedBy, &TagData::encodedBy},
    {F::kV2ArtistUrl, &TagData::artisturl},
    {F::kV2PodcastFeed, &TagData::podcastfeed},
    {F::kV2Bpm, &TagData::bpm},
};

QString latin(const char* text) { return LatinText::convertToISOLatin1String(text); }
QString latin(const OwnedText& text) { return latin(text.get()); }
QByteArray toLatin(const QString& text) {
  return QByteArray(LatinText::createISOLatin1String(text, false).bytes.constData());
}
// kUnsetNumber marks an absent number and shows as empty text.
QString number(std::uint16_t value) {
  return value == kUnsetNumber ? QString() : QString::number(value);
}
// The reverse of number(). Text that is not an integer, is 0 or less, or is kUnsetNumber or more
// stores kUnsetNumber: "7" stores 7, while "0" and "x" store unset.
std::uint16_t numberOrUnset(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok && value > 0 && value < kUnsetNumber ? static_cast<std::uint16_t>(value) : kUnsetNumber;
}
QString v1Genre(std::uint8_t genre) {
  return genre == kUnsetV1Byte ? QString() : QString::fromLatin1(genreName(genre));
}

// Change and option boxes stay off. A tag counts as present when it is enabled or was loaded. Only
// the first picture is taken, and only if it has data.
GroupFields fieldsOf(const ID3Tag& track) {
  GroupFields f;
  const TagData& d = track.tagdata;
  const V1Tag& v1 = track.v1data;
  f[F::kV1Title] = latin(v1.title);
  f[F::kV1Artist] = latin(v1.artist);
  f[F::kV1Album] = latin(v1.album);
  f[F::kV1Year] = latin(v1.year);
  f[F::kV1Comment] = latin(v1.comment);
  f[F::kV1Genre] = v1Genre(v1.genre);
  for (const UnicodeSlot& slot : kUnicodeSlots)
    f[slot.field] = LatinText::fromTagText(d.*slot.member);
  for (const LatinSlot& slot : kLatinSlots) f[slot.field] = latin(d.*slot.member);
  f[F::kV2Year] = latin(d.year);
  f[F::kV2Tracks] = number(d.tracks);
  f[F::kV2Set] = number(d.set);
  f[F::kV2Sets] = number(d.sets);
  f[F::kV2ReleaseTime] = latin(d.releasetime);
  f[F::kV2RecordTime] = latin(d.recordtime);
  f[F::kV2Isrc] = latin(d.isrc);
  f[F::kV2InitialKey] = latin(d.initialkey);
  f.compilation = d.compilation;
  f.podcast = d.podcast;
  f.v1Present = v1.enabled || track.v1loaded;
  f.v2Present = d.enabled || track.v2loaded;
  if (const PictureEntry* picture = track.picture(0); picture != nullptr && picture->data) {
    f.picture = QByteArray(reinterpret_cast<const char*>(picture->data.get()), picture->size);
    f.pictureFormat = QString::fromLatin1(picture->format);
    f.pictureType = picture->type;
  }
  return f;
}

void setUnicode(UnicodeText& value, const QString& text, bool allowUnicode) {
  LatinText::toTagText(text, allowUnicode, value);
}

}  // namespace

bool GroupFields::updateV1() const {
  return v1Present &&
         std::any_of(change.begin(), change.begin() + kFirstV2Field, [](bool on) { return on; });
}

bool GroupFields::updateV2() const {
  return v2Present &&
         (std::any_of(change.begin() + kFirstV2Field, change.end(), [](bool on) { return on; }) ||
          changeCompilation || changePodcast || changePicture);
}

void GroupFields::setAllChangeBoxes(bool on) {
  change.fill(on);
  changeCompilation = changePodcast = changePicture = on;
}

GroupFields sharedFields(const std::vector<const ID3Tag*>& tracks) {
  if (tracks.empty()) return {};
  // The first track seeds every value whether or not it is read-only. A later writable track can
  // only empty a text, so titles "A", "A", "B" leave the title empty.
  GroupFields shared = fieldsOf(*tracks.front());
  // The picture is shared only if the first track has one and every later writable track's picture
  // has the same bytes. Format and type come from the first track.
  bool pictureShared = !shared.picture.isEmpty();
  for (std::size_t i = 1; i < tracks.size(); ++i) {
    const ID3Tag& track = *tracks[i];
    if (track.readonly) continue;
    const GroupFields other = fieldsOf(track);
    for (int f = 0; f < kGroupFieldCount; ++f) {
      if (shared.text[f] != other.text[f]) shared.text[f].clear();
    }
    // Compilation and presence stay on when any track has them; podcast stays on only when all
    // tracks have it.
    shared.compilation = shared.compilation || other.compilation;
    shared.podcast = shared.podcast && other.podcast;
    shared.v1Present = shared.v1Present || other.v1Present;
    shared.v2Present = shared.v2Present || other.v2Present;
    if (other.picture != shared.picture) pictureShared = false;
  }
  if (!pictureShared) {
    shared.picture.clear();
    shared.pictureFormat.clear();
  }
  shared.imagesExist = pictureShared;
  return shared;
}

void tickDifferingBoxes(GroupFields& fields, const GroupFields& reference) {
  for (int f = 0; f < kGroupFieldCount; ++f) {
    // Boxes are only ticked here, never cleared.
    if (fields.text[f] != reference.text[f]) fields.change[f] = true;
  }
  if (fields.compilation != reference.compilation) fields.changeCompilation = true;
  if (fields.podcast != reference.podcast) fields.changePodcast = true;
  if (fields.picture != reference.picture) fields.changePicture = true;
}

void applyV1Fields(const GroupFields& fields, ID3Tag& track) {
  V1Tag& v1 = track.v1data;
  const auto put = [&](GroupField field, auto& target) {
    if (fields.changed(field)) copyToField(target, toLatin(fields[field]).constData());
  };
  put(F::kV1Title, v1.title);
  put(F::kV1Artist, v1.artist);
  put(F::kV1Album, v1.album);
  put(F::kV1Comment, v1.comment);
  put(F::kV1Year, v1.year);
  if (fields.changed(F::kV1Genre)) {
    const int genre = genreIndex(toLatin(fields[F::kV1Genre]).constData(), false);
    // A name that genreIndex does not find (a negative result) stores the unset genre byte.
    v1.genre = genre < 0 ? kUnsetV1Byte : static_cast<std::uint8_t>(genre);
  }
  // The V1 tag is enabled on every call, even when no V1 box is on.
  v1.enabled = true;
}

void applyV2Fields(const GroupFields& fields, ID3Tag& track, const V2ApplyOptions& options) {
  TagData& d = track.tagdata;
  for (const UnicodeSlot& slot : kUnicodeSlots) {
    if (fields.changed(slot.field))
      setUnicode(d.*slot.member, fields[slot.field], options.allowUnicode);
  }
  for (const LatinSlot& slot : kLatinSlots) {
    if (fields.changed(slot.field))
      setText(d.*slot.member, toLatin(fields[slot.field]).constData());
  }
  if (fields.changed(F::kV2Year)) copyToField(d.year, toLatin(fields[F::kV2Year]).constData());
  if (fields.changed(F::kV2Tracks)) d.tracks = numberOrUnset(fields[F::kV2Tracks]);
  // kV2Sets has no box of its own, so both numbers are written whenever the kV2Set box is on.
  if (fields.changed(F::kV2Set)) {
    d.set = numberOrUnset(fields[F::kV2Set]);
    d.sets = numberOrUnset(fields[F::kV2Sets]);
  }
  if (fields.changed(F::kV2ReleaseTime))
    track.setReleaseTime(toLatin(fields[F::kV2ReleaseTime]).constData());
  if (fields.changed(F::kV2RecordTime))
    track.setRecordTime(toLatin(fields[F::kV2RecordTime]).constData());
  if (fields.changed(F::kV2Isrc)) track.setIsrc(toLatin(fields[F::kV2Isrc]).constData());
  if (fields.changed(F::kV2InitialKey))
    track.setInitialKey(toLatin(fields[F::kV2InitialKey]).constData());
  if (fields.changeCompilation) d.compilation = fields.compilation;
  if (fields.changePodcast) d.podcast = fields.podcast;
  if (fields.changePicture) {
    // Replacing removes every existing picture first, so an empty picture with this option leaves
    // the track with none.
    if (fields.replacePictures) {
      while (track.pictureCount() > 0) track.removePicture(0);
    }
    if (!fields.picture.isEmpty()) {
      const QByteArray format = fields.pictureFormat.toLatin1();
      track.addPicture(reinterpret_cast<const std::uint8_t*>(fields.picture.constData()),
                       static_cast<std::int32_t>(fields.picture.size()), format.constData(),
                       !options.addPictureToEnd);
    }
  }
  d.enabled = true;
}

QString numberedIsrc(const QString& isrc, int index) {
  // Example: "ABCDE1200007" with index 3 reads N = 7 and gives "ABCDE12" + "00010". A tail that is
  // not a decimal number, or an N of 0 or above 0x7FFFFFFF, leaves the text unchanged.
  if (isrc.size() <= 7) return isrc;
  bool ok = false;
  const long long n = isrc.mid(7).toLongLong(&ok, 10);
  if (!ok || n <= 0 || n > 0x7FFFFFFF) return isrc;
  const QString numbered =
      isrc.left(7) + QStringLiteral("%1").arg(n + index, 5, 10, QLatin1Char('0'));
  // The width 5 pads but does not cut, so a six-digit sum is cut by the 12-character limit: N =
  // 99999 with index 1 gives "ABCDE1210000".
  return numbered.left(12);
}

}  // namespace tagwr::app
