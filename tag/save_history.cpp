/*
 * Turns one journal record into per-field change lines by parsing the record's old and new bytes
 * and comparing the field texts. ID3v1 records are parsed as V1 blocks and compared over their
 * seven fixed fields, while every other region is read as an ID3v2 tag and compared over each
 * entry of the field table, with the reader's logging silenced.
 */
#include "tag/save_history.h"

#include <cstring>

#include "support/log.h"
#include "tag/field_table.h"
#include "tag/id3_tag.h"
#include "tag/id3v1.h"

namespace tagwr {
namespace {

std::string change(const char* name, const std::string& before, const std::string& after) {
  return std::string(name) + ": '" + before + "' -> '" + after + "'";
}

template <std::size_t N>
std::string fixed(const char (&text)[N]) {
  // V1 text fields are fixed-width and need not end in a zero byte; strnlen stops at N.
  return std::string(text, strnlen(text, N));
}

std::vector<std::string> v1Changes(const JournalRecord& record) {
  std::vector<std::string> lines;
  // A record whose old or new side is not a whole V1 block yields no lines.
  if (record.oldBytes.size() != kV1BlockSize || record.newBytes.size() != kV1BlockSize) {
    return lines;
  }
  V1Tag before{};
  V1Tag after{};
  // A side that fails isV1Block keeps empty texts and 255 for track and genre, so adding or
  // removing a V1 tag shows up against these values.
  before.track = after.track = 255;
  before.genre = after.genre = 255;
  if (isV1Block(record.oldBytes.data())) parseV1Block(record.oldBytes.data(), &before);
  if (isV1Block(record.newBytes.data())) parseV1Block(record.newBytes.data(), &after);
  const struct {
    FieldId id;
    std::string before;
    std::string after;
  } fields[] = {
      {FieldId::kTitle, fixed(before.title), fixed(after.title)},
      {FieldId::kArtist, fixed(before.artist), fixed(after.artist)},
      {FieldId::kAlbum, fixed(before.album), fixed(after.album)},
      {FieldId::kYear, fixed(before.year), fixed(after.year)},
      {FieldId::kComment, fixed(before.comment), fixed(after.comment)},
      {FieldId::kTrack, std::to_string(before.track), std::to_string(after.track)},
      {FieldId::kGenre, std::to_string(before.genre), std::to_string(after.genre)},
  };
  for (const auto& field : fields) {
    if (field.before != field.after) {
      lines.push_back(
          change((std::string("V1 ") + fieldName(field.id)).c_str(), field.before, field.after));
    }
  }
  return lines;
}

std::vector<std::string> v2Changes(const JournalRecord& record) {
  // The reader logs what it finds odd; a history is no place for that.
  const unsigned level = logLevelLimit();
  // Level 0 silences the reader; the previous limit is put back as soon as both reads are done.
  logSetLevelLimit(0);
  ID3Tag before;
  ID3Tag after;
  before.readV2(record.oldBytes.data(), record.oldBytes.size(), true);
  after.readV2(record.newBytes.data(), record.newBytes.size(), true);
  logSetLevelLimit(level);
  std::vector<std::string> lines;
  for (const FieldInfo& field : fieldTable()) {
    const std::string old = fieldText(before, field.id);
    const std::string now = fieldText(after, field.id);
    // Fields are compared as text, so a change that alters only the tag's layout yields no lines.
    if (old != now) lines.push_back(change(field.name(), old, now));
  }
  return lines;
}

}  // namespace

std::vector<std::string> describeJournalChange(const JournalRecord& record) {
  // Every region other than ID3v1 is read as ID3v2.
  return record.region == JournalRegion::kId3v1 ? v1Changes(record) : v2Changes(record);
}

}  // namespace tagwr
