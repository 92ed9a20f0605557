/*
 * Tests the in-memory copies between the two tag kinds and between tracks. copyV1ToV2 and
 * copyV2ToV1 translate texts, widths, track numbers and genre numbers; importFrom takes chosen
 * fields or all of them from another ID3Tag; the copy constructor makes an independent track.
 * compareV2 gives the field code of the first field that differs and logs some differences, with
 * rules that depend on the version written. fillEveryField, fillSource and fillTarget give each
 * side known values to compare against.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "support/strings.h"
#include "support/unicode_text.h"
#include "tag/field_ids.h"
#include "tag/id3_tag.h"
#include "tests/tag/id3v2_writer_fixtures.h"
#include "tests/testing/log_capture.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using testing::fillEveryField;
using testing::LogCapture;

// Gives the UTF-8 form of either kind of text, so narrow and wide values compare as std::string.
std::string utf8Of(const UnicodeText& text) { return toUtf8(text); }

TEST(CopyV1ToV2, CopiesTheV1ValuesAsEightBitTexts) {
  ID3Tag tag;
  // A byte above ASCII must arrive unchanged as eight-bit text, with unicode 0.
  std::strcpy(tag.v1data.title, "Song \xE9");
  std::strcpy(tag.v1data.artist, "Artist");
  std::strcpy(tag.v1data.album, "Album");
  std::strcpy(tag.v1data.comment, "Comment");
  std::strcpy(tag.v1data.year, "1987");
  // V1 track 0 means no track, so V2 gets kUnsetNumber.
  tag.v1data.track = 0;
  tag.v1data.genre = 17;
  // tracks and composer have no V1 field, so the values already in V2 must survive the copy.
  tag.tagdata.tracks = 12;
  setNarrow(tag.tagdata.composer, "Kept");
  tag.copyV1ToV2();
  EXPECT_EQ(0, tag.tagdata.title.unicode);
  EXPECT_STREQ("Song \xE9", tag.tagdata.title.narrow());
  EXPECT_STREQ("Artist", tag.tagdata.artist.narrow());
  EXPECT_STREQ("Album", tag.tagdata.album.narrow());
  EXPECT_STREQ("Comment", tag.tagdata.comment.narrow());
  EXPECT_STREQ("1987", tag.tagdata.year);
  EXPECT_EQ(kUnsetNumber, tag.tagdata.track);
  EXPECT_EQ(12, tag.tagdata.tracks);
  EXPECT_STREQ("Rock", tag.tagdata.genre.narrow());
  EXPECT_STREQ("Kept", tag.tagdata.composer.narrow());
  // The copy enables V2 and marks only V2 as changed.
  EXPECT_TRUE(tag.tagdata.enabled);
  EXPECT_TRUE(tag.v2changed);
  EXPECT_FALSE(tag.v1changed);
}

TEST(CopyV1ToV2, TrackAndGenreMapping) {
  struct Case {
    std::uint8_t track, genre;
    std::uint16_t v2track;
    const char* genreName;
  } cases[] = {{5, 0, 5, "Blues"},
               {255, 79, kUnsetNumber, "Hard Rock"},
               {0, 80, kUnsetNumber, "Other"},
               {1, 255, 1, "Other"}};
  // Track 0 and 255 both mean no track; genre numbers become names, and 80 and 255 both give
  // "Other".
  for (const Case& c : cases) {
    ID3Tag tag;
    tag.v1data.track = c.track;
    tag.v1data.genre = c.genre;
    tag.copyV1ToV2();
    EXPECT_EQ(c.v2track, tag.tagdata.track);
    EXPECT_STREQ(c.genreName, tag.tagdata.genre.narrow());
    EXPECT_EQ(nullptr, tag.tagdata.title.data);  // empty V1 title stays absent
  }
}

TEST(CopyV2ToV1, ReducesToPrintableAsciiAndCutsToTheV1Widths) {
  ID3Tag tag;
  // Characters outside printable ASCII are dropped, not replaced, so this title keeps only "Caf
  // ber".
  setWide(tag.tagdata.title, u"Caf\u00E9 \u00DCber\u20AC");
  setNarrow(tag.tagdata.artist, std::string(40, 'a'));
  // The literal holds a tab and two backslashes: the tab is dropped and the backslash pair becomes
  // "/", giving "Tabhe/re".
  setNarrow(tag.tagdata.album, "Tab\the\\\\re");  // two values
  setNarrow(tag.tagdata.comment, std::string(35, 'c'));
  std::strcpy(tag.tagdata.year, "2004");
  tag.tagdata.track = 7;
  setNarrow(tag.tagdata.genre, "rock");
  tag.copyV2ToV1();
  EXPECT_STREQ("Caf ber", tag.v1data.title);
  // Artist is cut to 30 characters, the comment to 29.
  EXPECT_EQ(std::string(30, 'a'), tag.v1data.artist);
  EXPECT_STREQ("Tabhe/re", tag.v1data.album);
  EXPECT_EQ(std::string(29, 'c'), tag.v1data.comment);
  EXPECT_STREQ("2004", tag.v1data.year);
  EXPECT_EQ(7, tag.v1data.track);
  // Genre names match without regard to case: "rock" gives 17.
  EXPECT_EQ(17, tag.v1data.genre);
  EXPECT_TRUE(tag.v1data.enabled);
  EXPECT_TRUE(tag.v1changed);
  EXPECT_FALSE(tag.v2changed);
}

TEST(CopyV2ToV1, TrackAndGenreMapping) {
  struct Case {
    std::uint16_t track;
    const char* genre;
    std::uint8_t v1track, v1genre;
  } cases[] = {{0, "Folk", 255, 12},
               {256, "", 255, 12},
               {kUnsetNumber, nullptr, 255, 12},
               {255, "HARD ROCK", 255, 79},
               {1, "Blues", 1, 0}};
  // Track 0, 256 and unset all become 255, and 255 stays; a genre that is empty, absent or
  // unmatched, as "Folk" here, gives 12, while "HARD ROCK" matches 79.
  for (const Case& c : cases) {
    ID3Tag tag;
    tag.tagdata.track = c.track;
    if (c.genre != nullptr) setNarrow(tag.tagdata.genre, c.genre);
    tag.copyV2ToV1();
    EXPECT_EQ(c.v1track, tag.v1data.track) << c.track;
    EXPECT_EQ(c.v1genre, tag.v1data.genre) << (c.genre ? c.genre : "null");
  }
}

// A source track with V1 and V2 values, some of them Unicode.
void fillSource(ID3Tag& source) {
  // Starts from fillEveryField and replaces the fields the import switches govern, so each can be
  // told apart from the target's values.
  fillEveryField(source);
  setWide(source.tagdata.title, u"Source \u20AC");
  setNarrow(source.tagdata.composer, "Source composer");
  setNarrow(source.tagdata.origArtist, "Source original");
  setNarrow(source.tagdata.lyrics, "Source lyrics");
  source.tagdata.track = 4;
  // Marked loaded so an import sees both tags as present.
  source.v2loaded = true;
  source.v1loaded = true;
  source.v1data.enabled = true;
  std::strcpy(source.v1data.title, "V1 title");
  std::strcpy(source.v1data.album, "V1 album");
  std::strcpy(source.v1data.artist, "V1 artist");
  std::strcpy(source.v1data.comment, "V1 comment");
  std::strcpy(source.v1data.year, "1990");
  // V1 track 0, which an import with the track switch turns into 255.
  source.v1data.track = 0;
  source.v1data.genre = 9;
}

// A target whose own values differ from the source's in the fields an import might keep, with two
// PNG pictures an import must replace.
void fillTarget(ID3Tag& target) {
  // An MP3 target keeps a V1 tag after an import, unlike the AIFF target below.
  target.ismp3 = true;
  setNarrow(target.tagdata.title, "Own title");
  setNarrow(target.tagdata.album, "Own album");
  setNarrow(target.tagdata.composer, "Own composer");
  setNarrow(target.tagdata.origArtist, "Own original");
  setNarrow(target.tagdata.lyrics, "Own lyrics");
  target.tagdata.track = 9;
  target.tagdata.compilation = false;
  target.tagdata.popularity.rate = 1;
  setText(target.tagdata.musiccdid, "OWN");
  std::strcpy(target.v1data.title, "Own V1");
  target.v1data.track = 3;
  const std::uint8_t png[] = {0x89, 'P', 'N', 'G', 1};
  target.addPicture(png, sizeof png, "png", false);
  target.addPicture(png, sizeof png, "png", false);
}

TEST(ImportFrom, WithoutAllKeepsTheChosenFieldsAndReplacesThePictures) {
  ID3Tag source;
  fillSource(source);
  source.tagdata.album.clear();
  ID3Tag target;
  fillTarget(target);
  // Without all and with no switch on, the governed fields keep the target's values and the rest
  // come from the source.
  target.importFrom(source, false, false, false, false, false);

  EXPECT_STREQ("Own title", target.tagdata.title.narrow());
  EXPECT_EQ(9, target.tagdata.track);
  EXPECT_STREQ("Own composer", target.tagdata.composer.narrow());
  EXPECT_STREQ("Own original", target.tagdata.origArtist.narrow());
  EXPECT_STREQ("Own lyrics", target.tagdata.lyrics.narrow());
  EXPECT_EQ(nullptr, target.tagdata.album.data);  // an absent source value clears
  EXPECT_STREQ("Artist", target.tagdata.artist.narrow());
  // The target's two pictures are replaced by the source's single JPEG.
  ASSERT_EQ(1, target.pictureCount());
  EXPECT_STREQ("jpeg", target.picture(0)->format);
  // V1: the title and the track need their switches.
  EXPECT_STREQ("Own V1", target.v1data.title);
  EXPECT_EQ(3, target.v1data.track);
  EXPECT_STREQ("V1 album", target.v1data.album);
  EXPECT_EQ(9, target.v1data.genre);
  EXPECT_TRUE(target.v1loaded);

  // With the four switches on, the title, track, composer and original artist come over, and so do
  // the V1 title and track; lyrics come only with all.
  target.importFrom(source, false, true, true, true, true);
  EXPECT_EQ("Source \u20AC", utf8Of(target.tagdata.title));
  EXPECT_EQ(4, target.tagdata.track);
  EXPECT_STREQ("Source composer", target.tagdata.composer.narrow());
  EXPECT_STREQ("Source original", target.tagdata.origArtist.narrow());
  EXPECT_STREQ("Own lyrics", target.tagdata.lyrics.narrow());  // only with all
  EXPECT_STREQ("V1 title", target.v1data.title);
  EXPECT_EQ(255, target.v1data.track);  // 0 becomes unset
}

TEST(ImportFrom, AllCopiesDeeplyAndKeepsTheTextForms) {
  ID3Tag target;
  fillTarget(target);
  {
    ID3Tag source;
    fillSource(source);
    // allowunicode false is copied, yet texts that are already Unicode keep their form.
    source.allowunicode = false;
    source.tagdata.tracks = 0;
    source.tagdata.set = 0;
    source.tagdata.sets = 0;
    // Longer than the fields hold: the import cuts isrc to 12 characters and the initial key to 3.
    setText(source.tagdata.isrc, "ABCDEFGHIJKLMNOP");
    setText(source.tagdata.initialkey, "Abmx");
    // The space between date and time becomes "T" on import.
    setText(source.tagdata.recordtime, "2006-07-14 09:30");
    source.picture(0)->type = 3;
    setNarrow(source.picture(0)->description, "Front");
    std::strcpy(source.tagdata.commentlanguage, "deu");
    setNarrow(source.tagdata.commentdescription, "Notiz");
    std::strcpy(source.tagdata.lyricslanguage, "fra");
    setWide(source.tagdata.lyricsdescription, u"Paroles \u00E9");
    target.importFrom(source, true, false, false, false, false);
    // Changing the source afterwards must not reach the copy.
    source.tagdata.title.data[2] = 'X';
    source.picture(0)->data[0] = 0;
    source.picture(0)->description.data[0] = 'X';
  }
  EXPECT_FALSE(target.allowunicode);
  EXPECT_EQ(1, target.tagdata.title.unicode);
  EXPECT_EQ("Source \u20AC", utf8Of(target.tagdata.title));
  EXPECT_EQ(0, target.tagdata.artist.unicode);
  EXPECT_STREQ("Source lyrics", target.tagdata.lyrics.narrow());
  EXPECT_EQ(kUnsetNumber, target.tagdata.tracks);
  EXPECT_EQ(kUnsetNumber, target.tagdata.set);
  EXPECT_EQ(kUnsetNumber, target.tagdata.sets);
  EXPECT_STREQ("ABCDEFGHIJKL", target.tagdata.isrc.get());
  EXPECT_STREQ("Abm", target.tagdata.initialkey.get());
  EXPECT_STREQ("2006-07-14T09:30", target.tagdata.recordtime.get());
  EXPECT_STREQ("2002-03-04", target.tagdata.releasetime.get());
  EXPECT_STREQ("http://feed.example.org/", target.tagdata.podcastfeed.get());
  EXPECT_TRUE(target.tagdata.podcast);
  EXPECT_EQ(1, target.tagdata.advisory);
  EXPECT_STREQ("Calm", target.tagdata.mood.get());
  ASSERT_EQ(1, target.pictureCount());
  // Still the source's first picture byte from before the change above.
  EXPECT_EQ(0xFF, target.picture(0)->data[0]);
  // What a save writes back with the comment, the lyrics and the pictures.
  EXPECT_EQ(3, target.picture(0)->type);
  EXPECT_STREQ("Front", target.picture(0)->description.narrow());
  EXPECT_STREQ("deu", target.tagdata.commentlanguage);
  EXPECT_STREQ("Notiz", target.tagdata.commentdescription.narrow());
  EXPECT_STREQ("fra", target.tagdata.lyricslanguage);
  EXPECT_EQ("Paroles \u00E9", utf8Of(target.tagdata.lyricsdescription));
  EXPECT_TRUE(target.v2loaded);
  EXPECT_TRUE(target.tagdata.enabled);
  // Never imported.
  EXPECT_FALSE(target.tagdata.compilation);
  EXPECT_EQ(1, target.tagdata.popularity.rate);
  EXPECT_STREQ("OWN", target.tagdata.musiccdid.get());
  EXPECT_EQ(nullptr, target.tagdata.uniqueid.owner);
  EXPECT_EQ(nullptr, target.tagdata.usertext);
  EXPECT_EQ(nullptr, target.tagdata.privdata);
}

TEST(ImportFrom, ATrackThatIsNotMp3DropsItsV1Tag) {
  ID3Tag source;
  fillSource(source);
  ID3Tag target;
  // For a target that is not MP3, here AIFF, the import turns the V1 tag off and empties its
  // fields.
  target.isaiff = true;
  target.v1loaded = true;
  target.v1data.enabled = true;
  target.importFrom(source, true, false, false, false, false);
  EXPECT_FALSE(target.v1loaded);
  EXPECT_FALSE(target.v1data.enabled);
  EXPECT_STREQ("", target.v1data.album);
}

TEST(ImportFrom, ATrackMergedIntoItselfKeepsEverything) {
  ID3Tag tag;
  fillSource(tag);
  // Importing from itself must keep what it copies: the one picture and the title remain.
  tag.importFrom(tag, true, false, false, false, false);
  EXPECT_EQ(1, tag.pictureCount());
  EXPECT_EQ("Source \u20AC", utf8Of(tag.tagdata.title));
}

TEST(ID3TagCopy, HoldsTheImportedTagsOfItsOwn) {
  ID3Tag source;
  fillSource(source);
  source.ismp3 = true;
  // Fields an import leaves out.
  source.tagdata.compilation = false;
  source.tagdata.uniqueid = UniqueFileID();
  ID3Tag copy(source);
  EXPECT_EQ(0, copy.compareV2(source, 4));
  // The title buffers differ, so the copy owns its texts; the path is not carried over.
  EXPECT_NE(source.tagdata.title.data.get(), copy.tagdata.title.data.get());
  EXPECT_EQ(1, copy.pictureCount());
  EXPECT_EQ(nullptr, copy.path);
  // The V1 tag of an MP3 track comes along.
  EXPECT_TRUE(copy.ismp3);
  EXPECT_TRUE(copy.v1loaded);
  EXPECT_STREQ("V1 title", copy.v1data.title);
  EXPECT_EQ(9, copy.v1data.genre);
}

// compareV2: each field in turn differs in the other track.
TEST(CompareV2, ReportsTheFirstDifferingField) {
  struct Case {
    FieldId field;
    std::function<void(ID3Tag&)> change;
    const char* line;  // the logged difference, null when none is logged
  } cases[] = {
      {FieldId::kTitle, [](ID3Tag& t) { setNarrow(t.tagdata.title, "Other"); },
       "Title: 'Title' <> 'Other'"},
      {FieldId::kAlbum, [](ID3Tag& t) { t.tagdata.album.clear(); }, "Album: 'Album' <> ''"},
      {FieldId::kArtist, [](ID3Tag& t) { setWide(t.tagdata.artist, u"Artist"); },
       "Artist: 'Artist' <> 'Artist'"},
      {FieldId::kComment, [](ID3Tag& t) { setNarrow(t.tagdata.comment, "C"); }, nullptr},
      {FieldId::kYear, [](ID3Tag& t) { std::strcpy(t.tagdata.year, "2000"); },
       "Year: '2001' <> '2000'"},
      {FieldId::kTrack, [](ID3Tag& t) { t.tagdata.track = 4; }, nullptr},
      {FieldId::kTracks, [](ID3Tag& t) { t.tagdata.tracks = 10; }, nullptr},
      {FieldId::kGenre, [](ID3Tag& t) { setNarrow(t.tagdata.genre, "Pop"); }, nullptr},
      {FieldId::kComposer, [](ID3Tag& t) { setNarrow(t.tagdata.composer, "X"); }, nullptr},
      {FieldId::kOrigArtist, [](ID3Tag& t) { setNarrow(t.tagdata.origArtist, "X"); }, nullptr},
      {FieldId::kCopyright, [](ID3Tag& t) { setNarrow(t.tagdata.copyright, "X"); }, nullptr},
      {FieldId::kUrl, [](ID3Tag& t) { setText(t.tagdata.url, "X"); }, nullptr},
      {FieldId::kEncodedBy, [](ID3Tag& t) { setText(t.tagdata.encodedBy, "X"); }, nullptr},
      {FieldId::kLyrics, [](ID3Tag& t) { setNarrow(t.tagdata.lyrics, "X"); }, nullptr},
      {FieldId::kConductor, [](ID3Tag& t) { setNarrow(t.tagdata.conductor, "X"); }, nullptr},
      {FieldId::kLyricist, [](ID3Tag& t) { setNarrow(t.tagdata.lyricist, "X"); }, nullptr},
      {FieldId::kPublisher, [](ID3Tag& t) { setNarrow(t.tagdata.publisher, "X"); }, nullptr},
      {FieldId::kOrchestra, [](ID3Tag& t) { setNarrow(t.tagdata.orchestra, "X"); }, nullptr},
      {FieldId::kContent, [](ID3Tag& t) { setNarrow(t.tagdata.content, "X"); }, nullptr},
      {FieldId::kSubtitle, [](ID3Tag& t) { setNarrow(t.tagdata.subtitle, "X"); }, nullptr},
      {FieldId::kEncSettings, [](ID3Tag& t) { setNarrow(t.tagdata.encsettings, "X"); }, nullptr},
      {FieldId::kArtistUrl, [](ID3Tag& t) { setText(t.tagdata.artisturl, "X"); }, nullptr},
      {FieldId::kPodcast, [](ID3Tag& t) { t.tagdata.podcast = false; }, nullptr},
      {FieldId::kPodcastId, [](ID3Tag& t) { setNarrow(t.tagdata.podcastid, "X"); }, nullptr},
      {FieldId::kPodcastFeed, [](ID3Tag& t) { setText(t.tagdata.podcastfeed, "X"); }, nullptr},
      {FieldId::kPodcastDesc, [](ID3Tag& t) { setNarrow(t.tagdata.podcastdesc, "X"); }, nullptr},
      {FieldId::kPictureCount, [](ID3Tag& t) { t.removePicture(0); }, nullptr},
      {FieldId::kSet, [](ID3Tag& t) { t.tagdata.set = 2; }, nullptr},
      {FieldId::kSets, [](ID3Tag& t) { t.tagdata.sets = 3; }, nullptr},
      {FieldId::kIsrc, [](ID3Tag& t) { t.setIsrc("X"); }, nullptr},
      {FieldId::kRecordTime, [](ID3Tag& t) { t.setRecordTime("2001-02-03T04:05"); },
       "Record time: '2001-02-03T04:05:06' <> '2001-02-03T04:05'"},
      {FieldId::kReleaseTime, [](ID3Tag& t) { t.setReleaseTime("2003"); }, nullptr},
      {FieldId::kBpm, [](ID3Tag& t) { setText(t.tagdata.bpm, "97"); }, nullptr},
      {FieldId::kInitialKey, [](ID3Tag& t) { t.setInitialKey("D"); }, nullptr},
      {FieldId::kCompilation, [](ID3Tag& t) { t.tagdata.compilation = false; }, nullptr},
      {FieldId::kAdvisory, [](ID3Tag& t) { t.tagdata.advisory = 2; }, nullptr},
      {FieldId::kProducedNotice, [](ID3Tag& t) { setText(t.tagdata.producednotice, "X"); },
       nullptr},
      {FieldId::kMood, [](ID3Tag& t) { setText(t.tagdata.mood, "Sad"); }, "Mood: 'Calm' <> 'Sad'"},
      {FieldId::kIswc, [](ID3Tag& t) { setText(t.tagdata.iswc, "X"); }, nullptr},
      {FieldId::kUfidOwner, [](ID3Tag& t) { setText(t.tagdata.uniqueid.owner, "X"); }, nullptr},
      {FieldId::kUfidData, [](ID3Tag& t) { t.tagdata.uniqueid.data[9] = 'x'; }, nullptr},
  };
  // Pins the table at 41 rows, so no row is added or dropped unnoticed. A narrow and a wide
  // "Artist" count as different, and a record time differing only in seconds is reported.
  ASSERT_EQ(41u, std::size(cases));
  for (const Case& c : cases) {
    ID3Tag mine;
    ID3Tag theirs;
    fillEveryField(mine);
    fillEveryField(theirs);
    // Both tracks start equal, so the difference found comes from the one change.
    ASSERT_EQ(0, mine.compareV2(theirs, 4));
    c.change(theirs);
    LogCapture log;
    EXPECT_EQ(fieldCode(c.field), mine.compareV2(theirs, 4)) << fieldName(c.field);
    if (c.line != nullptr) {
      EXPECT_TRUE(log.has(c.line)) << log.all();
    }
  }
}

TEST(CompareV2, ConditionalFieldsAndTolerances) {
  ID3Tag mine;
  ID3Tag theirs;
  fillEveryField(mine);
  fillEveryField(theirs);
  // Times only count above version 3.
  theirs.setRecordTime("1999");
  theirs.setReleaseTime("1998");
  // Version 3 ignores both times; version 4 reports the record time first.
  EXPECT_EQ(0, mine.compareV2(theirs, 3));
  EXPECT_EQ(fieldCode(FieldId::kRecordTime), mine.compareV2(theirs, 4));
  // Restores the values fillEveryField gave, so later checks start equal again.
  theirs.setRecordTime("2001-02-03T04:05:06");
  theirs.setReleaseTime("2002-03-04");

  // Totals only count when this track has the number.
  mine.tagdata.track = kUnsetNumber;
  theirs.tagdata.track = kUnsetNumber;
  theirs.tagdata.tracks = 50;
  mine.tagdata.set = kUnsetNumber;
  theirs.tagdata.set = kUnsetNumber;
  theirs.tagdata.sets = 50;
  EXPECT_EQ(0, mine.compareV2(theirs, 4));
  // "/2" reads back with the set number 0.
  theirs.tagdata.set = 0;
  EXPECT_EQ(0, mine.compareV2(theirs, 4));

  // Trailing spaces, absent against empty, genre case, UFID data beyond the
  // shorter side.
  setNarrow(theirs.tagdata.title, "Title  ");
  mine.tagdata.subtitle.clear();
  setNarrow(theirs.tagdata.subtitle, "   ");
  setNarrow(theirs.tagdata.genre, "JAZZ");
  // Only the first 4 bytes of the UFID data are compared, the length of the shorter side.
  theirs.tagdata.uniqueid.datasize = 4;
  EXPECT_EQ(0, mine.compareV2(theirs, 4));

  // A tag without a year gives back the record time's year: version 3 as
  // TYER, version 4 through the reader, which takes it from TDRC.
  std::strcpy(mine.tagdata.year, "");
  EXPECT_EQ(0, mine.compareV2(theirs, 3));
  EXPECT_EQ(0, mine.compareV2(theirs, 4));
  // A year that differs from the record time's year is reported.
  std::strcpy(theirs.tagdata.year, "1999");
  EXPECT_EQ(fieldCode(FieldId::kYear), mine.compareV2(theirs, 4));
}

// Both sides as the written version holds them: version 2.3 has no frame
// for mood and produced notice and joins several values with "/".
TEST(CompareV2, ComparesWhatTheWrittenVersionHolds) {
  ID3Tag mine;
  ID3Tag theirs;
  fillEveryField(mine);
  fillEveryField(theirs);
  // Version 3 has no frame for these, so a missing mood and a different produced notice only count
  // in version 4, the produced notice first.
  theirs.tagdata.mood.reset();
  setText(theirs.tagdata.producednotice, "other");
  EXPECT_EQ(0, mine.compareV2(theirs, 3));
  EXPECT_EQ(fieldCode(FieldId::kProducedNotice), mine.compareV2(theirs, 4));
  theirs.tagdata.producednotice = duplicateText(mine.tagdata.producednotice.get());
  EXPECT_EQ(fieldCode(FieldId::kMood), mine.compareV2(theirs, 4));
  theirs.tagdata.mood = duplicateText(mine.tagdata.mood.get());

  // The literals hold a backslash pair, which joins several values; version 3 joins with "/", so
  // "/" on the other side is equal there but not in version 4, while genre case is ignored in
  // both.
  setWide(mine.tagdata.artist, u"Alice\\\\B\u00F6b");
  setWide(theirs.tagdata.artist, u"Alice/B\u00F6b");
  setNarrow(mine.tagdata.genre, "Rock\\\\Pop");
  setNarrow(theirs.tagdata.genre, "rock/pop");
  EXPECT_EQ(0, mine.compareV2(theirs, 3));
  EXPECT_EQ(fieldCode(FieldId::kArtist), mine.compareV2(theirs, 4));
  setWide(theirs.tagdata.artist, u"Alice\\\\B\u00F6b");
  EXPECT_EQ(fieldCode(FieldId::kGenre), mine.compareV2(theirs, 4));
  setNarrow(theirs.tagdata.genre, "Rock\\\\Pop");
  EXPECT_EQ(0, mine.compareV2(theirs, 4));
}

TEST(CompareV2, StateDifferencesAreLoggedAndDisabledTagsAreEqual) {
  ID3Tag mine;
  ID3Tag theirs;
  fillEveryField(mine);
  setNarrow(theirs.tagdata.title, "Different");
  // theirs differs in title, is loaded and not enabled, while mine is enabled and not loaded; the
  // result is still 0, with both state mismatches logged.
  theirs.v2loaded = true;
  LogCapture log;
  EXPECT_EQ(0, mine.compareV2(theirs, 4));
  EXPECT_TRUE(log.has("Comparing V2 loaded state failed (0 != 1)")) << log.all();
  EXPECT_TRUE(log.has("Comparing V2 enabled state failed (1 != 0)")) << log.all();
}

}  // namespace
}  // namespace tagwr
