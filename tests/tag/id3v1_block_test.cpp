/*
 * Tests the 128-byte ID3v1 block codec and the comparison of two tracks' version 1 data.
 * parseV1Block fills a V1Tag from raw bytes and buildV1Block writes one back. Both follow fixed
 * rules: a zero track byte reads as 255, and genres 80 and 200 read as 12. A track number also
 * takes the last comment byte, so a comment beside a track keeps only 28 bytes. The helpers build
 * blocks and tags field by field, so each case states its bytes directly. compareV1 returns a code
 * for the first field that differs and logs both values, which LogCapture collects.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tag/id3_tag.h"
#include "tag/id3v1.h"
#include "tests/testing/log_capture.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using testing::LogCapture;

// text must be no longer than size; the rest of the field is filled with zero bytes.
std::string pad(const std::string& text, std::size_t size) {
  return text + std::string(size - text.size(), '\0');
}

// "TAG", title, artist, album, year, 29 comment bytes, track byte, genre byte.
std::string block(const std::string& title, const std::string& artist, const std::string& album,
                  const std::string& year, const std::string& comment29, int track, int genre) {
  // After the three-byte mark come fields of 30, 30, 30, 4 and 29 bytes, then the track and genre
  // bytes: 3 + 90 + 4 + 29 + 2 = 128.
  std::string bytes =
      "TAG" + pad(title, 30) + pad(artist, 30) + pad(album, 30) + pad(year, 4) + pad(comment29, 29);
  bytes += static_cast<char>(track);
  bytes += static_cast<char>(genre);
  return bytes;
}

const std::uint8_t* bytesOf(const std::string& text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

// Builds the V1Tag a block should parse to. Each string must fit its array, and enabled is set
// because parsing sets it.
V1Tag v1(const char* title, const char* artist, const char* album, const char* year,
         const char* comment, int track, int genre) {
  V1Tag tag;
  std::strcpy(tag.title, title);
  std::strcpy(tag.artist, artist);
  std::strcpy(tag.album, album);
  std::strcpy(tag.year, year);
  std::strcpy(tag.comment, comment);
  tag.track = static_cast<std::uint8_t>(track);
  tag.genre = static_cast<std::uint8_t>(genre);
  tag.enabled = true;
  return tag;
}

// These fill a field to its last byte, leaving no room for a zero in the block.
const char k29[] = "abcdefghijklmnopqrstuvwxyz012";
const char k30[] = "123456789012345678901234567890";

TEST(V1Block, ParsesByteLiterals) {
  struct Case {
    const char* name;
    std::string bytes;
    V1Tag expected;
  };
  // Each row pairs the bytes of a block with the tag it should parse to. Genre 255 stays as it is,
  // text stops at the first zero byte, and bytes above 127 are kept.
  const Case cases[] = {
      {"ID3v1.1", block("Song", "Band", "Disc", "1999", "Nice", 7, 17),
       v1("Song", "Band", "Disc", "1999", "Nice", 7, 17)},
      {"no track byte reads as unset", block("Song", "", "", "", k29, 0, 0),
       v1("Song", "", "", "", k29, 255, 0)},
      {"fields filled to the last byte", block(k30, k30, k30, "2024", k29, 1, 79),
       v1(k30, k30, k30, "2024", k29, 1, 79)},
      {"genre beyond the table reads as Other", block("", "", "", "", "", 3, 200),
       v1("", "", "", "", "", 3, 12)},
      {"first extended genre reads as Other", block("", "", "", "", "", 3, 80),
       v1("", "", "", "", "", 3, 12)},
      {"genre 255 stays unset", block("", "", "", "", "", 3, 255), v1("", "", "", "", "", 3, 255)},
      {"ISO-8859-1 bytes kept", block("Caf\xE9", "", "", "", "", 0, 0),
       v1("Caf\xE9", "", "", "", "", 255, 0)},
      {"text stops at the first zero", block(std::string("Ab\0cd", 5), "", "", "", "", 0, 0),
       v1("Ab", "", "", "", "", 255, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case must be exactly one block long before it is parsed.
    ASSERT_EQ(c.bytes.size(), kV1BlockSize);
    V1Tag tag;
    parseV1Block(bytesOf(c.bytes), &tag);
    EXPECT_STREQ(tag.title, c.expected.title);
    EXPECT_STREQ(tag.artist, c.expected.artist);
    EXPECT_STREQ(tag.album, c.expected.album);
    EXPECT_STREQ(tag.year, c.expected.year);
    EXPECT_STREQ(tag.comment, c.expected.comment);
    EXPECT_EQ(tag.track, c.expected.track);
    EXPECT_EQ(tag.genre, c.expected.genre);
    EXPECT_TRUE(tag.enabled);
  }
}

// Only the exact upper-case mark starts a block.
TEST(V1Block, OnlyExactTagStartsABlock) {
  EXPECT_TRUE(isV1Block(bytesOf("TAG")));
  EXPECT_FALSE(isV1Block(bytesOf("tag")));
  EXPECT_FALSE(isV1Block(bytesOf("TAg")));
}

TEST(V1Block, BuildsByteLiterals) {
  struct Case {
    const char* name;
    V1Tag tag;
    bool trim;
    std::string expected;
  };
  // Track 0 and track 255 both write a zero track byte and leave all 29 comment bytes free. The
  // genre byte is written as stored, 255 included. With trim on, white space at both ends of each
  // field is removed before writing.
  const Case cases[] = {
      {"ID3v1.1", v1("Song", "Band", "Disc", "1999", "Nice", 7, 17), false,
       block("Song", "Band", "Disc", "1999", "Nice", 7, 17)},
      // With a track number byte 125 must stay zero, or other readers take
      // the block for ID3v1.0 with a 30-character comment.
      {"comment cut to 28 with a track", v1("", "", "", "", k29, 5, 0), false,
       block("", "", "", "", std::string(k29, 28), 5, 0)},
      {"comment of 29 without a track", v1("", "", "", "", k29, 255, 0), false,
       block("", "", "", "", k29, 0, 0)},
      {"track 0 writes no track", v1("", "", "", "", "", 0, 3), false,
       block("", "", "", "", "", 0, 3)},
      {"genre 255 written as stored", v1("", "", "", "", "", 255, 255), false,
       block("", "", "", "", "", 0, 255)},
      {"trimmed fields", v1(" Song\t", "  Band", "Disc\r\n", " 99 ", " x ", 1, 2), true,
       block("Song", "Band", "Disc", "99", "x", 1, 2)},
      {"untrimmed fields", v1(" Song\t", "  Band", "Disc ", " 99 ", " x ", 1, 2), false,
       block(" Song\t", "  Band", "Disc ", " 99 ", " x ", 1, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    V1Block built = buildV1Block(c.tag, c.trim);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(built.data()), built.size()), c.expected);
  }
}

TEST(V1Block, WrittenBlockReadsBackTheSame) {
  const std::string original = block("Title", "Artist", "Album", "2010", "Comment", 12, 40);
  V1Tag tag;
  parseV1Block(bytesOf(original), &tag);
  // Parsing and then building with trimming gives back the same 128 bytes, so the two directions
  // agree.
  V1Block again = buildV1Block(tag, true);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(again.data()), again.size()), original);
}

class CompareV1Test : public ::testing::Test {
 protected:
  // Both tracks are MP3, loaded and equal, so each case changes only the other track.
  void SetUp() override {
    mine_.ismp3 = theirs_.ismp3 = true;
    mine_.v1loaded = theirs_.v1loaded = true;
    mine_.v1data = v1("Title", "Artist", "Album", "1999", "Comment", 4, 17);
    theirs_.v1data = mine_.v1data;
  }
  ID3Tag mine_;
  ID3Tag theirs_;
};

TEST_F(CompareV1Test, FirstDifferingFieldGivesItsCode) {
  struct Case {
    const char* name;
    void (*change)(V1Tag&);
    int code;
    const char* line;  // "" when none is logged
  };
  // The codes are title 103, album 104, artist 105, comment 106, year 107, track 108 and genre
  // 110. Title is checked before year, white space at the ends is ignored, and differences in
  // track or genre log nothing.
  const Case cases[] = {
      {"title", [](V1Tag& t) { std::strcpy(t.title, "Other"); }, 103, "Title: 'Title' <> 'Other'"},
      {"album", [](V1Tag& t) { std::strcpy(t.album, "Other"); }, 104, "Album: 'Album' <> 'Other'"},
      {"artist", [](V1Tag& t) { std::strcpy(t.artist, "Other"); }, 105,
       "Artist: 'Artist' <> 'Other'"},
      {"comment", [](V1Tag& t) { std::strcpy(t.comment, "Other"); }, 106,
       "Comment: 'Comment' <> 'Other'"},
      {"year", [](V1Tag& t) { std::strcpy(t.year, "2000"); }, 107, "Year: '1999' <> '2000'"},
      {"track", [](V1Tag& t) { t.track = 5; }, 108, ""},
      {"genre", [](V1Tag& t) { t.genre = 12; }, 110, ""},
      {"title before year",
       [](V1Tag& t) {
         std::strcpy(t.year, "2000");
         std::strcpy(t.title, "Other");
       },
       103, "Title: 'Title' <> 'Other'"},
      {"white space at the ends does not count", [](V1Tag& t) { std::strcpy(t.title, " Title  "); },
       0, ""},
      {"Latin-1 logged as UTF-8", [](V1Tag& t) { std::strcpy(t.artist, "Bj\xF6rk"); }, 105,
       "Artist: 'Artist' <> 'Bj\xC3\xB6rk'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from equal data, so only its own change can differ.
    theirs_.v1data = mine_.v1data;
    c.change(theirs_.v1data);
    LogCapture log;
    EXPECT_EQ(mine_.compareV1(theirs_), c.code);
    // An empty expected line means the case must log nothing at all.
    if (c.line[0] != 0) {
      EXPECT_TRUE(log.has(c.line)) << log.all();
    } else {
      EXPECT_TRUE(log.lines().empty()) << log.all();
    }
  }
}

TEST_F(CompareV1Test, OnlyEnabledTagsOfMp3TracksAreCompared) {
  std::strcpy(theirs_.v1data.title, "Different");
  {
    LogCapture log;
    // A disabled, unloaded tag logs both the loaded and enabled mismatches and still returns 0.
    theirs_.v1data.enabled = false;
    theirs_.v1loaded = false;
    EXPECT_EQ(mine_.compareV1(theirs_), 0);
    EXPECT_TRUE(log.has("Comparing V1 loaded state failed (1 != 0)")) << log.all();
    EXPECT_TRUE(log.has("Comparing V1 enabled state failed (1 != 0)")) << log.all();
  }
  theirs_.v1data.enabled = true;
  theirs_.v1loaded = true;
  // A track that is not MP3 is not compared, even though its title differs.
  theirs_.ismp3 = false;
  EXPECT_EQ(mine_.compareV1(theirs_), 0);
  theirs_.ismp3 = true;
  EXPECT_EQ(mine_.compareV1(theirs_), 103);
}

}  // namespace
}  // namespace tagwr
