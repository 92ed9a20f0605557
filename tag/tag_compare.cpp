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
#include "tag/field_table.h"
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

// Whether field `field` of both tracks holds the same value, read as a tag
// of `version` stores it; a differing text is logged with both values.
bool sameField(const ID3Tag& mine, const ID3Tag& theirs, const FieldInfo& field, int version) {
  const TagData& a = mine.tagdata;
  const TagData& b = theirs.tagdata;
  using F = FieldId;
  switch (field.id) {
    case F::kYear:
      // A version 3 tag carries the record time's year when the year is
      // empty; both sides are taken as such a tag would hold them.
      return sameText(F::kYear, yearForVersion(a, version, false),
                      yearForVersion(b, version, false));
    case F::kTracks:
      // A total without a number is not written.
      return a.track == kUnsetNumber || a.tracks == b.tracks;
    case F::kGenre:
      return sameGenre(a.genre, b.genre);
    case F::kSet:
      return setNumber(a.set) == setNumber(b.set);
    case F::kSets:
      return a.set == kUnsetNumber || a.sets == b.sets;
    case F::kRecordTime:
    case F::kReleaseTime: {
      // Only a version 4 tag has frames for them.
      if (version <= 3) return true;
      const OwnedText& mineTime = *latin1Field(a, field.id);
      const OwnedText& theirTime = *latin1Field(b, field.id);
      return sameText(field.id, normalizedTime(mineTime), normalizedTime(theirTime));
    }
    case F::kUfidData: {
      const std::int32_t n = std::clamp(std::min(a.uniqueid.datasize, b.uniqueid.datasize), 0, 64);
      return std::memcmp(a.uniqueid.data, b.uniqueid.data, static_cast<std::size_t>(n)) == 0;
    }
    default:
      break;
  }
  switch (field.kind) {
    case FieldKind::kText:
      return sameText(field.id, *textField(a, field.id), *textField(b, field.id));
    case FieldKind::kLatin1:
      return sameText(field.id, latin1Field(a, field.id)->get(), latin1Field(b, field.id)->get());
    case FieldKind::kNumber:
      return numberValue(a, field.id) == numberValue(b, field.id);
    case FieldKind::kFlag:
      return flagValue(a, field.id) == flagValue(b, field.id);
    case FieldKind::kInteger:
      return a.advisory == b.advisory;
    case FieldKind::kPictureCount:
      return mine.pictureCount() == theirs.pictureCount();
    case FieldKind::kYear:
    case FieldKind::kBytes:
      break;
  }
  return true;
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

  for (const FieldInfo& field : fieldTable()) {
    if (!sameField(*this, other, field, version)) return fieldCode(field.id);
  }
  return 0;
}

}  // namespace tagwr
