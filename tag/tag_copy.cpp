// Moving tag data between the two tag versions of one track and between
// tracks: ID3Tag::copyV1ToV2, ID3Tag::copyV2ToV1, ID3Tag::importFrom and the
// copy constructor built on it. Every value is copied deeply; a Unicode text
// stays Unicode and an 8-bit text stays 8-bit.
#include "tag/tag_copy.h"

#include <cstring>
#include <string>

#include "support/genres.h"
#include "support/strings.h"
#include "support/text_value.h"
#include "support/unicode_text.h"
#include "tag/fixed_text.h"
#include "tag/id3_tag.h"
#include "tag/text_values.h"

namespace tagwr {
namespace {

// Character limits of the V1Tag arrays, each of which holds one more byte for the terminator: 30
// for title, artist and album, 29 for the comment and 4 for the year.
constexpr std::size_t kV1TextChars = 30;
constexpr std::size_t kV1CommentChars = 29;
constexpr std::size_t kYearChars = 4;

// strnlen caps the read at maxChars, so a slot filled to its limit gives exactly that many
// characters and nothing past it.
void setNarrowField(UnicodeText& dst, const char* text, std::size_t maxChars) {
  setNarrow(dst, std::string_view(text, strnlen(text, maxChars)));
}

// 0 counts as unset here, so 0 and kUnsetNumber both become kUnsetNumber; e.g. 12 stays 12.
std::uint16_t numberFrom(std::uint16_t value) { return value == 0 ? kUnsetNumber : value; }

}  // namespace

V1NamingFallback::V1NamingFallback(ID3Tag& track) : track_(track) {
  // Only a track with V2 off and V1 on needs the fallback; otherwise nothing is saved and the
  // destructor does nothing.
  if (track.tagdata.enabled || !track.v1data.enabled) return;
  formerV2Changed_ = track.v2changed;
  // The V2 record and its changed flag are saved before copyV1ToV2 overwrites the fields and sets
  // v2changed.
  formerV2_ = std::make_unique<TagData>(track.tagdata.clone());
  track.copyV1ToV2();
  active_ = true;
}

V1NamingFallback::~V1NamingFallback() {
  if (!active_) return;
  // Moving the saved record back drops the copied V1 values; enabled is set false again, as the
  // constructor's check found it.
  track_.tagdata = std::move(*formerV2_);
  track_.tagdata.enabled = false;
  track_.v2changed = formerV2Changed_;
}

ID3Tag::ID3Tag(const ID3Tag& other) : Tag() {
  reset();
  // The type comes first: an import takes the V1 tag only into an MP3 track,
  // and a copy of an MP3 track must not come without it.
  ismp3 = other.ismp3;
  isaiff = other.isaiff;
  istdf = other.istdf;
  // With all set, the import takes every field group, title, track, composer, original artist and
  // lyrics included.
  importFrom(other, true, false, false, false, false);
}

// Overwrites only the seven fields V1 holds; every other V2 field keeps its value, and the genre
// index becomes its name.
void ID3Tag::copyV1ToV2() {
  setNarrowField(tagdata.title, v1data.title, kV1TextChars);
  setNarrowField(tagdata.artist, v1data.artist, kV1TextChars);
  setNarrowField(tagdata.album, v1data.album, kV1TextChars);
  setNarrowField(tagdata.comment, v1data.comment, kV1CommentChars);
  copyToField(tagdata.year, v1data.year, kYearChars);
  // V1 marks no track as 0 or 255, and both map to kUnsetNumber; e.g. 7 stays 7 while 0 becomes
  // 0xFFFF.
  tagdata.track = v1data.track == 0 || v1data.track == kUnsetV1Byte ? kUnsetNumber : v1data.track;
  setNarrow(tagdata.genre, genreName(v1data.genre));
  // Marking V2 enabled and changed makes a later save write the copied values; V1NamingFallback
  // undoes both flags.
  tagdata.enabled = true;
  v2changed = true;
}

void ID3Tag::copyV2ToV1() {
  // The V1 block holds one text per field: several values are joined as a
  // version 2.3 tag joins them.
  constexpr int kOneTextVersion = 3;
  copyToField(v1data.title, toAscii(valuesAsStored(tagdata.title, kOneTextVersion)).c_str(),
              kV1TextChars);
  copyToField(v1data.artist, toAscii(valuesAsStored(tagdata.artist, kOneTextVersion)).c_str(),
              kV1TextChars);
  copyToField(v1data.album, toAscii(valuesAsStored(tagdata.album, kOneTextVersion)).c_str(),
              kV1TextChars);
  // The comment is one value, so it is converted to ASCII without joining several values.
  copyToField(v1data.comment, toAscii(tagdata.comment).c_str(), kV1CommentChars);
  // The V2 year may fill all four characters, so strnlen bounds the read before TextValue takes
  // it.
  const std::string year(tagdata.year, strnlen(tagdata.year, kYearChars));
  TextValue yearValue(year.c_str());
  copyToField(v1data.year, yearValue.ascii(), kYearChars);
  // Only 1 to 255 fit the single V1 byte; e.g. 300 or kUnsetNumber is stored as kUnsetV1Byte.
  v1data.track = tagdata.track >= 1 && tagdata.track <= 255
                     ? static_cast<std::uint8_t>(tagdata.track)
                     : kUnsetV1Byte;
  const std::string genre = toAscii(tagdata.genre);
  v1data.genre = static_cast<std::uint8_t>(genreIndex(genre.c_str(), true));
  v1data.enabled = true;
  v1changed = true;
}

void ID3Tag::importFrom(const ID3Tag& source, bool all, bool title, bool track, bool composer,
                        bool origArtist) {
  // A track merged into itself already holds every value.
  if (&source == this) return;
  // all switches every optional group on, which is how the copy constructor takes title, track,
  // composer, original artist and lyrics.
  if (all) title = track = composer = origArtist = true;
  allowunicode = source.allowunicode;

  const V1Tag& v1 = source.v1data;
  // V1 values are taken only when this track is an MP3; otherwise its V1 tag is switched off and
  // marked not loaded, whatever the source holds.
  if (ismp3) {
    v1loaded = source.v1loaded;
    v1data.enabled = v1.enabled;
    if (title) copyToField(v1data.title, v1.title, kV1TextChars);
    copyToField(v1data.album, v1.album, kV1TextChars);
    copyToField(v1data.artist, v1.artist, kV1TextChars);
    copyToField(v1data.comment, v1.comment, kV1CommentChars);
    copyToField(v1data.year, v1.year, kYearChars);
    // A source V1 track of 0 is stored as unset (kUnsetV1Byte).
    if (track) v1data.track = v1.track == 0 ? kUnsetV1Byte : v1.track;
    v1data.genre = v1.genre;
  } else {
    v1loaded = false;
    v1data.enabled = false;
  }

  v2loaded = source.v2loaded;
  TagData& d = tagdata;
  const TagData& s = source.tagdata;
  // enabled is always copied, while title, track, composer and original artist are replaced only
  // when requested; a group not requested keeps this track's value.
  d.enabled = s.enabled;
  if (title) d.title = s.title.clone();
  if (track) d.track = numberFrom(s.track);
  if (composer) d.composer = s.composer.clone();
  if (origArtist) d.origArtist = s.origArtist.clone();
  if (all) {
    d.lyrics = s.lyrics.clone();
    std::memcpy(d.lyricslanguage, s.lyricslanguage, sizeof d.lyricslanguage);
    d.lyricsdescription = s.lyricsdescription.clone();
  }

  // Copied on every import. Compilation, MCDI, user texts, popularity, verbatim frames and the
  // unique file identifier are never touched by an import.
  d.album = s.album.clone();
  d.artist = s.artist.clone();
  d.comment = s.comment.clone();
  std::memcpy(d.commentlanguage, s.commentlanguage, sizeof d.commentlanguage);
  d.commentdescription = s.commentdescription.clone();
  copyToField(d.year, s.year, kYearChars);
  d.tracks = numberFrom(s.tracks);
  d.genre = s.genre.clone();
  d.copyright = s.copyright.clone();
  d.url = duplicateText(s.url.get());
  d.encodedBy = duplicateText(s.encodedBy.get());
  d.conductor = s.conductor.clone();
  d.lyricist = s.lyricist.clone();
  d.publisher = s.publisher.clone();
  d.orchestra = s.orchestra.clone();
  d.content = s.content.clone();
  d.subtitle = s.subtitle.clone();
  d.encsettings = s.encsettings.clone();
  d.artisturl = duplicateText(s.artisturl.get());
  d.podcast = s.podcast;
  d.podcastid = s.podcastid.clone();
  d.podcastfeed = duplicateText(s.podcastfeed.get());
  d.podcastdesc = s.podcastdesc.clone();
  d.set = numberFrom(s.set);
  d.sets = numberFrom(s.sets);
  setIsrc(s.isrc.get());
  setRecordTime(s.recordtime.get());
  setReleaseTime(s.releasetime.get());
  d.bpm = duplicateText(s.bpm.get());
  setInitialKey(s.initialkey.get());
  d.advisory = s.advisory;
  d.producednotice = duplicateText(s.producednotice.get());
  d.mood = duplicateText(s.mood.get());
  d.iswc = duplicateText(s.iswc.get());

  while (pictureCount() > 0) removePicture(pictureCount() - 1);
  for (int i = 0; i < source.pictureCount(); ++i) {
    const PictureEntry* picture = source.picture(i);
    std::unique_ptr<PictureEntry> copy =
        picture != nullptr && picture->size > 0 ? picture->clone() : nullptr;
    if (copy == nullptr) continue;
    // The list is created only on the first picture kept; an emptied existing list stays in place.
    if (tagdata.picdata == nullptr) tagdata.picdata = std::make_unique<PicDataArray>();
    tagdata.picdata->append(std::move(copy));
  }
}

}  // namespace tagwr
