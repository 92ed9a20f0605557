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

bool sameText(FieldId field, const char* mine, const char* theirs) {
  TextValue a(mine);
  TextValue b(theirs);
  return sameValue(field, a, b);
}

bool sameText(FieldId field, const std::string& mine, const std::string& theirs) {
  return sameText(field, mine.c_str(), theirs.c_str());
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
  if (!sameText(F::kTitle, a.title, b.title)) return fieldCode(F::kTitle);
  if (!sameText(F::kAlbum, a.album, b.album)) return fieldCode(F::kAlbum);
  if (!sameText(F::kArtist, a.artist, b.artist)) return fieldCode(F::kArtist);
  if (!sameText(F::kComment, a.comment, b.comment)) return fieldCode(F::kComment);
  // A version 3 tag carries the record time's year when the year is empty;
  // both sides are taken as such a tag would hold them.
  if (!sameText(F::kYear, yearForVersion(a, version, false), yearForVersion(b, version, false))) {
    return fieldCode(F::kYear);
  }
  if (a.track != b.track) return fieldCode(F::kTrack);
  if (a.track != kUnsetNumber && a.tracks != b.tracks) return fieldCode(F::kTracks);
  if (!sameGenre(a.genre, b.genre)) return fieldCode(F::kGenre);
  if (!sameText(F::kComposer, a.composer, b.composer)) return fieldCode(F::kComposer);
  if (!sameText(F::kOrigArtist, a.origArtist, b.origArtist)) return fieldCode(F::kOrigArtist);
  if (!sameText(F::kCopyright, a.copyright, b.copyright)) return fieldCode(F::kCopyright);
  if (!sameText(F::kUrl, a.url.get(), b.url.get())) return fieldCode(F::kUrl);
  if (!sameText(F::kEncodedBy, a.encodedBy.get(), b.encodedBy.get())) {
    return fieldCode(F::kEncodedBy);
  }
  if (!sameText(F::kLyrics, a.lyrics, b.lyrics)) return fieldCode(F::kLyrics);
  if (!sameText(F::kConductor, a.conductor, b.conductor)) return fieldCode(F::kConductor);
  if (!sameText(F::kLyricist, a.lyricist, b.lyricist)) return fieldCode(F::kLyricist);
  if (!sameText(F::kPublisher, a.publisher, b.publisher)) return fieldCode(F::kPublisher);
  if (!sameText(F::kOrchestra, a.orchestra, b.orchestra)) return fieldCode(F::kOrchestra);
  if (!sameText(F::kContent, a.content, b.content)) return fieldCode(F::kContent);
  if (!sameText(F::kSubtitle, a.subtitle, b.subtitle)) return fieldCode(F::kSubtitle);
  if (!sameText(F::kEncSettings, a.encsettings, b.encsettings)) {
    return fieldCode(F::kEncSettings);
  }
  if (!sameText(F::kArtistUrl, a.artisturl.get(), b.artisturl.get())) {
    return fieldCode(F::kArtistUrl);
  }
  if (a.podcast != b.podcast) return fieldCode(F::kPodcast);
  if (!sameText(F::kPodcastId, a.podcastid, b.podcastid)) return fieldCode(F::kPodcastId);
  if (!sameText(F::kPodcastFeed, a.podcastfeed.get(), b.podcastfeed.get())) {
    return fieldCode(F::kPodcastFeed);
  }
  if (!sameText(F::kPodcastDesc, a.podcastdesc, b.podcastdesc)) {
    return fieldCode(F::kPodcastDesc);
  }
  if (pictureCount() != other.pictureCount()) return fieldCode(F::kPictureCount);
  if (setNumber(a.set) != setNumber(b.set)) return fieldCode(F::kSet);
  if (a.set != kUnsetNumber && a.sets != b.sets) return fieldCode(F::kSets);
  if (!sameText(F::kIsrc, a.isrc.get(), b.isrc.get())) return fieldCode(F::kIsrc);
  if (version > 3) {
    if (!sameText(F::kRecordTime, normalizedTime(a.recordtime), normalizedTime(b.recordtime))) {
      return fieldCode(F::kRecordTime);
    }
    if (!sameText(F::kReleaseTime, normalizedTime(a.releasetime), normalizedTime(b.releasetime))) {
      return fieldCode(F::kReleaseTime);
    }
  }
  if (!sameText(F::kBpm, a.bpm.get(), b.bpm.get())) return fieldCode(F::kBpm);
  if (!sameText(F::kInitialKey, a.initialkey.get(), b.initialkey.get())) {
    return fieldCode(F::kInitialKey);
  }
  if (a.compilation != b.compilation) return fieldCode(F::kCompilation);
  if (a.advisory != b.advisory) return fieldCode(F::kAdvisory);
  if (!sameText(F::kProducedNotice, a.producednotice.get(), b.producednotice.get())) {
    return fieldCode(F::kProducedNotice);
  }
  if (!sameText(F::kMood, a.mood.get(), b.mood.get())) return fieldCode(F::kMood);
  if (!sameText(F::kIswc, a.iswc.get(), b.iswc.get())) return fieldCode(F::kIswc);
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
