// Moving tag data between the two tag versions of one track and between
// tracks: ID3Tag::copyV1ToV2, ID3Tag::copyV2ToV1, ID3Tag::importFrom and the
// named copy built on it (importedCopy). Every value is copied deeply; a Unicode text
// stays Unicode and an 8-bit text stays 8-bit.
#include "tag/tag_copy.h"

#include <cstring>
#include <string>

#include "support/genres.h"
#include "support/strings.h"
#include "support/text_value.h"
#include "support/unicode_text.h"
#include "tag/field_table.h"
#include "tag/fixed_text.h"
#include "tag/id3_tag.h"
#include "tag/text_values.h"

namespace tagwr {
namespace {

constexpr std::size_t kV1TextChars = 30;
constexpr std::size_t kV1CommentChars = 29;
constexpr std::size_t kYearChars = 4;

void setNarrowField(UnicodeText& dst, const char* text, std::size_t maxChars) {
  setNarrow(dst, std::string_view(text, strnlen(text, maxChars)));
}

std::uint16_t numberFrom(std::uint16_t value) { return value == 0 ? kUnsetNumber : value; }

// One field of `source` into `track` as a deep copy: texts keep their form,
// a number of 0 becomes unset, and ISRC, initial key and the timestamps go
// through the track's setters, which cut and normalise them.
void importField(ID3Tag& track, const TagData& source, const FieldInfo& field) {
  TagData& d = track.tagdata;
  switch (field.id) {
    case FieldId::kIsrc:
      track.setIsrc(source.isrc.get());
      return;
    case FieldId::kInitialKey:
      track.setInitialKey(source.initialkey.get());
      return;
    case FieldId::kRecordTime:
      track.setRecordTime(source.recordtime.get());
      return;
    case FieldId::kReleaseTime:
      track.setReleaseTime(source.releasetime.get());
      return;
    default:
      break;
  }
  switch (field.kind) {
    case FieldKind::kText:
      *field.text(d) = textField(source, field.id)->clone();
      return;
    case FieldKind::kLatin1:
      *field.latin1(d) = duplicateText(latin1Field(source, field.id)->get());
      return;
    case FieldKind::kYear:
      copyToField(d.year, source.year, kYearChars);
      return;
    case FieldKind::kNumber:
      *field.number(d) = numberFrom(numberValue(source, field.id));
      return;
    case FieldKind::kFlag:
      *field.flag(d) = flagValue(source, field.id);
      return;
    case FieldKind::kInteger:
      d.advisory = source.advisory;
      return;
    case FieldKind::kPictureCount:
    case FieldKind::kBytes:
      return;
  }
}

}  // namespace

V1NamingFallback::V1NamingFallback(ID3Tag& track) : track_(track) {
  if (track.tagdata.enabled || !track.v1data.enabled) return;
  formerV2Changed_ = track.v2changed;
  formerV2_ = std::make_unique<TagData>(track.tagdata.clone());
  track.copyV1ToV2();
  active_ = true;
}

V1NamingFallback::~V1NamingFallback() {
  if (!active_) return;
  track_.tagdata = std::move(*formerV2_);
  track_.tagdata.enabled = false;
  track_.v2changed = formerV2Changed_;
}

std::unique_ptr<ID3Tag> ID3Tag::importedCopy() const {
  auto copy = std::make_unique<ID3Tag>();
  // The type comes first: an import takes the V1 tag only into an MP3 track,
  // and a copy of an MP3 track must not come without it.
  copy->ismp3 = ismp3;
  copy->isaiff = isaiff;
  copy->istdf = istdf;
  copy->importFrom(*this, ImportOptions{.all = true});
  return copy;
}

void ID3Tag::copyV1ToV2() {
  setNarrowField(tagdata.title, v1data.title, kV1TextChars);
  setNarrowField(tagdata.artist, v1data.artist, kV1TextChars);
  setNarrowField(tagdata.album, v1data.album, kV1TextChars);
  setNarrowField(tagdata.comment, v1data.comment, kV1CommentChars);
  copyToField(tagdata.year, v1data.year, kYearChars);
  tagdata.track = v1data.track == 0 || v1data.track == kUnsetV1Byte ? kUnsetNumber : v1data.track;
  setNarrow(tagdata.genre, genreName(v1data.genre));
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
  copyToField(v1data.comment, toAscii(tagdata.comment).c_str(), kV1CommentChars);
  const std::string year(tagdata.year, strnlen(tagdata.year, kYearChars));
  TextValue yearValue(year.c_str());
  copyToField(v1data.year, yearValue.ascii(), kYearChars);
  v1data.track = tagdata.track >= 1 && tagdata.track <= 255
                     ? static_cast<std::uint8_t>(tagdata.track)
                     : kUnsetV1Byte;
  const std::string genre = toAscii(tagdata.genre);
  v1data.genre = static_cast<std::uint8_t>(genreIndex(genre.c_str(), true));
  v1data.enabled = true;
  v1changed = true;
}

void ID3Tag::importFrom(const ID3Tag& source, const ImportOptions& options) {
  // A track merged into itself already holds every value.
  if (&source == this) return;
  const bool all = options.all;
  const bool title = all || options.title;
  const bool track = all || options.track;
  const bool composer = all || options.composer;
  const bool origArtist = all || options.origArtist;
  allowunicode = source.allowunicode;

  const V1Tag& v1 = source.v1data;
  if (ismp3) {
    v1loaded = source.v1loaded;
    v1data.enabled = v1.enabled;
    if (title) copyToField(v1data.title, v1.title, kV1TextChars);
    copyToField(v1data.album, v1.album, kV1TextChars);
    copyToField(v1data.artist, v1.artist, kV1TextChars);
    copyToField(v1data.comment, v1.comment, kV1CommentChars);
    copyToField(v1data.year, v1.year, kYearChars);
    if (track) v1data.track = v1.track == 0 ? kUnsetV1Byte : v1.track;
    v1data.genre = v1.genre;
  } else {
    v1loaded = false;
    v1data.enabled = false;
  }

  v2loaded = source.v2loaded;
  tagdata.enabled = source.tagdata.enabled;
  for (const FieldInfo& field : fieldTable()) {
    switch (field.id) {
      case FieldId::kTitle:
        if (!title) continue;
        break;
      case FieldId::kTrack:
        if (!track) continue;
        break;
      case FieldId::kComposer:
        if (!composer) continue;
        break;
      case FieldId::kOrigArtist:
        if (!origArtist) continue;
        break;
      case FieldId::kLyrics:
        if (!all) continue;
        break;
      // An import leaves these as they are; the pictures follow below.
      case FieldId::kCompilation:
      case FieldId::kUfidOwner:
      case FieldId::kUfidData:
      case FieldId::kPictureCount:
        continue;
      default:
        break;
    }
    importField(*this, source.tagdata, field);
  }

  // The language and descriptor of comment and lyrics go with their texts.
  TagData& d = tagdata;
  const TagData& s = source.tagdata;
  std::memcpy(d.commentlanguage, s.commentlanguage, sizeof d.commentlanguage);
  d.commentdescription = s.commentdescription.clone();
  if (all) {
    std::memcpy(d.lyricslanguage, s.lyricslanguage, sizeof d.lyricslanguage);
    d.lyricsdescription = s.lyricsdescription.clone();
  }

  while (pictureCount() > 0) removePicture(pictureCount() - 1);
  for (int i = 0; i < source.pictureCount(); ++i) {
    const PictureEntry* picture = source.picture(i);
    std::unique_ptr<PictureEntry> copy =
        picture != nullptr && picture->size > 0 ? picture->clone() : nullptr;
    if (copy == nullptr) continue;
    if (tagdata.picdata == nullptr) tagdata.picdata = std::make_unique<PicDataArray>();
    tagdata.picdata->append(std::move(copy));
  }
}

}  // namespace tagwr
