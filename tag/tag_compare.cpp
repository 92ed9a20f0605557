// ID3Tag::compareV2: the field-by-field comparison of the V2 data of two
// tracks that verifies every save. Texts are compared as trimmed values and a
// difference is logged with both values; numbers and flags are compared
// directly.
#include <algorithm>
#include <cstring>
#include <string>

#include "support/format.h"
#include "support/log.h"
#include "support/strings.h"
#include "support/text_value.h"
#include "tag/field_ids.h"
#include "tag/id3_tag.h"
#include "tag/id3v2_write_frames.h"
#include "tag/text_values.h"
#include "tag/version_limits.h"

namespace tagwr {
namespace {

// Compares two held texts; logs and returns false when they differ.
bool sameValue(FieldId field, TextValue& mine, TextValue& theirs) {
  if (mine.compare(theirs, true) == 0) return true;
  logMessage(kLogWarning, "%s: '%s' <> '%s'", fieldName(field), mine.utf8(), theirs.utf8());
  return false;
}

bool sameText(FieldId field, const UnicodeText& mine, const UnicodeText& theirs) {
  TextValue a(mine, true);
  TextValue b(theirs, true);
  return sameValue(field, a, b);
}

// Texts that may hold several values: both sides as a tag of `version`
// stores them (version 2.3 joins the values with "/").
bool sameValues(FieldId field, const UnicodeText& mine, const UnicodeText& theirs, int version) {
  return sameText(field, valuesAsStored(mine, version), valuesAsStored(theirs, version));
}

bool sameText(FieldId field, const char* mine, const char* theirs) {
  TextValue a(mine);
  TextValue b(theirs);
  return sameValue(field, a, b);
}

bool sameText(FieldId field, const std::string& mine, const std::string& theirs) {
  return sameText(field, mine.c_str(), theirs.c_str());
}

bool sameValues(FieldId field, const char* mine, const char* theirs, int version) {
  return sameText(field, valuesAsStored(mine, version), valuesAsStored(theirs, version));
}

// Genre names are matched ignoring case everywhere (a "(17)" reference reads
// back as the table's spelling), so 8-bit names that differ only in case
// are the same genre.
bool sameGenre(const UnicodeText& mine, const UnicodeText& theirs) {
  TextValue a(mine, true);
  TextValue b(theirs, true);
  if (a.compare(b, true) == 0) return true;
  if (mine.unicode == 0 && theirs.unicode == 0) {
    a.trim();
    b.trim();
    if (compareIgnoreCase(a.text().narrow(), b.text().narrow()) == 0 && !a.absent() &&
        !b.absent()) {
      return true;
    }
  }
  return sameValue(FieldId::kGenre, a, b);
}

// A part-of-set text written as "/%u" (a total without a number) reads back
// with the number 0, so 0 and unset are the same set number.
std::uint16_t setNumber(std::uint16_t value) { return value == 0 ? kUnsetNumber : value; }

std::string normalizedTime(const OwnedText& text) {
  return normalizeTimestamp(text.get(), true, false);
}

}  // namespace

int ID3Tag::compareV2(const ID3Tag& other, int version) const {
  const TagData& a = tagdata;
  const TagData& b = other.tagdata;
  if (v2loaded != other.v2loaded) {
    logMessage(kLogStatus, "Comparing V2 loaded state failed (%d != %d)", v2loaded ? 1 : 0,
               other.v2loaded ? 1 : 0);
  }
  if (a.enabled != b.enabled) {
    logMessage(kLogWarning, "Comparing V2 enabled state failed (%d != %d)", a.enabled ? 1 : 0,
               b.enabled ? 1 : 0);
  }
  if (!a.enabled || !b.enabled) return 0;

  using F = FieldId;
  if (!sameValues(F::kTitle, a.title, b.title, version)) return fieldCode(F::kTitle);
  if (!sameValues(F::kAlbum, a.album, b.album, version)) return fieldCode(F::kAlbum);
  if (!sameValues(F::kArtist, a.artist, b.artist, version)) return fieldCode(F::kArtist);
  if (!sameText(F::kComment, a.comment, b.comment)) return fieldCode(F::kComment);
  // A tag without a year gives back the record time's year (version 3
  // writes it as TYER, version 4 keeps it in TDRC); both sides are taken as
  // a reader finds them.
  if (!sameText(F::kYear, yearAsRead(a), yearAsRead(b))) {
    return fieldCode(F::kYear);
  }
  if (a.track != b.track) return fieldCode(F::kTrack);
  if (a.track != kUnsetNumber && a.tracks != b.tracks) return fieldCode(F::kTracks);
  if (!sameGenre(valuesAsStored(a.genre, version), valuesAsStored(b.genre, version))) {
    return fieldCode(F::kGenre);
  }
  if (!sameValues(F::kComposer, a.composer, b.composer, version)) return fieldCode(F::kComposer);
  if (!sameValues(F::kOrigArtist, a.origArtist, b.origArtist, version)) {
    return fieldCode(F::kOrigArtist);
  }
  if (!sameValues(F::kCopyright, a.copyright, b.copyright, version)) {
    return fieldCode(F::kCopyright);
  }
  if (!sameText(F::kUrl, a.url.get(), b.url.get())) return fieldCode(F::kUrl);
  if (!sameValues(F::kEncodedBy, a.encodedBy.get(), b.encodedBy.get(), version)) {
    return fieldCode(F::kEncodedBy);
  }
  if (!sameText(F::kLyrics, a.lyrics, b.lyrics)) return fieldCode(F::kLyrics);
  if (!sameValues(F::kConductor, a.conductor, b.conductor, version)) {
    return fieldCode(F::kConductor);
  }
  if (!sameValues(F::kLyricist, a.lyricist, b.lyricist, version)) return fieldCode(F::kLyricist);
  if (!sameValues(F::kPublisher, a.publisher, b.publisher, version)) {
    return fieldCode(F::kPublisher);
  }
  if (!sameValues(F::kOrchestra, a.orchestra, b.orchestra, version)) {
    return fieldCode(F::kOrchestra);
  }
  if (!sameValues(F::kContent, a.content, b.content, version)) return fieldCode(F::kContent);
  if (!sameValues(F::kSubtitle, a.subtitle, b.subtitle, version)) return fieldCode(F::kSubtitle);
  if (!sameValues(F::kEncSettings, a.encsettings, b.encsettings, version)) {
    return fieldCode(F::kEncSettings);
  }
  if (!sameText(F::kArtistUrl, a.artisturl.get(), b.artisturl.get())) {
    return fieldCode(F::kArtistUrl);
  }
  if (a.podcast != b.podcast) return fieldCode(F::kPodcast);
  if (!sameValues(F::kPodcastId, a.podcastid, b.podcastid, version)) {
    return fieldCode(F::kPodcastId);
  }
  if (!sameText(F::kPodcastFeed, a.podcastfeed.get(), b.podcastfeed.get())) {
    return fieldCode(F::kPodcastFeed);
  }
  if (!sameValues(F::kPodcastDesc, a.podcastdesc, b.podcastdesc, version)) {
    return fieldCode(F::kPodcastDesc);
  }
  if (pictureCount() != other.pictureCount()) return fieldCode(F::kPictureCount);
  if (setNumber(a.set) != setNumber(b.set)) return fieldCode(F::kSet);
  if (a.set != kUnsetNumber && a.sets != b.sets) return fieldCode(F::kSets);
  if (!sameValues(F::kIsrc, a.isrc.get(), b.isrc.get(), version)) return fieldCode(F::kIsrc);
  // Fields the written version has no frame for are not in the file to
  // compare with; the front end told the user so before saving.
  if (versionStoresField(F::kRecordTime, version)) {
    if (!sameText(F::kRecordTime, normalizedTime(a.recordtime), normalizedTime(b.recordtime))) {
      return fieldCode(F::kRecordTime);
    }
    if (!sameText(F::kReleaseTime, normalizedTime(a.releasetime), normalizedTime(b.releasetime))) {
      return fieldCode(F::kReleaseTime);
    }
  }
  if (!sameValues(F::kBpm, a.bpm.get(), b.bpm.get(), version)) return fieldCode(F::kBpm);
  if (!sameValues(F::kInitialKey, a.initialkey.get(), b.initialkey.get(), version)) {
    return fieldCode(F::kInitialKey);
  }
  if (a.compilation != b.compilation) return fieldCode(F::kCompilation);
  if (a.advisory != b.advisory) return fieldCode(F::kAdvisory);
  if (versionStoresField(F::kProducedNotice, version) &&
      !sameValues(F::kProducedNotice, a.producednotice.get(), b.producednotice.get(), version)) {
    return fieldCode(F::kProducedNotice);
  }
  if (versionStoresField(F::kMood, version) &&
      !sameValues(F::kMood, a.mood.get(), b.mood.get(), version)) {
    return fieldCode(F::kMood);
  }
  if (!sameValues(F::kIswc, a.iswc.get(), b.iswc.get(), version)) return fieldCode(F::kIswc);
  if (!sameText(F::kUfidOwner, a.uniqueid.owner.get(), b.uniqueid.owner.get())) {
    return fieldCode(F::kUfidOwner);
  }
  const std::int32_t n = std::clamp(std::min(a.uniqueid.datasize, b.uniqueid.datasize), 0, 64);
  if (std::memcmp(a.uniqueid.data, b.uniqueid.data, static_cast<std::size_t>(n)) != 0) {
    return fieldCode(F::kUfidData);
  }
  return 0;
}

}  // namespace tagwr
