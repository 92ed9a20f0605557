// The field table: one row per identifier, and reading and writing any field
// by identifier with the field's own rule.
#include "tag/field_table.h"

#include <gtest/gtest.h>

#include <string>

#include "tag/id3_tag.h"

namespace tagwr {
namespace {

TEST(FieldTable, OneRowPerIdentifierInOrder) {
  ASSERT_EQ(static_cast<std::size_t>(kFieldCount), fieldTable().size());
  int v1Fields = 0;
  for (int i = 0; i < kFieldCount; ++i) {
    const FieldInfo& row = fieldTable()[i];
    SCOPED_TRACE(row.name());
    EXPECT_EQ(i, static_cast<int>(row.id));
    // Exactly the accessor of the kind is there.
    EXPECT_EQ(row.kind == FieldKind::kText, row.text != nullptr);
    EXPECT_EQ(row.kind == FieldKind::kLatin1, row.latin1 != nullptr);
    EXPECT_EQ(row.kind == FieldKind::kNumber, row.number != nullptr);
    EXPECT_EQ(row.kind == FieldKind::kFlag, row.flag != nullptr);
    if (row.inV1) ++v1Fields;
  }
  // Title, album, artist, comment, year, track, genre.
  EXPECT_EQ(7, v1Fields);
}

// Each accessor reaches its own member: writing one field through the table
// changes no other field.
TEST(FieldTable, EachFieldReachesItsOwnMember) {
  for (const FieldInfo& row : fieldTable()) {
    if (row.kind == FieldKind::kPictureCount) continue;
    SCOPED_TRACE(row.name());
    ID3Tag track;
    ASSERT_TRUE(setFieldText(track, row.id, row.kind == FieldKind::kFlag ? "1" : "2001"));
    for (const FieldInfo& other : fieldTable()) {
      const std::string value = fieldText(track, other.id);
      if (other.id == row.id) {
        // The initial key keeps three characters of it.
        EXPECT_EQ(row.kind == FieldKind::kFlag ? "1" : "2001",
                  value.size() == 3 ? value + "1" : value);
      } else {
        ID3Tag empty;
        EXPECT_EQ(fieldText(empty, other.id), value) << other.name();
      }
    }
  }
}

TEST(FieldTable, SettingFollowsTheRuleOfTheField) {
  const struct {
    FieldId field;
    const char* input;
    bool accepted;
    const char* stored;  // fieldText afterwards
  } cases[] = {
      {FieldId::kTitle, "Caf\xC3\xA9 \xE2\x82\xAC", true, "Caf\xC3\xA9 \xE2\x82\xAC"},
      {FieldId::kUrl, "http://x/\xE2\x82\xAC\xC3\xA9", true, "http://x/\xC3\xA9"},
      {FieldId::kYear, "199912", true, "1999"},
      {FieldId::kTrack, "0", true, ""},
      {FieldId::kTrack, "65535", true, ""},
      {FieldId::kTrack, "12", true, "12"},
      {FieldId::kSets, "two", false, ""},
      {FieldId::kIsrc, "CCXXX150072912345", true, "CCXXX1500729"},
      {FieldId::kInitialKey, "Abmx", true, "Abm"},
      {FieldId::kRecordTime, "2001-02-03 04:05", true, "2001-02-03T04:05"},
      {FieldId::kReleaseTime, "yesterday", true, ""},
      {FieldId::kCompilation, "1", true, "1"},
      {FieldId::kPodcast, "yes", false, "0"},
      {FieldId::kAdvisory, "2", true, "2"},
      {FieldId::kPictureCount, "3", false, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(fieldName(c.field)) + " <- " + c.input);
    ID3Tag track;
    EXPECT_EQ(c.accepted, setFieldText(track, c.field, c.input));
    EXPECT_EQ(c.stored, fieldText(track, c.field));
  }
  ID3Tag track;
  setFieldText(track, FieldId::kUfidData, std::string(70, 'x'));
  EXPECT_EQ(std::string(64, 'x'), fieldText(track, FieldId::kUfidData));
  // Unicode is kept only where a character needs it.
  setFieldText(track, FieldId::kArtist, "Caf\xC3\xA9");
  EXPECT_EQ(0, track.tagdata.artist.unicode);
  setFieldText(track, FieldId::kArtist, "\xE2\x82\xAC");
  EXPECT_NE(0, track.tagdata.artist.unicode);
  // An empty text clears.
  setFieldText(track, FieldId::kArtist, "");
  EXPECT_TRUE(track.tagdata.artist.empty());
}

}  // namespace
}  // namespace tagwr
