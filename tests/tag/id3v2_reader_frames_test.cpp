// The ID3v2 reader frame by frame: text conversions per encoding, the rows
// of the dispatch table and the frames with a structure of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/unicode_text.h"
#include "tag/id3_tag.h"
#include "tests/tag/id3v2_reader_fixture.h"
#include "tests/testing/log_capture.h"

namespace tagwr {
namespace {

using testing::Bytes;
using testing::LogCapture;
using testing::readTag;
using testing::TagBuilder;
using testing::text;
using testing::utf16;
using testing::utf16be;
using testing::utf16le;

// Builds a tag of the given version with one frame per pair, in vector order, each sized from its
// data with zero flags, and reads it through readTag. That helper already expects readV2 to
// succeed, so a frame the reader rejects shows up as an unset field rather than as a failed read.
// The order matters because some frames keep the first occurrence and others the last.
std::unique_ptr<ID3Tag> readFrames(int version, const std::vector<std::pair<Bytes, Bytes>>& frames,
                                   bool allowUnicode = true, int tagtype = 1) {
  TagBuilder builder(version);
  for (const auto& [id, data] : frames) builder.frame(id, data);
  return readTag(builder.bytes(), tagtype, allowUnicode);
}

// A single frame in a version 4 tag, so the id must have four characters and its size is written
// synchsafe.
std::unique_ptr<ID3Tag> readFrame(const Bytes& id, const Bytes& data, bool allowUnicode = true) {
  return readFrames(4, {{id, data}}, allowUnicode);
}

// Turns an OwnedText into a comparable string, with "(null)" for an unset value, so expectation
// tables can state absence as an ordinary string.
std::string str(const OwnedText& text) { return text ? text.get() : "(null)"; }

// Encoding byte 0 is Latin-1, 1 is UTF-16 with a byte-order mark, 2 is big-endian UTF-16 without
// one, and 3 is UTF-8. Values separated by a zero come back joined by two backslash characters,
// and a closing zero adds no empty value. For UTF-16 without a mark, for an empty frame and for a
// frame with no encoding byte, the title is expected to stay unset. The lone byte 0xE9 in the
// ill-formed UTF-8 case is expected back as U+00E9.
TEST(Id3v2ReaderText, EncodingsOfTextFrames) {
  const struct {
    const char* name;
    Bytes data;
    const char* utf8;  // nullptr: the frame is skipped
    // The flag the reader leaves on the field: 1 for every case read under encodings 1 to 3, 0 for
    // Latin-1.
    int unicode;
  } cases[] = {
      {"latin-1", text(0, "Caf\xE9"), "Caf\u00E9", 0},
      {"latin-1 values after a zero", text(0, Bytes("one\0two\0", 8)), "one\\\\two", 0},
      {"utf-16 little-endian", text(1, utf16le(u"\u00C4\u20AC")), "\u00C4\u20AC", 1},
      {"utf-16 big-endian mark", text(1, utf16be(u"\u00C4\u20AC")), "\u00C4\u20AC", 1},
      {"utf-16 without mark", text(1, utf16(u"Ab", false, false)), nullptr, 0},
      {"utf-16be", text(2, utf16(u"\u00C4\u20AC", true, false)), "\u00C4\u20AC", 1},
      {"utf-8", text(3, "\xC3\x84\xE2\x82\xAC"), "\u00C4\u20AC", 1},
      {"ill-formed utf-8", text(3, "Caf\xE9"), "Caf\u00E9", 1},
      {"empty", text(0, ""), nullptr, 0},
      {"no encoding byte", "", nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto tag = readFrame("TIT2", c.data);
    // An unset title keeps its null data pointer, which is how a skipped frame is told apart from
    // an empty value.
    if (c.utf8 == nullptr) {
      EXPECT_EQ(nullptr, tag->tagdata.title.data);
      continue;
    }
    // toUtf8 converts whichever form the field holds, narrow or wide, so one comparison covers
    // both flag values.
    EXPECT_EQ(c.utf8, toUtf8(tag->tagdata.title));
    EXPECT_EQ(c.unicode, tag->tagdata.title.unicode);
  }
}

TEST(Id3v2ReaderText, ConversionsTBAndA) {
  // Five units behind a little-endian mark. Two of them, U+20AC and U+00FE, lie above 207. The
  // newline lies below 32.
  const Bytes wide = text(1, utf16le(u"\u00C4\u20AC\u00FE\n~"));
  // T with Unicode allowed keeps everything; T without it and B keep 32..207;
  // A keeps 32..126.
  auto kept = readFrames(
      4, {{"TIT2", wide}, {"TENC", wide}, {"TYER", text(1, utf16le(u"\u00C41\u20AC999"))}});
  EXPECT_EQ("\u00C4\u20AC\u00FE\n~", toUtf8(kept->tagdata.title));
  // TENC belongs to class B. U+00C4 (196) and '~' (126) fall within 32..207 and are kept. U+20AC,
  // U+00FE (254) and the newline (10) are dropped.
  EXPECT_EQ("\xC4~", str(kept->tagdata.encodedBy));
  // TYER belongs to class A and keeps only 32..126. From "Ä1€999" both non-ASCII units go, leaving
  // "1999".
  EXPECT_STREQ("1999", kept->tagdata.year);

  // With Unicode disallowed, a T-class field follows the B rule and is stored narrow with unicode
  // 0. narrow() exposes those 8-bit bytes.
  auto reduced = readFrames(4, {{"TIT2", wide}}, false);
  EXPECT_EQ(0, reduced->tagdata.title.unicode);
  EXPECT_EQ("\xC4~", Bytes(reduced->tagdata.title.narrow()));
}

// An encoding byte outside 0..3 drops only that frame. The next TIT2 is still read, so the
// rejected frame does not count as the first of its kind.
TEST(Id3v2ReaderText, UnknownEncodingSkipsTheFrameWithALogLine) {
  LogCapture log;
  auto tag = readFrames(4, {{"TIT2", text(7, "x")}, {"TIT2", text(0, "Next")}});
  EXPECT_TRUE(log.endsWith("Unknown Unicode type 7 found for frame ID TIT2"));
  EXPECT_EQ("Next", toUtf8(tag->tagdata.title));
}

// Each row pairs the three-letter 2.2 id with the four-letter id and a pointer to the UnicodeText
// member it fills, so one loop covers every text row in both id sets.
TEST(Id3v2ReaderText, TextRowsFillTheirFields) {
  const struct {
    const char* id22;
    const char* id;
    UnicodeText TagData::*field;
  } rows[] = {
      {"TT2", "TIT2", &TagData::title},       {"TP1", "TPE1", &TagData::artist},
      {"TAL", "TALB", &TagData::album},       {"TCM", "TCOM", &TagData::composer},
      {"TCR", "TCOP", &TagData::copyright},   {"TOA", "TOPE", &TagData::origArtist},
      {"TP3", "TPE3", &TagData::conductor},   {"TXT", "TEXT", &TagData::lyricist},
      {"TPB", "TPUB", &TagData::publisher},   {"TP2", "TPE2", &TagData::orchestra},
      {"TT1", "TIT1", &TagData::content},     {"TT3", "TIT3", &TagData::subtitle},
      {"TSS", "TSSE", &TagData::encsettings}, {"TID", "TGID", &TagData::podcastid},
      {"TDS", "TDES", &TagData::podcastdesc},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    // The first frame of a kind wins, in 2.2 and later versions alike.
    auto tag = readFrames(3, {{row.id, text(1, utf16le(u"\u20ACone"))}, {row.id, text(0, "two")}});
    EXPECT_EQ("\u20ACone", toUtf8(tag->tagdata.*row.field));
    // A version 2 tag, so TagBuilder writes a three-byte size and no flags after the short id.
    auto tag22 = readFrames(2, {{row.id22, text(0, "short")}});
    EXPECT_EQ("short", toUtf8(tag22->tagdata.*row.field));
  }
}

// These fields are OwnedText, 8-bit only. Rows without an encoding byte take the frame data as it
// stands. WFED and "WFD " (with a trailing space) both land in podcastfeed.
TEST(Id3v2ReaderText, EightBitRowsFillTheirFields) {
  const struct {
    Bytes id;
    OwnedText TagData::*field;
    bool encodingByte;
  } rows[] = {
      {"TENC", &TagData::encodedBy, true},
      {"TSRC", &TagData::isrc, true},
      {"TBPM", &TagData::bpm, true},
      {"TKEY", &TagData::initialkey, true},
      {"TPRO", &TagData::producednotice, true},
      {"TMOO", &TagData::mood, true},
      {"TSWC", &TagData::iswc, true},
      {"WFED", &TagData::podcastfeed, true},
      {"WFD ", &TagData::podcastfeed, true},
      {"WOAR", &TagData::artisturl, false},
      {"MCDI", &TagData::musiccdid, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    const Bytes first =
        row.encodingByte ? text(1, utf16le(u"\u00C4\u20AC\u00E91")) : Bytes("http://a");
    const Bytes second = row.encodingByte ? text(0, "two") : Bytes("http://b");
    auto tag = readFrames(4, {{row.id, first}, {row.id, second}});
    // 8-bit keeps U+00C4, drops U+20AC and U+00E9 (above 207).
    const std::string reduced = std::string("\xC4") + "1";
    // Rows without an encoding byte get raw URL-like data. The first frame is expected for both
    // kinds.
    EXPECT_EQ(row.encodingByte ? reduced : "http://a", str(tag->tagdata.*row.field));
  }
  // The 2.2 ids for the same fields, including the three-letter WFD for the podcast feed.
  auto tag = readFrames(2, {{"TEN", text(0, "enc")},
                            {"WAR", "http://c"},
                            {"MCI", "cd"},
                            {"WFD", text(0, "feed")},
                            {"TRC", text(0, "isrc")}});
  EXPECT_EQ("enc", str(tag->tagdata.encodedBy));
  EXPECT_EQ("http://c", str(tag->tagdata.artisturl));
  EXPECT_EQ("cd", str(tag->tagdata.musiccdid));
  EXPECT_EQ("feed", str(tag->tagdata.podcastfeed));
  EXPECT_EQ("isrc", str(tag->tagdata.isrc));
}

// TRCK fills track and tracks, and TPOS fills set and sets, from "number/total" text in any
// encoding. A missing total leaves 0xFFFF. Text that is not a number gives 0. "70000" is expected
// to leave both values at 0xFFFF. The two frames differ on an empty number before the slash: TRCK
// keeps its prior value, while TPOS is read as 0.
TEST(Id3v2ReaderText, NumberPairs) {
  const struct {
    const char* id;
    Bytes data;
    unsigned number;
    unsigned total;
  } cases[] = {
      {"TRCK", text(0, "5"), 5, 0xFFFF},
      {"TRCK", text(0, "5/12"), 5, 12},
      {"TRCK", text(0, "/12"), 0xFFFF, 12},  // the number stays as it was
      {"TRCK", text(0, "x/y"), 0, 0},
      {"TRCK", text(0, "70000"), 0xFFFF, 0xFFFF},
      {"TRCK", text(1, utf16le(u"7/9")), 7, 9},
      {"TRCK", text(3, "08/10"), 8, 10},
      {"TPOS", text(0, "2/3"), 2, 3},
      {"TPOS", text(0, "/3"), 0, 3},  // the set number is always read
      {"TPOS", text(2, utf16(u"1", true, false)), 1, 0xFFFF},
  };
  for (const auto& c : cases) {
    // The trace carries the raw frame data, encoding byte included, so a failing case can be
    // identified.
    SCOPED_TRACE(std::string(c.id) + " " + c.data);
    auto tag = readFrame(c.id, c.data);
    const bool track = std::string(c.id) == "TRCK";
    EXPECT_EQ(c.number, track ? tag->tagdata.track : tag->tagdata.set);
    EXPECT_EQ(c.total, track ? tag->tagdata.tracks : tag->tagdata.sets);
  }
  // The last frame wins.
  auto tag = readFrames(3, {{"TRCK", text(0, "1/2")},
                            {"TRCK", text(0, "3")},
                            {"TYER", text(0, "1999")},
                            {"TYER", text(0, "20012")}});
  // The second TRCK supplies track 3. Having no total, it leaves tracks at 2 from the first frame,
  // so later frames overwrite field by field rather than as a pair.
  EXPECT_EQ(3, tag->tagdata.track);
  EXPECT_EQ(2, tag->tagdata.tracks);
  // The last TYER wins, and only its first four characters are kept: "20012" becomes "2001".
  EXPECT_STREQ("2001", tag->tagdata.year);
}

// A "(n)" reference is mapped to its name, and text after a valid reference is dropped. A number
// outside the table falls back to the text after the parenthesis, and with no text, as for
// "(126)", the genre stays unset. "(RX)" and "(CR)" map to Remix and Cover. Text that does not
// open with a reference is kept as written, including an unclosed parenthesis. A UTF-16 reference
// resolves to a narrow name with unicode 0, while free UTF-16 text keeps unicode 1.
TEST(Id3v2ReaderText, Genres) {
  const struct {
    Bytes data;
    const char* genre;  // nullptr: no genre
    int unicode;
  } cases[] = {
      {text(0, "(17)"), "Rock", 0},
      {text(0, "(17)Heavy"), "Rock", 0},
      {text(0, "(80)"), "Folk", 0},
      {text(0, "(125)"), "Dance Hall", 0},
      {text(0, "(200)Rock"), "Rock", 0},
      {text(0, "(126)"), nullptr, 0},
      {text(0, "(abc)Jazz"), "Jazz", 0},
      {text(0, "(RX)"), "Remix", 0},
      {text(0, "(CR)"), "Cover", 0},
      {text(0, "Rock (live)"), "Rock (live)", 0},
      {text(0, "Death Metal"), "Death Metal", 0},
      {text(0, "(unclosed"), "(unclosed", 0},
      {text(1, utf16le(u"(9)")), "Metal", 0},
      {text(1, utf16le(u"K\u00F6lsch \u266B")), "K\u00F6lsch \u266B", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    auto tag = readFrame("TCON", c.data);
    if (c.genre == nullptr) {
      EXPECT_EQ(nullptr, tag->tagdata.genre.data);
      continue;
    }
    EXPECT_EQ(c.genre, toUtf8(tag->tagdata.genre));
    EXPECT_EQ(c.unicode, tag->tagdata.genre.unicode);
  }
  // In 2.2 the first TCO wins, so reference 0 gives "Blues".
  auto tag = readFrames(2, {{"TCO", text(0, "(0)")}, {"TCO", text(0, "(1)")}});
  EXPECT_EQ("Blues", toUtf8(tag->tagdata.genre));
}

TEST(Id3v2ReaderText, FlagsAndTimes) {
  auto tag = readFrames(4, {{"TCMP", text(0, "1")},
                            {"TRTG", text(0, "2")},
                            {"PCST", Bytes(4, '\0')},
                            {"TDRC", text(0, "2006-07-14T09:30")},
                            {"TDRL", text(0, "2007")},
                            {"TDRL", text(1, utf16le(u"2008-01\u20AC"))}});
  // TCMP "1" sets compilation. TRTG's digit becomes the advisory number. A PCST frame of four zero
  // bytes still sets podcast.
  EXPECT_TRUE(tag->tagdata.compilation);
  EXPECT_EQ(2, tag->tagdata.advisory);
  EXPECT_TRUE(tag->tagdata.podcast);
  EXPECT_EQ("2006-07-14T09:30", str(tag->tagdata.recordtime));
  // The second TDRL replaces the first and is reduced to 8 bits, dropping U+20AC.
  EXPECT_EQ("2008-01", str(tag->tagdata.releasetime));

  const struct {
    Bytes compilation;
    bool expected;
  } compilations[] = {{text(0, "0"), false}, {text(1, utf16le(u"1")), true}, {text(0, ""), false}};
  for (const auto& c : compilations) {
    EXPECT_EQ(c.expected, readFrame("TCMP", c.compilation)->tagdata.compilation);
  }
  // A raw advisory byte below "0" is taken as it stands.
  EXPECT_EQ(1, readFrame("TRTG", text(0, "\x01"))->tagdata.advisory);
}

// COMM / USLT data: encoding, language, descriptor with its terminator, text.
Bytes commentData(char encoding, const Bytes& descriptor, const Bytes& body) {
  // UTF-16 encodings 1 and 2 end the descriptor with two zero bytes, the others with one. The
  // descriptor follows the fixed three-byte language "eng".
  const Bytes terminator(encoding == 1 || encoding == 2 ? 2 : 1, '\0');
  return Bytes(1, encoding) + "eng" + descriptor + terminator + body;
}

// Each case runs through both COMM and USLT, which are expected to accept and reject the same
// data. UTF-16 without marks is expected to be read when little-endian and skipped when
// big-endian. A frame with no descriptor terminator, the short UTF-16 case and a frame shorter
// than the language are all expected to leave the field unset.
TEST(Id3v2ReaderComments, EncodingsAndAcceptance) {
  const struct {
    const char* name;
    Bytes data;
    const char* expected;  // nullptr: skipped
  } cases[] = {
      {"latin-1", commentData(0, "", "Nice"), "Nice"},
      {"latin-1 with descriptor", commentData(0, "desc", "Nice"), "Nice"},
      {"utf-16 with marks", commentData(1, utf16le(u"d"), utf16le(u"\u20AC5")), "\u20AC5"},
      {"utf-16 big-endian marks", commentData(1, utf16be(u"d"), utf16be(u"\u20AC5")), "\u20AC5"},
      {"utf-16 descriptor of one mark", commentData(1, utf16le(u""), utf16le(u"x")), "x"},
      {"utf-16 without marks, little-endian",
       commentData(1, utf16(u"d", false, false), utf16(u"ab", false, false)), "ab"},
      {"utf-16 without marks, big-endian",
       commentData(1, utf16(u"d", true, false), utf16(u"ab", true, false)), nullptr},
      {"utf-16be", commentData(2, utf16(u"d", true, false), utf16(u"\u00E9t\u00E9", true, false)),
       "\u00E9t\u00E9"},
      {"utf-8", commentData(3, "d", "\xC3\xA9t\xC3\xA9"), "\u00E9t\u00E9"},
      {"no descriptor terminator", Bytes("\0engdesc", 8), nullptr},
      {"utf-16 descriptor terminator off its unit",
       Bytes("\x01"
             "eng"
             "\xFF\xFE"
             "a\0\0\0",
             10),
       nullptr},
      {"shorter than the language", Bytes("\0en", 3), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* id : {"COMM", "USLT"}) {
      auto tag = readFrame(id, c.data);
      const UnicodeText& field =
          std::string(id) == "COMM" ? tag->tagdata.comment : tag->tagdata.lyrics;
      if (c.expected == nullptr) {
        // Streaming the id names which of the two frames failed within the shared trace.
        EXPECT_EQ(nullptr, field.data) << id;
      } else {
        EXPECT_EQ(c.expected, toUtf8(field)) << id;
      }
    }
  }
}

// The first two COMM frames carry player-data descriptors, one Latin-1 and one UTF-16, and are
// skipped so the third supplies the comment. A USLT whose descriptor starts the same way is still
// kept, so the filter applies to comments only.
TEST(Id3v2ReaderComments, PlayerCommentsAreIgnored) {
  auto tag = readFrames(3, {{"COMM", commentData(0, "iTunNORM", " 00000A")},
                            {"COMM", commentData(1, utf16le(u"iTunSMPB"), utf16le(u"x"))},
                            {"COMM", commentData(0, "", "Real")},
                            {"USLT", commentData(0, "iTunes", "Lyrics stay")}});
  EXPECT_EQ("Real", toUtf8(tag->tagdata.comment));
  EXPECT_EQ("Lyrics stay", toUtf8(tag->tagdata.lyrics));
  // The 2.2 ids COM and ULT fill the same fields as COMM and USLT.
  auto tag22 =
      readFrames(2, {{"COM", commentData(0, "", "Old")}, {"ULT", commentData(0, "", "La")}});
  EXPECT_EQ("Old", toUtf8(tag22->tagdata.comment));
  EXPECT_EQ("La", toUtf8(tag22->tagdata.lyrics));
}

// Each TXXX is split at its terminator into description and value and appended in frame order. In
// the second frame the description is little-endian and the value big-endian, each with its own
// mark. A frame with a description but no value is kept with an unset value. A frame of encoding
// byte and zero only adds nothing, so three entries result from four frames.
TEST(Id3v2ReaderUserFrames, UserTextsAccumulate) {
  auto tag = readFrames(
      4, {{"TXXX", Bytes("\0key\0value", 10)},
          {"TXXX", Bytes(1, '\1') + utf16le(u"k\u20AC") + Bytes(2, '\0') + utf16be(u"v\u00E9")},
          {"TXXX", Bytes("\3only", 5)},
          {"TXXX", Bytes("\0\0", 2)}});
  ASSERT_NE(nullptr, tag->tagdata.usertext);
  ASSERT_EQ(3, tag->tagdata.usertext->count);
  const UserTextArray& texts = *tag->tagdata.usertext;
  EXPECT_EQ("key", toUtf8(texts.at(0)->description));
  EXPECT_EQ("value", toUtf8(texts.at(0)->value));
  EXPECT_EQ("k\u20AC", toUtf8(texts.at(1)->description));
  EXPECT_EQ("v\u00E9", toUtf8(texts.at(1)->value));
  EXPECT_EQ("only", toUtf8(texts.at(2)->description));
  EXPECT_EQ(nullptr, texts.at(2)->value.data);

  // With Unicode off and tagtype 0, the test expects no user-text list to be created at all.
  auto plain = readFrames(4, {{"TXXX", Bytes("\0k\0\xE9", 4)}}, false, 0);
  EXPECT_EQ(nullptr, plain->tagdata.usertext);
}

// The URL after the description terminator is read as plain bytes even when the description is
// UTF-16. A missing terminator or an empty URL leaves the url unset.
TEST(Id3v2ReaderUserFrames, UserUrl) {
  const struct {
    Bytes data;
    const char* url;
  } cases[] = {
      {Bytes("\0desc\0http://x", 14), "http://x"},
      {Bytes("\1", 1) + utf16le(u"d") + Bytes(2, '\0') + "http://y", "http://y"},
      {Bytes("\0desc", 5), "(null)"},
      {Bytes("\0d\0", 3), "(null)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.url, str(readFrame("WXXX", c.data)->tagdata.url));
  }
  // In 2.2 the first WXX wins.
  auto tag = readFrames(2, {{"WXX", Bytes("\0\0first", 7)}, {"WXX", Bytes("\0\0second", 8)}});
  EXPECT_EQ("first", str(tag->tagdata.url));
}

// Leading image bytes that must agree with the declared type; they double as the whole image data.
const Bytes kPng("\x89PNG\r\n\x1A\n", 8);
const Bytes kJpeg("\xFF\xD8\xFF\xE0", 4);

// APIC data: encoding, MIME text with one zero, picture type 3, description, terminator sized by
// encoding, then the image.
Bytes apic(char encoding, const Bytes& mime, const Bytes& description, const Bytes& image) {
  const Bytes terminator(encoding == 1 || encoding == 2 ? 2 : 1, '\0');
  return Bytes(1, encoding) + mime + Bytes(1, '\0') + "\x03" + description + terminator + image;
}

// The format comes from the MIME type, matched case-insensitively with jpg and tif as aliases, and
// is kept only when the image's first bytes fit it. A mismatch, the little-endian TIFF bytes, an
// unknown type, a three-byte image and a missing terminator each drop the picture.
TEST(Id3v2ReaderPictures, FormatFromMimeTypeAndFirstBytes) {
  const struct {
    const char* name;
    Bytes data;
    const char* format;  // nullptr: dropped
  } cases[] = {
      {"jpeg", apic(0, "image/jpeg", "Cover", kJpeg), "jpeg"},
      {"jpg", apic(0, "IMAGE/JPG", "", kJpeg), "jpeg"},
      {"png", apic(0, "image/png", "", kPng), "png"},
      {"png declared, jpeg inside", apic(0, "image/png", "", kJpeg), nullptr},
      {"gif", apic(0, "image/gif", "", "GIF89a"), "gif"},
      {"tiff", apic(0, "image/tiff", "", Bytes("MM\0*", 4)), "tiff"},
      {"tif", apic(0, "image/tif", "", Bytes("MM\0*", 4)), "tiff"},
      {"little-endian tiff", apic(0, "image/tiff", "", Bytes("II*\0", 4)), nullptr},
      {"bmp", apic(0, "image/bmp", "", "BMxxxx"), "bmp"},
      {"unknown type", apic(0, "image/webp", "", "RIFFxxxxWEBP"), nullptr},
      {"too small", apic(0, "image/jpeg", "", "\xFF\xD8\xFF"), nullptr},
      {"utf-16 description", apic(1, "image/png", utf16le(u"\u00E9"), kPng), "png"},
      {"utf-16be description", apic(2, "image/png", utf16(u"x", true, false), kPng), "png"},
      {"no description terminator", Bytes("\0image/png\0\x03", 12) + "abc", nullptr},
      {"no mime terminator", Bytes("\0image/png", 10), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto tag = readFrame("APIC", c.data);
    if (c.format == nullptr) {
      EXPECT_EQ(0, tag->pictureCount());
      continue;
    }
    ASSERT_EQ(1, tag->pictureCount());
    EXPECT_STREQ(c.format, tag->picture(0)->format);
    // The stored image equals the last size bytes of the frame, so everything after the
    // description terminator counts as image data.
    EXPECT_EQ(
        c.data.substr(c.data.size() - tag->picture(0)->size),
        Bytes(reinterpret_cast<const char*>(tag->picture(0)->data.get()), tag->picture(0)->size));
  }
}

TEST(Id3v2ReaderPictures, EmptyMimeIsLogged) {
  LogCapture log;
  auto tag = readFrame("APIC", apic(0, "", "", kJpeg));
  EXPECT_EQ(0, tag->pictureCount());
  // The logged message ends with a space where the empty MIME text would follow.
  EXPECT_TRUE(log.endsWith("Invalid picture MIME "));
}

TEST(Id3v2ReaderPictures, PicturesAccumulateAndTwoTwoUsesFormatNames) {
  // 2.2 PIC holds a three-letter format name instead of a MIME type, matched without regard to
  // case. Pictures accumulate rather than first-wins. The GIF frame and the truncated fourth frame
  // are expected to be dropped.
  auto tag = readFrames(2, {{"PIC", Bytes("\0PNG\x03\0", 6) + kPng},
                            {"PIC", Bytes("\0jpg\x03\0", 6) + kJpeg},
                            {"PIC", Bytes("\0GIF\x03\0", 6) + "GIF89a"},
                            {"PIC", Bytes("\0JP", 3)}});
  ASSERT_EQ(2, tag->pictureCount());
  EXPECT_STREQ("png", tag->picture(0)->format);
  EXPECT_STREQ("jpeg", tag->picture(1)->format);
}

TEST(Id3v2ReaderOther, UniqueFileIdentifier) {
  const Bytes data64(70, 'd');
  const struct {
    Bytes data;
    const char* owner;
    // The identifier bytes after the owner are expected capped at 64, as the 70-byte case shows.
    int datasize;
  } cases[] = {
      {Bytes("http://owner\0id-1", 17), "http://owner", 4},
      {Bytes("owner\0", 6) + data64, "owner", 64},
      {Bytes("owner only"), "owner only", 0},
      {Bytes("\0\x01\x02", 3), "(null)", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.owner);
    auto tag = readFrame("UFID", c.data);
    EXPECT_EQ(c.owner, str(tag->tagdata.uniqueid.owner));
    EXPECT_EQ(c.datasize, tag->tagdata.uniqueid.datasize);
    // For the case without a zero, find gives npos, and adding one wraps to 0. datasize is 0
    // there, so start is never used.
    const std::size_t start = c.data.find('\0') + 1;
    if (c.datasize > 0) {
      EXPECT_EQ(c.data.substr(start, c.datasize),
                Bytes(reinterpret_cast<const char*>(tag->tagdata.uniqueid.data), c.datasize));
    }
  }
  // The first UFID wins, owner and data together.
  auto first = readFrames(3, {{"UFID", Bytes("a\0\1", 3)}, {"UFID", Bytes("b\0\2", 3)}});
  EXPECT_EQ("a", str(first->tagdata.uniqueid.owner));
  EXPECT_EQ(1, first->tagdata.uniqueid.data[0]);
}

// Email up to a zero, one rating byte, then a counter of any length in big-endian byte order,
// rendered as a decimal string. No counter bytes leave the counter unset. Without a terminator the
// whole data is the email and the rate is 0.
TEST(Id3v2ReaderOther, Popularimeter) {
  const struct {
    Bytes data;
    const char* email;
    int rate;
    const char* counter;
  } cases[] = {
      {Bytes("me@example.org\0\xC4\0\0\0\x09", 20), "me@example.org", 0xC4, "9"},
      {Bytes("\0\x40", 2), "(null)", 0x40, "(null)"},
      {Bytes("no terminator"), "no terminator", 0, "(null)"},
      {Bytes("x\0", 2), "x", 0, "(null)"},
      // A counter grows beyond four bytes, past what 64 bits hold.
      {Bytes("\0\x01\x01\0\0\0\0\0\0\0\0", 11), "(null)", 1, "18446744073709551616"},
      {Bytes("\0\0\0\0\0\0", 6), "(null)", 0, "0"},
  };
  for (const auto& c : cases) {
    auto tag = readFrame("POPM", c.data);
    EXPECT_EQ(c.email, str(tag->tagdata.popularity.email));
    EXPECT_EQ(c.rate, tag->tagdata.popularity.rate);
    EXPECT_EQ(c.counter, str(tag->tagdata.popularity.counter)) << c.email;
  }
  // In 2.2 the first POP wins.
  auto tag = readFrames(2, {{"POP", Bytes("a\0\x10", 3)}, {"POP", Bytes("b\0\x20", 3)}});
  EXPECT_EQ(0x10, tag->tagdata.popularity.rate);
  // A frame with nothing but a play count is the first one too.
  tag = readFrames(4, {{"POPM", Bytes("\0\0\0\0\0\x2A", 6)}, {"POPM", Bytes("b\0\x20", 3)}});
  EXPECT_EQ("42", str(tag->tagdata.popularity.counter));
  EXPECT_EQ(0, tag->tagdata.popularity.rate);
}

// What a save writes back besides the values the model shows: the language
// and descriptor of comments and lyrics, the type and description of
// pictures, every value of a text frame and the year of a tag that keeps it
// in TDRC only.
TEST(Id3v2ReaderKept, CommentLanguageAndDescriptor) {
  // The three language bytes are stored as a C string, so a language of zero bytes reads back as
  // "". The descriptor is compared as UTF-8.
  const struct {
    const char* name;
    Bytes data;
    const char* language;
    const char* description;  // as UTF-8
  } cases[] = {
      {"latin-1", Bytes("\0deuNotiz\0Text", 14), "deu", "Notiz"},
      {"utf-16",
       Bytes("\x01"
             "fra",
             4) +
           utf16le(u"d\u00E9j\u00E0") + Bytes(2, '\0') + utf16le(u"Text"),
       "fra", "d\u00E9j\u00E0"},
      {"no descriptor", Bytes("\0eng\0Text", 9), "eng", ""},
      {"language of zero bytes", Bytes("\0\0\0\0d\0Text", 10), "", "d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto comment = readFrame("COMM", c.data);
    EXPECT_STREQ(c.language, comment->tagdata.commentlanguage);
    EXPECT_EQ(c.description, toUtf8(comment->tagdata.commentdescription));
    EXPECT_EQ("Text", toUtf8(comment->tagdata.comment));
    auto lyrics = readFrame("USLT", c.data);
    EXPECT_STREQ(c.language, lyrics->tagdata.lyricslanguage);
    EXPECT_EQ(c.description, toUtf8(lyrics->tagdata.lyricsdescription));
  }
  // The frame that gives the comment gives its language: a skipped player
  // comment leaves nothing behind.
  auto tag = readFrames(
      3, {{"COMM", Bytes("\0XYZiTunNORM\0 0A", 16)}, {"COMM", Bytes("\0deuNotiz\0Text", 14)}});
  // The skipped first comment contributes neither its language nor its descriptor.
  EXPECT_STREQ("deu", tag->tagdata.commentlanguage);
  EXPECT_EQ("Notiz", toUtf8(tag->tagdata.commentdescription));
}

TEST(Id3v2ReaderKept, PictureTypeAndDescription) {
  auto tag = readFrames(4, {{"APIC", apic(0, "image/jpeg", "Cover", kJpeg)},
                            {"APIC", apic(1, "image/png", utf16le(u"Front \u2713"), kPng)},
                            {"APIC", apic(3, "image/png",
                                          "B\xC3\xA4"
                                          "ck",
                                          kPng)}});
  ASSERT_EQ(3, tag->pictureCount());
  // Every apic frame carries type 3.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(3, tag->picture(i)->type);
  EXPECT_EQ("Cover", toUtf8(tag->picture(0)->description));
  EXPECT_EQ("Front \u2713", toUtf8(tag->picture(1)->description));
  EXPECT_EQ("B\u00E4ck", toUtf8(tag->picture(2)->description));
  // 2.2 PIC: encoding, "PNG", type 4, then the description "Back" with its zero.
  auto two = readFrames(2, {{"PIC", Bytes("\0PNG\x04"
                                          "Back\0",
                                          10) +
                                        kPng}});
  ASSERT_EQ(1, two->pictureCount());
  EXPECT_EQ(4, two->picture(0)->type);
  EXPECT_EQ("Back", toUtf8(two->picture(0)->description));
}

// All values of a text frame are kept, joined with two backslashes, and empty values are dropped.
// In UTF-16 a later value without a mark is expected to use the byte order of the first value's
// mark.
TEST(Id3v2ReaderKept, EveryValueOfATextFrame) {
  const struct {
    const char* name;
    Bytes data;
    const char* utf8;  // values joined with two backslashes
    int unicode;
  } cases[] = {
      {"latin-1", text(0, Bytes("Alice\0Bob", 9)), "Alice\\\\Bob", 0},
      {"a closing zero is no value", text(0, Bytes("Alice\0", 6)), "Alice", 0},
      {"empty values are left out", text(0, Bytes("A\0\0B\0", 5)), "A\\\\B", 0},
      {"utf-8",
       text(3, Bytes("Al\xC3\xAF"
                     "ce\0Bob",
                     10)),
       "Al\u00EFce\\\\Bob", 1},
      {"utf-16, a mark per value",
       text(1, utf16le(u"Alice") + Bytes(2, '\0') + utf16le(u"B\u00F6b")), "Alice\\\\B\u00F6b", 1},
      {"utf-16, later value without mark",
       text(1, utf16be(u"Alice") + Bytes(2, '\0') + utf16(u"Bob", true, false)), "Alice\\\\Bob", 1},
      {"utf-16be", text(2, utf16(u"Al", true, false) + Bytes(2, '\0') + utf16(u"Bo", true, false)),
       "Al\\\\Bo", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto tag = readFrame("TPE1", c.data);
    EXPECT_EQ(c.utf8, toUtf8(tag->tagdata.artist));
    EXPECT_EQ(c.unicode, tag->tagdata.artist.unicode);
  }
  // Each genre of a list is read by the genre rules.
  auto genres = readFrame("TCON", text(0, Bytes("(17)Rock\0(13)\0Polka Punk", 24)));
  // "(17)Rock" resolves to Rock, "(13)" to Pop, and plain text stays as written.
  EXPECT_EQ("Rock\\\\Pop\\\\Polka Punk", toUtf8(genres->tagdata.genre));
  // 8-bit text fields keep their values too (several ISRCs, say).
  auto isrcs = readFrame("TSRC", text(3, Bytes("USABC1234567\0GBXYZ7654321", 25)));
  EXPECT_EQ("USABC1234567\\\\GBXYZ7654321", str(isrcs->tagdata.isrc));
  // Without Unicode the values are reduced one by one.
  auto reduced =
      readFrame("TIT2", text(1, utf16le(u"\u00C4") + Bytes(2, '\0') + utf16le(u"\u20ACx")), false);
  // Each value is reduced on its own: U+00C4 survives, U+20AC is dropped, and the separator stays.
  EXPECT_EQ("\xC4\\\\x", std::string(reduced->tagdata.title.narrow()));
}

// Without TYER, the year is the first four characters of TDRC when they are digits, otherwise an
// empty string rather than null. A TYER frame wins whichever order the two frames come in.
TEST(Id3v2ReaderKept, YearFromTheRecordTimeWithoutTyer) {
  const struct {
    const char* name;
    int version;
    std::vector<std::pair<Bytes, Bytes>> frames;
    const char* year;
  } cases[] = {
      {"2.4 TDRC", 4, {{"TDRC", text(0, "2006-07-14T09:30")}}, "2006"},
      {"2.3 with TDRC", 3, {{"TDRC", text(3, "1987")}}, "1987"},
      {"TYER wins, after TDRC", 3, {{"TDRC", text(0, "2006")}, {"TYER", text(0, "1999")}}, "1999"},
      {"TYER wins, before TDRC", 4, {{"TYER", text(0, "1999")}, {"TDRC", text(0, "2006")}}, "1999"},
      {"no four digits", 4, {{"TDRC", text(0, "06-07")}}, ""},
      {"short", 4, {{"TDRC", text(0, "200")}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto tag = readFrames(c.version, c.frames);
    EXPECT_STREQ(c.year, tag->tagdata.year);
  }
  // The record time itself stays as it was read.
  EXPECT_EQ("2006-07-14T09:30",
            str(readFrame("TDRC", text(0, "2006-07-14T09:30"))->tagdata.recordtime));
}

}  // namespace
}  // namespace tagwr
