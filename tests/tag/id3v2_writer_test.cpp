/*
 * Tests for how ID3Tag::writeV2 renders ID3v2.3 and 2.4 tags: the header, frame order, payload
 * bytes, padding, version choice, failure handling and reading back. Most tests build a tag, pass
 * it through render, which writes it into a scratch file after some lead bytes and checks length
 * and position, and then split the bytes with parseTag to compare frame ids and payloads. Failure
 * tests put a fault file system in place and count writes. The last test reads each rendered tag
 * back with readV2 and compares it with compareV2.
 */
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/file.h"
#include "tag/id3_tag.h"
#include "tag/id3v2_write_frames.h"
#include "tests/tag/id3v2_writer_fixtures.h"
#include "tests/testing/fault_file_system.h"
#include "tests/testing/log_capture.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using testing::fillEveryField;
using testing::LogCapture;
using testing::ParsedTag;
using testing::parseTag;
using testing::ScratchFolder;
using testing::utf16le;

// The same text ParsedTag::payload returns when no frame has the id, so tests use it to mean that
// no frame should be written.
const std::string kNone = "<none>";

// Builds raw bytes from integers, so values such as 0xCD and embedded zeros can be written without
// escape sequences in string literals.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// Writes the tag at `offset` bytes into a fresh file and returns the file,
// checking the returned length and the position left behind.
std::string render(const ID3Tag& tag, int version, bool trim = false, int replaceMode = 1,
                   std::size_t offset = 0) {
  ScratchFolder folder;
  const std::string path = folder / "tag.bin";
  File file;
  EXPECT_TRUE(file.open(path, O_RDWR | O_CREAT | O_TRUNC, 0644));
  // The lead bytes move the file position away from zero, so the checks below show that the tag is
  // written at the current position and leaves the bytes before it untouched.
  const std::string lead(offset, 'x');
  EXPECT_TRUE(file.writeAll(lead.data(), lead.size()));
  const std::uint32_t length = tag.writeV2(file, version, trim, replaceMode);
  EXPECT_NE(0u, length);
  // The writer must leave the position just past the tag, which is offset plus the length it
  // returns.
  EXPECT_EQ(static_cast<std::int64_t>(offset + length), file.tell());
  // Padding always rounds the whole tag, header included, up to a block of 128 bytes.
  EXPECT_EQ(0u, length % 128);
  file.close();
  // The file is closed first so the read sees every byte that writeV2 wrote.
  std::string all = testing::readBytes(path);
  EXPECT_EQ(offset + length, all.size());
  EXPECT_EQ(lead, all.substr(0, offset));
  return all.substr(offset);
}

// Renders the tag and splits it with parseTag, which records a failure if the header or a frame
// size does not fit.
ParsedTag renderParsed(const ID3Tag& tag, int version, bool trim = false, int replaceMode = 1) {
  return parseTag(render(tag, version, trim, replaceMode));
}

// Padding p is the smallest value of at least 10 that makes 10 + frames + p a multiple of 128. For
// 100 frame bytes, 110 rounds up to 128, so p is 18. For 109, 119 leaves only 9 bytes, which is
// too few, so the next block gives 137. For 246, 256 is already full, so a whole block of 128 is
// added.
TEST(Id3v2Writer, PaddingFillsWholeBlocksWithAtLeastTenBytes) {
  struct Case {
    std::uint64_t frames;
    std::size_t padding;
  } cases[] = {{100, 18}, {115, 131}, {118, 128}, {108, 10}, {109, 137}, {0, 118}, {246, 128}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.padding, v2PaddingFor(c.frames)) << c.frames;
    EXPECT_EQ(0u, (c.frames + 10 + c.padding) % 128) << c.frames;
  }
}

// Offset 37 checks that the header is written at the current position. Its first bytes are "ID3",
// major version 3, revision 0 and flags 0, and the synchsafe size counts everything after the 10
// header bytes, padding included.
TEST(Id3v2Writer, HeaderCarriesVersionAndSynchsafeSizeAtTheCurrentPosition) {
  ID3Tag tag;
  setNarrow(tag.tagdata.title, std::string(300, 'T'));
  const std::string out = render(tag, 3, false, 1, 37);
  EXPECT_EQ(bytes({'I', 'D', '3', 3, 0, 0}), out.substr(0, 6));
  const ParsedTag parsed = parseTag(out);
  EXPECT_EQ(out.size() - 10, parsed.size);
  EXPECT_EQ(std::vector<std::string>{"TIT2"}, parsed.ids());
  EXPECT_EQ(std::string(parsed.padding.size(), '\0'), parsed.padding);
}

// The comment payload is 205 bytes: encoding 1 + language 3 + empty descriptor terminator 1 + 200
// text bytes. Version 3 stores this as 00 00 00 CD. Version 4 stores 7 bits per byte: 205 = 1*128
// + 77, which gives 00 00 01 4D.
TEST(Id3v2Writer, FrameSizesAreBigEndianInVersion3AndSynchsafeInVersion4) {
  ID3Tag tag;
  setNarrow(tag.tagdata.comment, std::string(200, 'c'));  // payload 205 = 0xCD
  const std::string v3 = render(tag, 3);
  const std::string v4 = render(tag, 4);
  ASSERT_EQ("COMM", v3.substr(10, 4));
  EXPECT_EQ(bytes({0, 0, 0, 0xCD}), v3.substr(14, 4));
  EXPECT_EQ(bytes({0, 0, 0x01, 0x4D}), v4.substr(14, 4));
  EXPECT_EQ(4, v4[3]);
}

// TRCK and TPOS are given the same values so both follow one rule. A missing number is written as
// "/total" only when writetotalonly is set, and otherwise the frame is dropped. A missing total
// leaves just the number. Zero counts as a real number.
TEST(Id3v2Writer, NumberPairsFollowTheTotalOnlySwitch) {
  struct Case {
    std::uint16_t number, total;
    bool totalOnly;
    std::string text;
  } cases[] = {
      {7, 12, true, "7/12"},
      {kUnsetNumber, 12, true, "/12"},
      {kUnsetNumber, 12, false, kNone},
      {7, kUnsetNumber, true, "7"},
      {kUnsetNumber, kUnsetNumber, true, kNone},
      {0, 3, false, "0/3"},
  };
  for (const Case& c : cases) {
    ID3Tag tag;
    tag.writetotalonly = c.totalOnly;
    tag.tagdata.track = c.number;
    tag.tagdata.tracks = c.total;
    tag.tagdata.set = c.number;
    tag.tagdata.sets = c.total;
    const ParsedTag parsed = renderParsed(tag, 3);
    // Written texts start with encoding byte 0 and carry no terminator. The sentinel is passed
    // through unchanged.
    const std::string expected = c.text == kNone ? kNone : std::string(1, '\0') + c.text;
    EXPECT_EQ(expected, parsed.payload("TRCK")) << c.text;
    EXPECT_EQ(expected, parsed.payload("TPOS")) << c.text;
  }
}

TEST(Id3v2Writer, TextPayloadsKeepTheirForm) {
  ID3Tag tag;
  // A narrow Latin-1 title must stay encoding 0, with the byte E9 kept as it is.
  setNarrow(tag.tagdata.title, "Caf\xE9");
  setWide(tag.tagdata.artist, u"\u00C4\u20AC\U0001F3B5");
  // A wide value held big-endian: the mark reads FFFE in host order.
  setWide(tag.tagdata.album, u"Ab");
  // Swaps the two bytes of every 16-bit unit in place. bytes / 2 is the unit count, so the stored
  // album becomes byte-swapped.
  for (std::uint32_t i = 0; i < tag.tagdata.album.bytes / 2; ++i) {
    std::uint16_t* u = tag.tagdata.album.units();
    u[i] = static_cast<std::uint16_t>((u[i] << 8) | (u[i] >> 8));
  }
  // Both versions must give the same bytes: wide text becomes encoding 1, UTF-16LE with an FF FE
  // mark and a two-byte terminator. This holds whatever byte order the source held.
  for (int version : {3, 4}) {
    const ParsedTag parsed = renderParsed(tag, version);
    EXPECT_EQ(std::string(1, '\0') + "Caf\xE9", parsed.payload("TIT2"));
    EXPECT_EQ("\x01" + utf16le(u"\u00C4\u20AC\U0001F3B5"), parsed.payload("TPE1"));
    EXPECT_EQ("\x01" + utf16le(u"Ab"), parsed.payload("TALB"));
  }
}

// These fields come from 8-bit buffers and are written with encoding 0 even when trimming is on.
// Compilation true is written as "1" and advisory 2 as "2".
TEST(Id3v2Writer, EightBitSourcesUseEncodingZero) {
  ID3Tag tag;
  std::snprintf(tag.tagdata.year, sizeof tag.tagdata.year, "1999");
  setText(tag.tagdata.encodedBy, "LAME \xE9");
  tag.setIsrc("USRC17607839");
  setText(tag.tagdata.bpm, "120");
  tag.setInitialKey("Abm");
  setText(tag.tagdata.iswc, " T-034.524.680-1 ");
  tag.tagdata.compilation = true;
  tag.tagdata.advisory = 2;
  const ParsedTag parsed = renderParsed(tag, 3, true);
  // The literal is split so that the zero byte and the digits after it are not read as one octal
  // escape. The length is given because the data holds a zero byte.
  EXPECT_EQ(std::string("\0"
                        "1999",
                        5),
            parsed.payload("TYER"));
  EXPECT_EQ(std::string("\0"
                        "LAME \xE9",
                        7),
            parsed.payload("TENC"));
  EXPECT_EQ(std::string("\0"
                        "USRC17607839",
                        13),
            parsed.payload("TSRC"));
  EXPECT_EQ(std::string("\0"
                        "120",
                        4),
            parsed.payload("TBPM"));
  EXPECT_EQ(std::string("\0"
                        "Abm",
                        4),
            parsed.payload("TKEY"));
  EXPECT_EQ(std::string("\0"
                        "1",
                        2),
            parsed.payload("TCMP"));
  EXPECT_EQ(std::string("\0"
                        "2",
                        2),
            parsed.payload("TRTG"));
  // TSWC is never trimmed.
  EXPECT_EQ(std::string("\0"
                        " T-034.524.680-1 ",
                        18),
            parsed.payload("TSWC"));
}

// Advisory 1 is written as "1", and any other value set here, including 7 and -1, is written as
// "2". A tag with only a title, where advisory is left at its default, writes no TRTG at all.
TEST(Id3v2Writer, AdvisoryOneIsExplicitAndAnyOtherValueClean) {
  for (auto [advisory, text] : {std::pair{1, "1"}, {2, "2"}, {7, "2"}, {-1, "2"}}) {
    ID3Tag tag;
    tag.tagdata.advisory = advisory;
    EXPECT_EQ(std::string(1, '\0') + text, renderParsed(tag, 3).payload("TRTG"));
  }
  ID3Tag none;
  setNarrow(none.tagdata.title, "x");
  EXPECT_EQ(0, renderParsed(none, 3).count("TRTG"));
}

// A narrow genre that matches a standard name, compared without regard to case as "hip-hop" shows,
// is written with its number in parentheses and keeps the text exactly as given. A wide genre gets
// no number.
TEST(Id3v2Writer, StandardGenreNamesCarryTheirNumber) {
  struct Case {
    const char* genre;
    std::string payload;
  } cases[] = {
      {"Rock", std::string("\0(17)Rock", 9)},
      {"hip-hop", std::string("\0(7)hip-hop", 11)},
      {"Blues", std::string("\0(0)Blues", 9)},
      {"Folk", std::string("\0Folk", 5)},  // extended genres carry no number
      {"My own", std::string("\0My own", 7)},
  };
  for (const Case& c : cases) {
    ID3Tag tag;
    setNarrow(tag.tagdata.genre, c.genre);
    EXPECT_EQ(c.payload, renderParsed(tag, 3).payload("TCON")) << c.genre;
  }
  ID3Tag wide;
  setWide(wide.tagdata.genre, u"Rock");
  EXPECT_EQ("\x01" + utf16le(u"Rock"), renderParsed(wide, 3).payload("TCON"));
}

TEST(Id3v2Writer, CommentAndLyricsForms) {
  ID3Tag tag;
  setNarrow(tag.tagdata.comment, "line one\nline two");
  setWide(tag.tagdata.lyrics, u"\u00E9t\u00E9");
  // Payload: encoding 0, "eng", the empty descriptor's zero, then the text with its newline kept
  // and no terminator, which is 1+3+1+17 bytes.
  const std::string narrowComment = std::string("\0eng\0", 5) + "line one\nline two";
  // The wide lyrics use encoding 1 and "eng". The empty descriptor is still a byte-order mark plus
  // a zero unit, and the text follows with its own mark.
  const std::string wideLyrics =
      "\x01"
      "eng" +
      utf16le(u"") + utf16le(u"\u00E9t\u00E9");
  const ParsedTag v3 = renderParsed(tag, 3);
  EXPECT_EQ(narrowComment, v3.payload("COMM"));
  EXPECT_EQ(17u + 5u, v3.payload("COMM").size());
  // Version 3: text bytes + 10, ending in two zero units.
  EXPECT_EQ(wideLyrics + std::string(2, '\0'), v3.payload("USLT"));
  // Version 4: no second zero unit, which would read as a second, empty value.
  const ParsedTag v4 = renderParsed(tag, 4);
  EXPECT_EQ(narrowComment, v4.payload("COMM"));
  EXPECT_EQ(wideLyrics, v4.payload("USLT"));
}

// The language and descriptor set in the tag are kept. A language holding a non-letter byte, or an
// empty one, is written as "eng". If either the descriptor or the text is wide, both are written
// as UTF-16 under encoding 1. COMM and USLT follow the same rules.
TEST(Id3v2Writer, CommentsKeepTheirLanguageAndDescriptor) {
  struct Case {
    const char* name;
    const char* language;
    bool wideDescription;
    bool wideText;
    std::string payload;  // version 4
  };
  const Case cases[] = {
      {"8-bit", "deu", false, false, std::string("\0deuNotiz\0Text", 14)},
      {"language that is no code", "d\x01u", false, false, std::string("\0engNotiz\0Text", 14)},
      {"wide descriptor widens the text", "fra", true, false,
       "\x01"
       "fra" +
           utf16le(u"Notiz") + utf16le(u"Text")},
      {"wide text widens the descriptor", "", false, true,
       "\x01"
       "eng" +
           utf16le(u"Notiz") + utf16le(u"Text")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ID3Tag tag;
    // Every case language is at most three characters, so the copy stays within the fixed language
    // buffers.
    std::strcpy(tag.tagdata.commentlanguage, c.language);
    std::strcpy(tag.tagdata.lyricslanguage, c.language);
    for (UnicodeText* description :
         {&tag.tagdata.commentdescription, &tag.tagdata.lyricsdescription}) {
      if (c.wideDescription) {
        setWide(*description, u"Notiz");
      } else {
        setNarrow(*description, "Notiz");
      }
    }
    for (UnicodeText* body : {&tag.tagdata.comment, &tag.tagdata.lyrics}) {
      if (c.wideText) {
        setWide(*body, u"Text");
      } else {
        setNarrow(*body, "Text");
      }
    }
    const ParsedTag parsed = renderParsed(tag, 4);
    EXPECT_EQ(c.payload, parsed.payload("COMM"));
    EXPECT_EQ(c.payload, parsed.payload("USLT"));
  }
}

// An APIC payload is laid out as: encoding, MIME type built from the format name with a zero after
// it, picture type byte, terminated description, then the image bytes. A wide description turns
// the encoding to 1 but the MIME type stays 8-bit.
TEST(Id3v2Writer, PicturesKeepTheirTypeAndDescription) {
  ID3Tag tag;
  const std::uint8_t png[] = {0x89, 'P', 'N', 'G'};
  ASSERT_TRUE(tag.addPicture(png, 4, "png", false));
  ASSERT_TRUE(tag.addPicture(png, 4, "png", false));
  ASSERT_TRUE(tag.addPicture(png, 4, "png", false));
  // picture(i) indexes pictures in the order they were added, and the APIC frames keep that order.
  tag.picture(1)->type = 3;
  setNarrow(tag.picture(1)->description, "Front");
  tag.picture(2)->type = 4;
  setWide(tag.picture(2)->description, u"Front \u2713");
  std::vector<std::string> pictures;
  for (const auto& frame : renderParsed(tag, 3).frames) {
    if (frame.id == "APIC") pictures.push_back(frame.payload);
  }
  ASSERT_EQ(3u, pictures.size());
  const std::string image = "\x89PNG";
  // A picture added without them is "Other" with no description.
  EXPECT_EQ(std::string("\0image/png\0\0\0", 13) + image, pictures[0]);
  EXPECT_EQ(std::string("\0image/png\0\x03"
                        "Front\0",
                        18) +
                image,
            pictures[1]);
  EXPECT_EQ(std::string("\x01image/png\0\x04", 12) + utf16le(u"Front \u2713") + image, pictures[2]);
}

// A doubled backslash in the source text separates values. Version 3 joins the values with "/"
// into one text. Version 4 ends each value with a zero, and in UTF-16 each value gets its own mark
// and terminator.
TEST(Id3v2Writer, SeveralValuesOfATextFrame) {
  struct Case {
    const char* name;
    bool wide;
    std::string v3;  // payloads
    std::string v4;
  };
  const Case cases[] = {
      {"8-bit", false, std::string("\0Alice/Bob", 10), std::string("\0Alice\0Bob", 10)},
      {"wide", true, "\x01" + utf16le(u"Alice/B\u00F6b"),
       "\x01" + utf16le(u"Alice") + utf16le(u"B\u00F6b")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ID3Tag tag;
    if (c.wide) {
      setWide(tag.tagdata.artist, u"Alice\\\\B\u00F6b");
    } else {
      setNarrow(tag.tagdata.artist, "Alice\\\\Bob");
    }
    EXPECT_EQ(c.v3, renderParsed(tag, 3).payload("TPE1"));
    EXPECT_EQ(c.v4, renderParsed(tag, 4).payload("TPE1"));
  }
  // Empty values are left out; a genre list names each standard genre with
  // its number in version 2.4 and is one text in 2.3.
  ID3Tag tag;
  // Leading, doubled and trailing separators produce empty values, which are dropped, so only
  // "One" and "Two" remain.
  setNarrow(tag.tagdata.title, "\\\\One\\\\\\\\Two\\\\");
  setNarrow(tag.tagdata.genre, "Rock\\\\Polka Punk");
  setText(tag.tagdata.isrc, "USABC1234567\\\\GBXYZ7654321");
  // Fields set from 8-bit text, such as the ISRC, are split in the same way.
  EXPECT_EQ(std::string("\0USABC1234567\0GBXYZ7654321", 26), renderParsed(tag, 4).payload("TSRC"));
  EXPECT_EQ(std::string("\0USABC1234567/GBXYZ7654321", 26), renderParsed(tag, 3).payload("TSRC"));
  EXPECT_EQ(std::string("\0One\0Two", 8), renderParsed(tag, 4).payload("TIT2"));
  EXPECT_EQ(std::string("\0(17)Rock\0Polka Punk", 20), renderParsed(tag, 4).payload("TCON"));
  EXPECT_EQ(std::string("\0Rock/Polka Punk", 16), renderParsed(tag, 3).payload("TCON"));
}

// TXXX holds the description, then the value, under one shared encoding. If either part is wide,
// both are written as UTF-16. Only when both are narrow does it stay Latin-1, giving 1+3+1+4 = 9
// bytes with no terminator after the value.
TEST(Id3v2Writer, UserTextsUseOneEncodingThatLosesNothing) {
  struct Case {
    bool wideDescription, wideValue;
    std::string payload;
  } cases[] = {
      {false, false, std::string("\0Key\0Val\xE9", 9)},
      {true, false, "\x01" + utf16le(u"Key") + utf16le(u"Val\u00E9")},
      {false, true, "\x01" + utf16le(u"Key") + utf16le(u"Val\u00E9")},
      {true, true, "\x01" + utf16le(u"Key") + utf16le(u"Val\u00E9")},
  };
  for (const Case& c : cases) {
    ID3Tag tag;
    auto entry = std::make_unique<UserTextEntry>();
    if (c.wideDescription) {
      setWide(entry->description, u"Key");
    } else {
      setNarrow(entry->description, "Key");
    }
    if (c.wideValue) {
      setWide(entry->value, u"Val\u00E9");
    } else {
      setNarrow(entry->value, "Val\xE9");
    }
    tag.tagdata.usertext = std::make_unique<UserTextArray>();
    tag.tagdata.usertext->append(std::move(entry));
    EXPECT_EQ(c.payload, renderParsed(tag, 3).payload("TXXX")) << c.wideDescription << c.wideValue;
  }
}

// fillEveryField sets every field, so this pins the complete frame order. Version 4 adds TDRL,
// TDRC, TPRO and TMOO after MCDI; version 3 writes none of the four.
TEST(Id3v2Writer, FramesComeInTheFixedOrder) {
  ID3Tag tag;
  fillEveryField(tag);
  const std::vector<std::string> common1 = {"TRCK", "TIT2", "TPE1", "TALB", "TYER", "TCON", "COMM",
                                            "TCOM", "TCOP", "TOPE", "TENC", "WXXX", "TCMP", "TPE3",
                                            "TEXT", "TPUB", "TPE2", "TIT1", "TIT3", "TSSE", "TPOS",
                                            "TSRC", "TBPM", "TKEY", "WOAR", "POPM", "UFID", "MCDI"};
  const std::vector<std::string> v4Only = {"TDRL", "TDRC", "TPRO", "TMOO"};
  const std::vector<std::string> common2 = {"PCST", "TGID", "WFED", "TDES", "TRTG",
                                            "TSWC", "TXXX", "USLT", "TLAN", "APIC"};
  std::vector<std::string> v3 = common1;
  v3.insert(v3.end(), common2.begin(), common2.end());
  std::vector<std::string> v4 = common1;
  v4.insert(v4.end(), v4Only.begin(), v4Only.end());
  v4.insert(v4.end(), common2.begin(), common2.end());
  EXPECT_EQ(v3, renderParsed(tag, 3).ids());
  EXPECT_EQ(v4, renderParsed(tag, 4).ids());

  // Replace mode 0 leaves out the user texts and the retained frames.
  std::vector<std::string> mode0 = v3;
  std::erase(mode0, "TXXX");
  std::erase(mode0, "TLAN");
  EXPECT_EQ(mode0, renderParsed(tag, 3, false, 0).ids());
  // Mode 2 behaves like mode 1, while mode 7 behaves like mode 0 and also drops TXXX and the
  // private TLAN.
  EXPECT_EQ(v3, renderParsed(tag, 3, false, 2).ids());
  EXPECT_EQ(mode0, renderParsed(tag, 3, false, 7).ids());
}

TEST(Id3v2Writer, FixedPayloadsOfTheOtherForms) {
  ID3Tag tag;
  fillEveryField(tag);
  const ParsedTag parsed = renderParsed(tag, 4);
  // WXXX is encoding 0, an empty description and its zero, then the URL with no terminator: 21
  // bytes. WOAR and MCDI carry their bytes with no encoding byte.
  EXPECT_EQ(std::string("\0\0http://example.org/", 21), parsed.payload("WXXX"));
  EXPECT_EQ("http://artist.example.org/", parsed.payload("WOAR"));
  EXPECT_EQ("CDID", parsed.payload("MCDI"));
  // POPM with no email and no counter is just the email's zero terminator followed by the rating.
  EXPECT_EQ(bytes({0, 204}), parsed.payload("POPM"));
  EXPECT_EQ(std::string("http://musicbrainz.org\0"
                        "0123456789",
                        33),
            parsed.payload("UFID"));
  // PCST is four zero bytes. UFID is the owner, a zero, then exactly datasize identifier bytes.
  EXPECT_EQ(std::string(4, '\0'), parsed.payload("PCST"));
  EXPECT_EQ(std::string("\0http://feed.example.org/", 25), parsed.payload("WFED"));
  EXPECT_EQ(std::string("\0"
                        "2001-02-03T04:05:06",
                        20),
            parsed.payload("TDRC"));
  EXPECT_EQ(std::string("\0"
                        "2002-03-04",
                        11),
            parsed.payload("TDRL"));
  // The private TLAN payload is written exactly as stored, with no encoding byte added.
  EXPECT_EQ(std::string("\0x", 2), parsed.payload("TLAN"));
  // The "jpeg" format gives MIME image/jpeg, picture type 0 and an empty description, followed by
  // the image bytes.
  EXPECT_EQ(bytes({0, 'i', 'm', 'a',  'g',  'e',  '/',  'j', 'p', 'e', 'g',
                   0, 0,   0,   0xFF, 0xD8, 0xFF, 0xE0, 1,   2,   3}),
            parsed.payload("APIC"));
}

// Each value set here is one the writer leaves out: rating 0 with no counter, identifier data
// without an owner, an empty URL, private frames with zero size, a three-letter id or a lower-case
// id, and a user text with no value. Only the well-formed private TOWN frame is written.
TEST(Id3v2Writer, ValuesThatCannotBeFramesAreLeftOut) {
  ID3Tag tag;
  tag.tagdata.popularity.rate = 0;
  tag.tagdata.uniqueid.datasize = 2;  // data without an owner
  setText(tag.tagdata.url, "");
  tag.tagdata.privdata = std::make_unique<PrivateDataArray>();
  const std::uint8_t payload[] = {1, 2};
  tag.tagdata.privdata->append(PrivateFrameEntry::make("TLAN", payload, 0));
  tag.tagdata.privdata->append(PrivateFrameEntry::make("XYZ", payload, 2));
  tag.tagdata.privdata->append(PrivateFrameEntry::make("tlan", payload, 2));
  tag.tagdata.privdata->append(PrivateFrameEntry::make("TOWN", payload, 2));
  tag.tagdata.usertext = std::make_unique<UserTextArray>();
  auto entry = std::make_unique<UserTextEntry>();
  setNarrow(entry->description, "only a description");
  tag.tagdata.usertext->append(std::move(entry));
  EXPECT_EQ(std::vector<std::string>{"TOWN"}, renderParsed(tag, 3).ids());
}

// POPM is the email and a zero, the rating byte, then an optional counter in big-endian order of
// at least four bytes. For example, 42 gives 00 00 00 2A and 258 gives 00 00 01 02, while 2^32
// needs five bytes, 01 00 00 00 00. With no rating and no counter, or with a counter that is not a
// number, no frame is written.
TEST(Id3v2Writer, PopularimeterKeepsItsEmailAndPlayCounter) {
  struct Case {
    const char* name;
    const char* email;
    std::uint8_t rate;
    const char* counter;
    std::string payload;  // kNone: no frame
  };
  const Case cases[] = {
      {"rating alone", nullptr, 204, nullptr, bytes({0, 204})},
      {"every part", "me@example.org", 196, "42",
       std::string("me@example.org\0\xC4\0\0\0\x2A", 20)},
      {"counter without a rating", nullptr, 0, "258", bytes({0, 0, 0, 0, 1, 2})},
      {"counter wider than four bytes", nullptr, 1, "4294967296", bytes({0, 1, 1, 0, 0, 0, 0})},
      {"no rating and no counter", "me@example.org", 0, nullptr, kNone},
      {"a counter that is no number", nullptr, 0, "4x", kNone},
  };
  for (const Case& c : cases) {
    ID3Tag tag;
    if (c.email != nullptr) setText(tag.tagdata.popularity.email, c.email);
    tag.tagdata.popularity.rate = c.rate;
    if (c.counter != nullptr) setText(tag.tagdata.popularity.counter, c.counter);
    const ParsedTag parsed = renderParsed(tag, 3);
    EXPECT_EQ(c.payload, parsed.count("POPM") > 0 ? parsed.payload("POPM") : kNone) << c.name;
  }
}

// An owner with no identifier bytes is still written as the owner and its zero.
TEST(Id3v2Writer, UniqueIdWithAnEmptyIdentifierKeepsItsOwner) {
  ID3Tag tag;
  setText(tag.tagdata.uniqueid.owner, "owner");
  const ParsedTag parsed = renderParsed(tag, 4);
  EXPECT_EQ(std::string("owner\0", 6), parsed.payload("UFID"));
}

// Trimming removes spaces, tabs and CR/LF from both ends, including wide text. A title that trims
// to nothing loses its frame. The comment keeps its spaces, and the compilation flag is
// unaffected.
TEST(Id3v2Writer, TrimmingSkipsTheFramesThatAreNeverTrimmed) {
  ID3Tag tag;
  setNarrow(tag.tagdata.title, " \t ");
  setNarrow(tag.tagdata.artist, "  Name \r\n");
  setWide(tag.tagdata.album, u"  \u00C4 ");
  setNarrow(tag.tagdata.comment, "  kept  ");
  tag.tagdata.compilation = true;
  const ParsedTag trimmed = renderParsed(tag, 3, true);
  EXPECT_EQ(0, trimmed.count("TIT2"));
  EXPECT_EQ(std::string("\0Name", 5), trimmed.payload("TPE1"));
  EXPECT_EQ("\x01" + utf16le(u"\u00C4"), trimmed.payload("TALB"));
  EXPECT_EQ(std::string("\0eng\0  kept  ", 13), trimmed.payload("COMM"));
  EXPECT_EQ(std::string("\0"
                        "1",
                        2),
            trimmed.payload("TCMP"));
  const ParsedTag untrimmed = renderParsed(tag, 3, false);
  EXPECT_EQ(std::string("\0 \t ", 4), untrimmed.payload("TIT2"));
}

// Version 3 has no TDRC, so an empty year is taken from the first four digits of the record time.
// An explicit year wins over it. A record time that does not start with a year, such as "Summer",
// gives no TYER. Version 4 never writes TYER.
TEST(Id3v2Writer, VersionThreeTakesTheYearFromTheRecordTime) {
  ID3Tag tag;
  tag.setRecordTime("2006-07-14T09:30");
  EXPECT_EQ(std::string("\0"
                        "2006",
                        5),
            renderParsed(tag, 3).payload("TYER"));
  EXPECT_EQ(kNone, renderParsed(tag, 4).payload("TYER"));
  std::snprintf(tag.tagdata.year, sizeof tag.tagdata.year, "1999");
  EXPECT_EQ(std::string("\0"
                        "1999",
                        5),
            renderParsed(tag, 3).payload("TYER"));
  ID3Tag odd;
  setText(odd.tagdata.recordtime, "Summer");
  EXPECT_EQ(kNone, renderParsed(odd, 3).payload("TYER"));
}

// autoVersion gives 4 only when a field that exists only in version 4 holds text, so an empty mood
// counts as unset. Requested versions 0 to 2 all follow autoVersion. Byte 3 of the output is the
// major version.
TEST(Id3v2Writer, AutoVersionChoosesFourForEveryVersionFourField) {
  struct Case {
    const char* name;
    void (*set)(ID3Tag&);
    int version;
  } cases[] = {
      {"nothing", [](ID3Tag&) {}, 3},
      {"record time", [](ID3Tag& t) { t.setRecordTime("2006-07-14"); }, 4},
      {"release time", [](ID3Tag& t) { t.setReleaseTime("2006"); }, 4},
      {"mood", [](ID3Tag& t) { setText(t.tagdata.mood, "Calm"); }, 4},
      {"produced notice", [](ID3Tag& t) { setText(t.tagdata.producednotice, "P"); }, 4},
      {"empty mood", [](ID3Tag& t) { setText(t.tagdata.mood, ""); }, 3},
      {"title only", [](ID3Tag& t) { setNarrow(t.tagdata.title, "x"); }, 3},
  };
  for (const Case& c : cases) {
    ID3Tag tag;
    c.set(tag);
    EXPECT_EQ(c.version, tag.autoVersion()) << c.name;
    for (int asked : {0, 1, 2}) EXPECT_EQ(c.version, render(tag, asked)[3]) << c.name;
  }
  ID3Tag tag;
  // An empty tag would auto-select 3, so asking for 5 is not treated as automatic and gives
  // version 4.
  EXPECT_EQ(4, render(tag, 5)[3]);
}

// With no frames, the tag is the 10-byte header plus the minimum padding of 118, one block of 128.
TEST(Id3v2Writer, AnEmptyTagIsHeaderAndPadding) {
  ID3Tag tag;
  const std::string out = render(tag, 3);
  EXPECT_EQ(128u, out.size());
  EXPECT_EQ(std::string(118, '\0'), out.substr(10));
}

TEST(Id3v2Writer, AnyFailedWriteGivesZero) {
  ScratchFolder folder;
  ID3Tag tag;
  fillEveryField(tag);
  FaultFileSystem faults;
  ScopedFileSystem scoped(faults);
  // Header, each frame, the padding and the size: every write in turn.
  faults.disarm();
  std::uint32_t length = 0;
  {
    File file;
    ASSERT_TRUE(file.open(folder / "probe", O_RDWR | O_CREAT | O_TRUNC, 0644));
    length = tag.writeV2(file, 3, false, 1);
    ASSERT_NE(0u, length);
  }
  const int writes = faults.calls(FsCall::kWrite);
  ASSERT_GT(writes, 40);
  // Each write in turn is failed with ENOSPC. However late the failure comes, writeV2 must return
  // 0.
  for (int nth = 1; nth <= writes; ++nth) {
    File file;
    ASSERT_TRUE(file.open(folder / "tag", O_RDWR | O_CREAT | O_TRUNC, 0644));
    faults.arm({FsCall::kWrite, nth, ENOSPC});
    LogCapture log;
    EXPECT_EQ(0u, tag.writeV2(file, 3, false, 1)) << nth;
    // The last write is the size field. Its logged value, length minus 10, matches the size the
    // header holds.
    if (nth == writes) {
      EXPECT_TRUE(log.has("Failed to write the syncsafe size " + std::to_string(length - 10) +
                          " (error: No space left on device)"))
          << log.all();
    }
    faults.disarm();
  }
}

// Reads a rendered tag back through the engine's reader.
void readBack(const std::string& tagBytes, ID3Tag& back) {
  // enabled follows v2loaded, so a tag the reader failed to load does not compare as a filled tag.
  back.readV2(reinterpret_cast<const std::uint8_t*>(tagBytes.data()), tagBytes.size(), true);
  back.tagdata.enabled = back.v2loaded;
}

// Each case changes some fields of the full tag, then renders it in both versions and reads it
// back. compareV2 must report 0, and the user text, the private frame and the rating must survive
// the trip.
TEST(Id3v2Writer, WhatIsWrittenReadsBackTheSame) {
  struct Case {
    const char* name;
    std::function<void(ID3Tag&)> set;
  } cases[] = {
      {"every field", [](ID3Tag&) {}},
      {"unicode texts",
       [](ID3Tag& t) {
         setWide(t.tagdata.title, u"Title \U0001F3B5 \u20AC");
         setWide(t.tagdata.comment, u"line one\nline \u00E9 two");
         setWide(t.tagdata.lyrics, u"\u4E2D\u6587");
         setWide(t.tagdata.podcastdesc, u"\u00C4");
         setWide(t.tagdata.genre, u"Gen\u0159e");
       }},
      {"lower-case standard genre", [](ID3Tag& t) { setNarrow(t.tagdata.genre, "hard rock"); }},
      {"latin-1 texts", [](ID3Tag& t) { setNarrow(t.tagdata.artist, "Bj\xF6rk \xA9"); }},
      {"several values",
       [](ID3Tag& t) {
         setNarrow(t.tagdata.artist, "Alice\\\\Bob");
         setWide(t.tagdata.composer, u"\u00C9mile\\\\\u20ACuro");
         setNarrow(t.tagdata.genre, "Rock\\\\Polka Punk");
         setText(t.tagdata.encodedBy, "One\\\\Two");
         setText(t.tagdata.mood, "Calm\\\\Happy");
       }},
      {"year from the record time",
       [](ID3Tag& t) { std::memset(t.tagdata.year, 0, sizeof t.tagdata.year); }},
      {"total without number",
       [](ID3Tag& t) {
         t.tagdata.track = kUnsetNumber;
         t.tagdata.set = kUnsetNumber;
       }},
  };
  for (const Case& c : cases) {
    for (int version : {3, 4}) {
      ID3Tag tag;
      fillEveryField(tag);
      c.set(tag);
      if (version == 3) {
        // Version 3 has no frames for these; their loss is a difference.
        tag.tagdata.mood.reset();
        tag.tagdata.producednotice.reset();
      }
      ID3Tag back;
      readBack(render(tag, version), back);
      EXPECT_EQ(version, back.version);
      // The version is passed so the comparison covers only what that version can store.
      EXPECT_EQ(0, tag.compareV2(back, version)) << c.name << " in 2." << version;
      ASSERT_NE(nullptr, back.tagdata.usertext) << c.name;
      // fillEveryField stored one user text with value "V" and one private frame with id "TLAN",
      // so both are read back at index 0.
      EXPECT_STREQ("V", back.tagdata.usertext->at(0)->value.narrow());
      ASSERT_NE(nullptr, back.tagdata.privdata) << c.name;
      EXPECT_STREQ("TLAN", back.tagdata.privdata->at(0)->id);
      EXPECT_EQ(204, back.tagdata.popularity.rate);
    }
  }
}

}  // namespace
}  // namespace tagwr
