// The tag fields by identifier: one row per FieldId with its display name,
// the kind of value it holds, whether the ID3v1 tag carries it too, and how
// to reach the TagData member. Front ends read and write any field through
// fieldText/setFieldText; the comparison, the import and the tool's field
// update walk the rows instead of spelling the 41 fields out.
//
// Stateless and read-only: safe from any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tag/field_ids.h"
#include "tag/tag_data.h"

namespace tagwr {

class ID3Tag;

enum class FieldKind {
  kText,          // UnicodeText: 8-bit, or UTF-16 where a character needs it
  kLatin1,        // OwnedText: ISO-8859-1
  kYear,          // TagData::year, at most 4 characters
  kNumber,        // 16-bit number, kUnsetNumber when unset
  kFlag,          // bool
  kInteger,       // TagData::advisory
  kPictureCount,  // the length of the picture list; read only
  kBytes,         // the UFID identifier, at most 64 bytes
};

struct FieldInfo {
  FieldId id;
  FieldKind kind;
  bool inV1;  // the ID3v1 tag has the field as well
  // An ID3v2 text frame ("T..."), which may hold several values; a
  // comparison takes them as the written version stores them.
  bool severalValues;
  // The member of the field; only the one that fits `kind` is set (none for
  // kYear, kInteger, kPictureCount and kBytes, which have one field each).
  UnicodeText* (*text)(TagData&) = nullptr;
  OwnedText* (*latin1)(TagData&) = nullptr;
  std::uint16_t* (*number)(TagData&) = nullptr;
  bool* (*flag)(TagData&) = nullptr;

  const char* name() const { return fieldName(id); }
};

// Every field, in FieldId order.
std::span<const FieldInfo> fieldTable();
const FieldInfo& fieldInfo(FieldId id);

// The member of `field` in `data` for its kind; null when the field is of
// another kind.
const UnicodeText* textField(const TagData& data, FieldId field);
const OwnedText* latin1Field(const TagData& data, FieldId field);
std::uint16_t* numberField(TagData& data, FieldId field);
std::uint16_t numberValue(const TagData& data, FieldId field);  // kUnsetNumber if none
bool flagValue(const TagData& data, FieldId field);             // false if none

// The value of `field` as UTF-8 text: texts converted, numbers in decimal
// ("" when unset), flags "1" or "0", the UFID identifier as its bytes.
std::string fieldText(const ID3Tag& track, FieldId field);

// Sets `field` from UTF-8 text (bytes that are not UTF-8 are taken as
// ISO-8859-1) by the rules of the field: Unicode kept only where a character
// needs it, ISO-8859-1 fields reduced to their characters below 256, the
// year cut to 4 characters, ISRC to 12 and the initial key to 3, record and
// release time normalised, numbers parsed (0, "" or out of range unset), the
// UFID identifier cut to 64 bytes. An empty text clears the field. False,
// with nothing changed, for the picture count and for a number or flag that
// is not a number.
bool setFieldText(ID3Tag& track, FieldId field, std::string_view utf8);

// ISO-8859-1 text from UTF-8 input (bytes that are not well-formed UTF-8 are
// taken as ISO-8859-1 already); characters from U+0100 on are dropped.
std::string latin1FromUtf8(std::string_view utf8);

}  // namespace tagwr
