/*
 * Holds the display names of the tag fields in FieldId order and maps an index or a comparison
 * code onto them; anything out of range gives an empty string.
 */
#include "tag/field_ids.h"

namespace tagwr {
namespace {

// Each row has room for 24 chars. The row order must match FieldId, because both lookups index by
// position.
constexpr char kFieldNames[kFieldCount][24] = {
    "Title",
    "Album",
    "Artist",
    "Comment",
    "Year",
    "Track",
    "Tracks",
    "Genre",
    "Composer",
    "Original artist",
    "Copyright",
    "URL",
    "Encoded by",
    "Lyrics",
    "Conductor",
    "Lyricist",
    "Publisher",
    "Orchestra",
    "Content",
    "Subtitle",
    "Encoder settings",
    "Artist URL",
    "Podcast",
    "Podcast ID",
    "Podcast feed",
    "Podcast description",
    "Picture count",
    "Set",
    "Sets",
    "ISRC",
    "Record time",
    "Release time",
    "BPM",
    "Initial key",
    "Compilation",
    "Advisory",
    "Produced notice",
    "Mood",
    "ISWC",
    "UFID owner",
    "UFID data",
};

}  // namespace

const char* fieldName(int index) {
  return index >= 0 && index < kFieldCount ? kFieldNames[index] : "";
}

const char* fieldNameForCode(int code) {
  // Code 105, for example, gives index 2, "Artist".
  if (code < kFieldCodeBase || code >= kFieldCodeBase + kFieldCount) return "";
  return kFieldNames[code - kFieldCodeBase];
}

}  // namespace tagwr
