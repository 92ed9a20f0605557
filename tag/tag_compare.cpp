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

// Whether `field` of both tracks holds the same value, each side taken as a
// tag of `version` stores it; a differing text is logged with both values.
bool sameField(const ID3Tag& mine, const ID3Tag& theirs, const FieldInfo& field, int version) {
  const TagData& a = mine.tagdata;
  const TagData& b = theirs.tagdata;
  using F = FieldId;
  switch (field.id) {
    case F::kYear:
      // A tag without a year gives back the record time's year (version 3
      // writes it as TYER, version 4 keeps it in TDRC); both sides are taken
      // as a reader finds them.
      return sameText(F::kYear, yearAsRead(a), yearAsRead(b));
    case F::kTracks:
      // A total without a number is not written.
      return a.track == kUnsetNumber || a.tracks == b.tracks;
    case F::kGenre:
      return sameGenre(valuesAsStored(a.genre, version), valuesAsStored(b.genre, version));
    case F::kSet:
      return setNumber(a.set) == setNumber(b.set);
    case F::kSets:
      return a.set == kUnsetNumber || a.sets == b.sets;
    case F::kRecordTime:
    case F::kReleaseTime:
      return sameText(field.id, normalizedTime(*latin1Field(a, field.id)),
                      normalizedTime(*latin1Field(b, field.id)));
    case F::kUfidData: {
      const std::int32_t n = std::clamp(std::min(a.uniqueid.datasize, b.uniqueid.datasize), 0, 64);
      return std::memcmp(a.uniqueid.data, b.uniqueid.data, static_cast<std::size_t>(n)) == 0;
    }
    default:
      break;
  }
  switch (field.kind) {
    case FieldKind::kText: {
      const UnicodeText& mineText = *textField(a, field.id);
      const UnicodeText& theirText = *textField(b, field.id);
      return field.severalValues ? sameValues(field.id, mineText, theirText, version)
                                 : sameText(field.id, mineText, theirText);
    }
    case FieldKind::kLatin1: {
      const char* mineText = latin1Field(a, field.id)->get();
      const char* theirText = latin1Field(b, field.id)->get();
      return field.severalValues ? sameValues(field.id, mineText, theirText, version)
                                 : sameText(field.id, mineText, theirText);
    }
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
    // Fields the written version has no frame for are not in the file to
    // compare with; the front end told the user so before saving.
    if (!versionStoresField(field.id, version)) continue;
    if (!sameField(*this, other, field, version)) return fieldCode(field.id);
  }
  return 0;
}

}  // namespace tagwr
