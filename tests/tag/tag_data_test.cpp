/*
 * Tests the growable entry arrays, the factories that build private frame and picture entries, the
 * deep clone and clear of TagData, and the lookups between field ids, names and comparison codes.
 * The arrays are checked for capacity growth, for inserting and removing by index, and for
 * refusing bad input without changing the list. The helpers `frame` and `ids` build a three-byte
 * private frame and flatten a list into one string. That string lets a single assertion check both
 * the order and the number of entries. Each test builds its own objects, so none depends on
 * another.
 */
#include "tag/tag_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tag/field_ids.h"

namespace tagwr {
namespace {

// Every frame gets the same three-byte payload, so tests only vary the id; the result is whatever
// `make` returns.
std::unique_ptr<PrivateFrameEntry> frame(const char* id) {
  const std::uint8_t payload[] = {1, 2, 3};
  return PrivateFrameEntry::make(id, payload, sizeof payload);
}

// Walks indexes 0 to count - 1 through `at` and puts a space after each id, so "AAAA BBBB " shows
// order and count at once; an empty list gives "".
std::string ids(const PrivateDataArray& list) {
  std::string result;
  for (int i = 0; i < list.count; ++i) result += std::string(list.at(i)->id) + " ";
  return result;
}

// Capacity starts at 0 and becomes 2 on the first append, then doubles only when count reaches it:
// 2 becomes 4 on the third append and 4 becomes 8 on the fifth, leaving three free slots for five
// entries.
TEST(EntryList, GrowsToTwiceTheCountWhenFull) {
  PrivateDataArray list;
  EXPECT_EQ(0, list.capacity);
  ASSERT_TRUE(list.append(frame("AAAA")));
  EXPECT_EQ(2, list.capacity);  // first insertion makes room for two
  ASSERT_TRUE(list.append(frame("BBBB")));
  EXPECT_EQ(2, list.capacity);
  ASSERT_TRUE(list.append(frame("CCCC")));
  EXPECT_EQ(4, list.capacity);
  ASSERT_TRUE(list.append(frame("DDDD")));
  ASSERT_TRUE(list.append(frame("EEEE")));
  EXPECT_EQ(8, list.capacity);
  EXPECT_EQ(5, list.count);
  EXPECT_EQ("AAAA BBBB CCCC DDDD EEEE ", ids(list));
}

// Valid indexes run from 0 to count inclusive, and later entries shift right: DDDD at index 2 with
// count 2 lands at the end, then CCCC at index 2 goes in before it.
TEST(EntryList, InsertsAndRemovesByIndex) {
  PrivateDataArray list;
  ASSERT_TRUE(list.insert(0, frame("BBBB")));
  ASSERT_TRUE(list.insert(0, frame("AAAA")));
  ASSERT_TRUE(list.insert(2, frame("DDDD")));
  ASSERT_TRUE(list.insert(2, frame("CCCC")));
  EXPECT_EQ("AAAA BBBB CCCC DDDD ", ids(list));

  EXPECT_FALSE(list.insert(5, frame("XXXX")));  // beyond the count
  EXPECT_FALSE(list.insert(-1, frame("XXXX")));
  EXPECT_FALSE(list.insert(0, nullptr));
  EXPECT_EQ("AAAA BBBB CCCC DDDD ", ids(list));
  EXPECT_EQ(4, list.count);

  // Removal shifts later entries left; after one of four entries is gone, index 3 no longer
  // exists, so that call and the negative one change nothing.
  list.remove(1);
  EXPECT_EQ("AAAA CCCC DDDD ", ids(list));
  list.remove(3);  // out of range: ignored
  list.remove(-1);
  EXPECT_EQ(3, list.count);
  // Removing index 2 and then index 0 from "AAAA CCCC DDDD" leaves CCCC alone, and `at` past the
  // count returns null.
  list.remove(2);
  list.remove(0);
  EXPECT_EQ("CCCC ", ids(list));
  EXPECT_EQ(nullptr, list.at(1));
  EXPECT_EQ(4, list.capacity);  // removal does not shrink
}

// A failed insert on an unused list must not allocate: items stays null and capacity stays 0.
TEST(EntryList, EmptyListRefusesInsertBeyondCount) {
  UserTextArray list;
  EXPECT_FALSE(list.insert(1, std::make_unique<UserTextEntry>()));
  EXPECT_EQ(0, list.count);
  EXPECT_EQ(0, list.capacity);
  EXPECT_EQ(nullptr, list.items);
}

// The ten-character id is cut to its first eight characters and the payload is copied byte for
// byte. A null payload is accepted only with size 0, while null with size 2 or a size of -1 makes
// `make` return null. A picture needs a payload, but a null format becomes "".
TEST(Entries, CopiesPayloadAndCutsNames) {
  const std::uint8_t payload[] = {9, 8, 7};
  auto entry = PrivateFrameEntry::make("ABCDEFGHIJ", payload, 3);
  ASSERT_NE(nullptr, entry);
  EXPECT_STREQ("ABCDEFGH", entry->id);
  EXPECT_EQ(3, entry->size);
  EXPECT_EQ(0, std::memcmp(payload, entry->data.get(), 3));
  auto empty = PrivateFrameEntry::make("TXXX", nullptr, 0);
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(0, empty->size);
  EXPECT_EQ(nullptr, PrivateFrameEntry::make("TXXX", nullptr, 2));
  EXPECT_EQ(nullptr, PrivateFrameEntry::make("TXXX", payload, -1));
  EXPECT_EQ(nullptr, PictureEntry::make(nullptr, 1, "png"));
  auto picture = PictureEntry::make(payload, 3, nullptr);
  ASSERT_NE(nullptr, picture);
  EXPECT_STREQ("", picture->format);
}

// Every kind of field is filled: narrow and wide text, fixed char arrays, owned strings, numbers,
// the unique id buffer and all three entry arrays.
TEST(TagData, CloneIsDeep) {
  TagData data;
  data.enabled = true;
  setNarrow(data.title, "Title");
  setWide(data.artist, u"\u00C4rtist\u20AC");
  std::strcpy(data.year, "1999");
  setText(data.url, "http://example.org/");
  data.track = 3;
  data.tracks = 12;
  data.compilation = true;
  data.popularity.rate = 204;
  setText(data.popularity.email, "me@example.org");
  setText(data.uniqueid.owner, "owner");
  data.uniqueid.data[0] = 0xAB;
  data.uniqueid.datasize = 1;
  data.advisory = 2;
  data.picdata = std::make_unique<PicDataArray>();
  const std::uint8_t gif[] = {'G', 'I', 'F', '8'};
  data.picdata->append(PictureEntry::make(gif, 4, "gif"));
  data.picdata->at(0)->type = 3;
  setNarrow(data.picdata->at(0)->description, "Front");
  std::strcpy(data.commentlanguage, "deu");
  setNarrow(data.commentdescription, "Notiz");
  std::strcpy(data.lyricslanguage, "fra");
  setWide(data.lyricsdescription, u"Paroles \u00E9");
  setText(data.popularity.counter, "42");
  data.usertext = std::make_unique<UserTextArray>();
  auto user = std::make_unique<UserTextEntry>();
  setNarrow(user->description, "key");
  setWide(user->value, u"v\u20AC");
  data.usertext->append(std::move(user));
  data.privdata = std::make_unique<PrivateDataArray>();
  data.privdata->append(frame("TIT2"));

  // The original's buffers are overwritten after the clone, so a copy that still reads the old
  // values owns separate storage for text, picture bytes, descriptions and array entries.
  TagData copy = data.clone();
  data.title.data[0] = 'X';
  data.url[0] = 'X';
  data.picdata->at(0)->data[0] = 'X';
  data.picdata->at(0)->description.data[0] = 'X';
  data.commentdescription.data[0] = 'X';
  data.usertext->at(0)->description.data[0] = 'X';

  EXPECT_TRUE(copy.enabled);
  EXPECT_STREQ("Title", copy.title.narrow());
  EXPECT_EQ(1, copy.artist.unicode);
  // Text set with `setWide` reports unicode 1, and its characters are compared from the second
  // element of `wide()` for `length` elements.
  EXPECT_EQ(std::u16string(u"\u00C4rtist\u20AC"),
            std::u16string(copy.artist.wide() + 1, copy.artist.length));
  EXPECT_STREQ("1999", copy.year);
  EXPECT_STREQ("http://example.org/", copy.url.get());
  EXPECT_EQ(3, copy.track);
  EXPECT_EQ(12, copy.tracks);
  // `set` was never assigned, yet the copy holds 0xFFFF, the same value `clear` gives `track`.
  EXPECT_EQ(0xFFFF, copy.set);
  EXPECT_TRUE(copy.compilation);
  EXPECT_EQ(204, copy.popularity.rate);
  EXPECT_STREQ("me@example.org", copy.popularity.email.get());
  EXPECT_STREQ("owner", copy.uniqueid.owner.get());
  EXPECT_EQ(0xAB, copy.uniqueid.data[0]);
  EXPECT_EQ(1, copy.uniqueid.datasize);
  EXPECT_EQ(2, copy.advisory);
  ASSERT_EQ(1, copy.picdata->count);
  EXPECT_EQ('G', copy.picdata->at(0)->data[0]);
  EXPECT_EQ(3, copy.picdata->at(0)->type);
  EXPECT_STREQ("Front", copy.picdata->at(0)->description.narrow());
  EXPECT_STREQ("deu", copy.commentlanguage);
  EXPECT_STREQ("Notiz", copy.commentdescription.narrow());
  EXPECT_STREQ("fra", copy.lyricslanguage);
  EXPECT_EQ("Paroles \u00E9", toUtf8(copy.lyricsdescription));
  EXPECT_STREQ("42", copy.popularity.counter.get());
  ASSERT_EQ(1, copy.usertext->count);
  EXPECT_STREQ("key", copy.usertext->at(0)->description.narrow());
  EXPECT_EQ(1, copy.usertext->at(0)->value.unicode);
  ASSERT_EQ(1, copy.privdata->count);
  EXPECT_STREQ("TIT2", copy.privdata->at(0)->id);
  // Fields left unset stay null in the copy: comment has no data buffer and isrc no string.
  EXPECT_EQ(nullptr, copy.comment.data);
  EXPECT_EQ(nullptr, copy.isrc);

  // `clear` turns enabled off, drops the picture array, resets track to 0xFFFF and rate to 0, and
  // empties year.
  data.clear();
  EXPECT_FALSE(data.enabled);
  EXPECT_EQ(nullptr, data.picdata);
  EXPECT_EQ(0xFFFF, data.track);
  EXPECT_EQ(0, data.popularity.rate);
  EXPECT_STREQ("", data.year);
}

// `fieldName` covers ids 0 to 40 and gives "" outside them. `fieldCode` maps kYear to 107 and
// kUfidData to 143, and `fieldNameForCode` maps codes 103 to 143 back to names. Codes 102 and 150
// give "", and so does the lowest int.
TEST(FieldIds, NamesAndComparisonCodes) {
  EXPECT_STREQ("Title", fieldName(0));
  EXPECT_STREQ("Original artist", fieldName(FieldId::kOrigArtist));
  EXPECT_STREQ("Encoder settings", fieldName(FieldId::kEncSettings));
  EXPECT_STREQ("Podcast description", fieldName(FieldId::kPodcastDesc));
  EXPECT_STREQ("UFID data", fieldName(40));
  EXPECT_STREQ("", fieldName(41));
  EXPECT_STREQ("", fieldName(-1));
  EXPECT_EQ(107, fieldCode(FieldId::kYear));
  EXPECT_EQ(143, fieldCode(FieldId::kUfidData));
  EXPECT_STREQ("Title", fieldNameForCode(103));
  EXPECT_STREQ("Year", fieldNameForCode(107));
  EXPECT_STREQ("Picture count", fieldNameForCode(129));
  EXPECT_STREQ("UFID data", fieldNameForCode(143));
  EXPECT_STREQ("", fieldNameForCode(150));
  EXPECT_STREQ("", fieldNameForCode(102));
  EXPECT_STREQ("", fieldNameForCode(-2147483647 - 1));
}

}  // namespace
}  // namespace tagwr
