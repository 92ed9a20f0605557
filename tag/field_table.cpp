/*
 * Describes each tag field by its kind and an accessor into TagData, and reads or writes a field
 * as UTF-8 text through that description. kFields is indexed directly by FieldId, so its rows must
 * stay in enum order. fieldText converts the stored value to UTF-8 according to its kind.
 * setFieldText converts text back; four Latin-1 fields go to the ID3Tag setters before the kind
 * decides. Latin-1 values pass through latin1FromUtf8.
 */
#include "tag/field_table.h"

#include <algorithm>
#include <charconv>

#include "support/strings.h"
#include "support/text_convert.h"
#include "support/unicode_text.h"
#include "tag/fixed_text.h"
#include "tag/id3_tag.h"

namespace tagwr {
namespace {

// The year is a 4-char field that may lack a terminator, so reads are bounded by strnlen.
constexpr std::size_t kYearChars = 4;
// The most UFID data bytes that setFieldText stores.
constexpr std::size_t kUfidBytes = 64;

using K = FieldKind;
using F = FieldId;

// A field in a text frame, which may hold several values.
constexpr FieldInfo text(F id, UnicodeText* (*member)(TagData&), bool inV1 = false) {
  // Positional fields: id, kind, the inV1 flag, whether several values are allowed, then the
  // accessors in the order text, latin1, number, flag.
  return FieldInfo{id, K::kText, inV1, true, member};
}
// A text of its own frame (comment, lyrics): one value.
constexpr FieldInfo singleText(F id, UnicodeText* (*member)(TagData&), bool inV1 = false) {
  return FieldInfo{id, K::kText, inV1, false, member};
}
constexpr FieldInfo latin1(F id, OwnedText* (*member)(TagData&)) {
  return FieldInfo{id, K::kLatin1, false, true, nullptr, member};
}
// A link frame ("W...") or the UFID owner: one value.
constexpr FieldInfo link(F id, OwnedText* (*member)(TagData&)) {
  return FieldInfo{id, K::kLatin1, false, false, nullptr, member};
}
constexpr FieldInfo number(F id, std::uint16_t* (*member)(TagData&), bool inV1 = false) {
  return FieldInfo{id, K::kNumber, inV1, false, nullptr, nullptr, member};
}
constexpr FieldInfo flag(F id, bool* (*member)(TagData&)) {
  return FieldInfo{id, K::kFlag, false, false, nullptr, nullptr, nullptr, member};
}

// Rows with no accessor (year, picture count, advisory, UFID data) are handled by kind-specific
// code in fieldText and setFieldText.
const FieldInfo kFields[kFieldCount] = {
    text(
        F::kTitle, [](TagData& d) { return &d.title; }, true),
    text(
        F::kAlbum, [](TagData& d) { return &d.album; }, true),
    text(
        F::kArtist, [](TagData& d) { return &d.artist; }, true),
    singleText(
        F::kComment, [](TagData& d) { return &d.comment; }, true),
    FieldInfo{F::kYear, K::kYear, true, false},
    number(
        F::kTrack, [](TagData& d) { return &d.track; }, true),
    number(F::kTracks, [](TagData& d) { return &d.tracks; }),
    text(
        F::kGenre, [](TagData& d) { return &d.genre; }, true),
    text(F::kComposer, [](TagData& d) { return &d.composer; }),
    text(F::kOrigArtist, [](TagData& d) { return &d.origArtist; }),
    text(F::kCopyright, [](TagData& d) { return &d.copyright; }),
    link(F::kUrl, [](TagData& d) { return &d.url; }),
    latin1(F::kEncodedBy, [](TagData& d) { return &d.encodedBy; }),
    singleText(F::kLyrics, [](TagData& d) { return &d.lyrics; }),
    text(F::kConductor, [](TagData& d) { return &d.conductor; }),
    text(F::kLyricist, [](TagData& d) { return &d.lyricist; }),
    text(F::kPublisher, [](TagData& d) { return &d.publisher; }),
    text(F::kOrchestra, [](TagData& d) { return &d.orchestra; }),
    text(F::kContent, [](TagData& d) { return &d.content; }),
    text(F::kSubtitle, [](TagData& d) { return &d.subtitle; }),
    text(F::kEncSettings, [](TagData& d) { return &d.encsettings; }),
    link(F::kArtistUrl, [](TagData& d) { return &d.artisturl; }),
    flag(F::kPodcast, [](TagData& d) { return &d.podcast; }),
    text(F::kPodcastId, [](TagData& d) { return &d.podcastid; }),
    link(F::kPodcastFeed, [](TagData& d) { return &d.podcastfeed; }),
    text(F::kPodcastDesc, [](TagData& d) { return &d.podcastdesc; }),
    FieldInfo{F::kPictureCount, K::kPictureCount, false, false},
    number(F::kSet, [](TagData& d) { return &d.set; }),
    number(F::kSets, [](TagData& d) { return &d.sets; }),
    latin1(F::kIsrc, [](TagData& d) { return &d.isrc; }),
    latin1(F::kRecordTime, [](TagData& d) { return &d.recordtime; }),
    latin1(F::kReleaseTime, [](TagData& d) { return &d.releasetime; }),
    latin1(F::kBpm, [](TagData& d) { return &d.bpm; }),
    latin1(F::kInitialKey, [](TagData& d) { return &d.initialkey; }),
    flag(F::kCompilation, [](TagData& d) { return &d.compilation; }),
    FieldInfo{F::kAdvisory, K::kInteger, false, false},
    latin1(F::kProducedNotice, [](TagData& d) { return &d.producednotice; }),
    latin1(F::kMood, [](TagData& d) { return &d.mood; }),
    latin1(F::kIswc, [](TagData& d) { return &d.iswc; }),
    link(F::kUfidOwner, [](TagData& d) { return &d.uniqueid.owner; }),
    FieldInfo{F::kUfidData, K::kBytes, false, false},
};

// The accessors never change what they are given; a const TagData is read
// through them.
TagData& readable(const TagData& data) { return const_cast<TagData&>(data); }

// A whole decimal number; false for anything else.
bool parseNumber(std::string_view text, long long* value) {
  const char* end = text.data() + text.size();
  // from_chars accepts a leading minus but no plus sign or spaces, and the ptr check rejects
  // trailing text, so "12a" fails.
  const auto [ptr, error] = std::from_chars(text.data(), end, *value);
  return error == std::errc() && ptr == end;
}

// An empty result, including text with no Latin-1 characters at all, clears the field instead of
// storing an empty string.
void setLatin1(OwnedText& field, std::string_view utf8) {
  const std::string value = latin1FromUtf8(utf8);
  if (value.empty()) {
    field.reset();
  } else {
    setText(field, value);
  }
}

}  // namespace

std::span<const FieldInfo> fieldTable() { return kFields; }

// There is no range check; `id` must be one of the FieldId values.
const FieldInfo& fieldInfo(FieldId id) { return kFields[static_cast<int>(id)]; }

const UnicodeText* textField(const TagData& data, FieldId field) {
  const FieldInfo& info = fieldInfo(field);
  // Null for fields whose row has no text accessor.
  return info.text != nullptr ? info.text(readable(data)) : nullptr;
}

const OwnedText* latin1Field(const TagData& data, FieldId field) {
  const FieldInfo& info = fieldInfo(field);
  return info.latin1 != nullptr ? info.latin1(readable(data)) : nullptr;
}

std::uint16_t* numberField(TagData& data, FieldId field) {
  const FieldInfo& info = fieldInfo(field);
  return info.number != nullptr ? info.number(data) : nullptr;
}

std::uint16_t numberValue(const TagData& data, FieldId field) {
  const std::uint16_t* value = numberField(readable(data), field);
  // kUnsetNumber both for an unset number and for fields with no number accessor.
  return value != nullptr ? *value : kUnsetNumber;
}

bool flagValue(const TagData& data, FieldId field) {
  const FieldInfo& info = fieldInfo(field);
  // False for any field that is not a flag.
  return info.flag != nullptr && *info.flag(readable(data));
}

// The text is decoded as command-line input; a narrow result is returned as it is, and from a wide
// result every unit of 256 or more, such as U+20AC, is dropped rather than replaced.
std::string latin1FromUtf8(std::string_view utf8) {
  UnicodeText decoded;
  setFromCommandLine(decoded, std::string(utf8).c_str());
  if (decoded.empty()) return "";
  if (const char* narrow = decoded.narrow()) return std::string(narrow, decoded.length);
  // A wide value starts with its byte-order mark, then `length` units.
  std::string latin1;
  const std::uint16_t* units = decoded.units();
  for (std::uint32_t i = 1; i <= decoded.length; ++i) {
    if (units[i] < 256) latin1.push_back(static_cast<char>(units[i]));
  }
  return latin1;
}

std::string fieldText(const ID3Tag& track, FieldId field) {
  const TagData& data = track.tagdata;
  const FieldInfo& info = fieldInfo(field);
  switch (info.kind) {
    case K::kText:
      // Every kText row has a text accessor, so it is dereferenced without a check.
      return toUtf8(*info.text(readable(data)));
    case K::kLatin1: {
      const OwnedText& value = *info.latin1(readable(data));
      // A null Latin-1 value gives an empty string.
      return value != nullptr ? latin1ToUtf8(value.get()) : std::string();
    }
    case K::kYear:
      return latin1ToUtf8(std::string_view(data.year, strnlen(data.year, kYearChars)));
    case K::kNumber: {
      const std::uint16_t value = *info.number(readable(data));
      // An unset number is shown as empty, not as its sentinel value.
      return value == kUnsetNumber ? std::string() : std::to_string(value);
    }
    case K::kFlag:
      return *info.flag(readable(data)) ? "1" : "0";
    case K::kInteger:
      return std::to_string(data.advisory);
    case K::kPictureCount:
      return std::to_string(track.pictureCount());
    case K::kBytes: {
      // The stored size is clamped to 0..64 before the bytes are copied out.
      const std::size_t size =
          static_cast<std::size_t>(std::clamp<std::int32_t>(data.uniqueid.datasize, 0, 64));
      return std::string(reinterpret_cast<const char*>(data.uniqueid.data), size);
    }
  }
  return std::string();
}

bool setFieldText(ID3Tag& track, FieldId field, std::string_view utf8) {
  TagData& data = track.tagdata;
  const FieldInfo& info = fieldInfo(field);
  // These four are handled by the track's setters before the generic kind handling, even though
  // their rows are kLatin1.
  switch (field) {
    // The setters of the track object own the rules of these four.
    case F::kIsrc:
      track.setIsrc(latin1FromUtf8(utf8).c_str());
      return true;
    case F::kInitialKey:
      track.setInitialKey(latin1FromUtf8(utf8).c_str());
      return true;
    case F::kRecordTime:
      track.setRecordTime(latin1FromUtf8(utf8).c_str());
      return true;
    case F::kReleaseTime:
      track.setReleaseTime(latin1FromUtf8(utf8).c_str());
      return true;
    default:
      break;
  }
  switch (info.kind) {
    case K::kText:
      setFromCommandLine(*info.text(data), std::string(utf8).c_str());
      return true;
    case K::kLatin1:
      setLatin1(*info.latin1(data), utf8);
      return true;
    case K::kYear:
      // copyToField is given at most 4 chars.
      copyToField(data.year, latin1FromUtf8(utf8).c_str(), kYearChars);
      return true;
    case K::kNumber: {
      long long value = 0;
      // Empty text parses as 0. Any value outside 1..kUnsetNumber-1, such as 0 or -3, is stored as
      // kUnsetNumber.
      if (!utf8.empty() && !parseNumber(utf8, &value)) return false;
      *info.number(data) =
          value > 0 && value < kUnsetNumber ? static_cast<std::uint16_t>(value) : kUnsetNumber;
      return true;
    }
    case K::kFlag:
    case K::kInteger: {
      long long value = 0;
      if (!utf8.empty() && !parseNumber(utf8, &value)) return false;
      if (info.kind == K::kFlag) {
        *info.flag(data) = value != 0;
      } else {
        data.advisory =
            static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
      }
      return true;
    }
    case K::kPictureCount:
      // The picture count is derived from the track and cannot be set.
      return false;
    case K::kBytes: {
      const std::size_t count = std::min(utf8.size(), kUfidBytes);
      // The array is zeroed first, so a shorter value leaves no bytes from an earlier one; input
      // beyond 64 bytes is cut off.
      std::fill(std::begin(data.uniqueid.data), std::end(data.uniqueid.data), std::uint8_t{0});
      std::copy_n(utf8.data(), count, data.uniqueid.data);
      data.uniqueid.datasize = static_cast<std::int32_t>(count);
      return true;
    }
  }
  return false;
}

}  // namespace tagwr
