// The ID3v2 reader on whole tags: versions, frame sizes and their damage,
// unsynchronisation, extended headers and the frames kept by `tagtype`.
#include <gtest/gtest.h>

#include <string>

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

// Joins the identifiers of the kept frames with commas, in stored order; gives an empty string
// when nothing was kept or the list is null.
std::string privateIds(const ID3Tag& tag) {
  std::string ids;
  if (tag.tagdata.privdata == nullptr) return ids;
  for (int i = 0; i < tag.tagdata.privdata->count; ++i) {
    if (!ids.empty()) ids += ",";
    ids += tag.tagdata.privdata->at(i)->id;
  }
  return ids;
}

TEST(Id3v2Reader, ReadsEachVersionWithItsFrameHeaders) {
  // 2.2 uses three-character identifiers, 2.3 and 2.4 the four-character ones.
  const struct {
    int version;
    const char* titleId;
    const char* artistId;
    const char* trackId;
  } cases[] = {
      {2, "TT2", "TP1", "TRK"},
      {3, "TIT2", "TPE1", "TRCK"},
      {4, "TIT2", "TPE1", "TRCK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // The 20 zero bytes after the frames are padding, which must end the walk without a log line.
    const auto bytes = TagBuilder(c.version)
                           .frame(c.titleId, text(0, "Song"))
                           .frame(c.artistId, text(0, "Band"))
                           .frame(c.trackId, text(0, "4/10"))
                           .padding(20)
                           .bytes();
    LogCapture log;
    auto tag = readTag(bytes);
    EXPECT_EQ(c.version, tag->version);
    EXPECT_TRUE(tag->v2loaded);
    EXPECT_EQ("Song", toUtf8(tag->tagdata.title));
    EXPECT_EQ("Band", toUtf8(tag->tagdata.artist));
    EXPECT_EQ(4, tag->tagdata.track);
    EXPECT_EQ(10, tag->tagdata.tracks);
    // A clean read logs nothing at all; front() is only evaluated when the check fails.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  }
}

TEST(Id3v2Reader, LaterVersionsAreReadWithTheRulesOf24) {
  // 0x81 as a synchsafe byte would be 1; version 5 must not use 2.3 sizes.
  const auto bytes = TagBuilder(5).frame("TIT2", text(0, "Next")).bytes();
  LogCapture log;
  auto tag = readTag(bytes);
  EXPECT_EQ(5, tag->version);
  EXPECT_TRUE(tag->v2loaded);
  EXPECT_EQ("Next", toUtf8(tag->tagdata.title));
  // The version warning is logged, but the tag still counts as loaded.
  EXPECT_TRUE(log.endsWith("Warning: Tag version 2.5 found (max allowed is 2.4)"));
}

TEST(Id3v2Reader, TwoTwoFramesUseTheirOwnIdentifierList) {
  // TDR is a 2.2 identifier; in a 2.2 tag it is standard, TDRC is not.
  LogCapture log;
  auto tag = readTag(TagBuilder(2).frame("TDR", text(0, "2001-02-03")).bytes());
  EXPECT_STREQ("2001-02-03", tag->tagdata.releasetime.get());
  // The absence of the non-standard message shows TDR was matched against the 2.2 list.
  EXPECT_FALSE(log.endsWith("Non-standard 2.2 tag ID found 'TDR' (size 11)"));
}

// Bytes that are not printable are shown as '?', so "T\x01Z\xC3" is logged as 'T?Z?'. The logged
// size is the frame data: text(0, "x") is 2 bytes and text(0, "2004") is 5.
TEST(Id3v2Reader, NonStandardIdentifiersAreLoggedPrintably) {
  LogCapture log;
  auto tag = readTag(TagBuilder(3)
                         .frame("XYZW", text(0, "x"))
                         .frame(Bytes("T\x01Z\xC3", 4), text(0, "y"))
                         .frame("TDRC", text(0, "2004"))  // a 2.4 identifier
                         .frame("TIT2", text(0, "After"))
                         .bytes());
  EXPECT_TRUE(log.endsWith("Non-standard 2.3 tag ID found 'XYZW' (size 2)"));
  EXPECT_TRUE(log.endsWith("Non-standard 2.3 tag ID found 'T?Z?' (size 2)"));
  EXPECT_TRUE(log.endsWith("Non-standard 2.3 tag ID found 'TDRC' (size 5)"));
  EXPECT_STREQ("2004", tag->tagdata.recordtime.get());  // rows match in every version
  EXPECT_EQ("After", toUtf8(tag->tagdata.title));
}

// Size bytes 00 00 01 2C: 172 as a synchsafe number, 300 as a plain one.
Bytes ambiguousSize() { return Bytes("\x00\x00\x01\x2C", 4); }

// The data is 1 encoding byte, 171 'A', "-" and 127 'B', 300 in all. Read as synchsafe, the size
// of 172 ends at "-", where no frame header starts, so the plain size of 300 is used and lands on
// TPE1. The title is 299 characters, the data less its encoding byte.
TEST(Id3v2Reader, PlainSizeIn24FrameIsUsedWhenTheSynchsafeOneLeadsNowhere) {
  // Data of 300 bytes; after the first 172 comes "-" rather than a frame.
  Bytes data = text(0, Bytes(171, 'A') + "-" + Bytes(127, 'B'));
  ASSERT_EQ(300u, data.size());
  const auto bytes = TagBuilder(4)
                         .frameWithSizeBytes("TIT2", ambiguousSize(), data)
                         .frame("TPE1", text(0, "Artist"))
                         .bytes();
  LogCapture log;
  auto tag = readTag(bytes);
  EXPECT_EQ(299u, tag->tagdata.title.length);
  EXPECT_EQ("Artist", toUtf8(tag->tagdata.artist));
  EXPECT_TRUE(tag->v2loaded);
  EXPECT_TRUE(log.lines().empty());
}

// Here 172 bytes cover the encoding byte and 171 'A' exactly, and TPE1 follows, so the synchsafe
// reading is kept.
TEST(Id3v2Reader, SynchsafeSizeStandsWhenAFrameFollows) {
  const auto bytes = TagBuilder(4)
                         .frameWithSizeBytes("TIT2", ambiguousSize(), text(0, Bytes(171, 'A')))
                         .frame("TPE1", text(0, Bytes(200, 'C')))
                         .bytes();
  auto tag = readTag(bytes);
  EXPECT_EQ(171u, tag->tagdata.title.length);
  EXPECT_EQ(200u, tag->tagdata.artist.length);
}

// The numbers in the first message are the tag length and the end of the plain reading: 10-byte
// header, 16-byte TPE1 frame (10 plus 6 bytes of data), 10-byte TIT2 header and 300 bytes. The
// earlier artist survives and the tag still counts as loaded.
TEST(Id3v2Reader, PlainSizeFallbackFailures) {
  {
    // The plain size runs past the tag: reading stops, the tag counts.
    const auto bytes = TagBuilder(4)
                           .frame("TPE1", text(0, "First"))
                           .frameWithSizeBytes("TIT2", ambiguousSize(), text(0, Bytes(180, '-')))
                           .bytes();
    LogCapture log;
    auto tag = readTag(bytes);
    EXPECT_EQ("First", toUtf8(tag->tagdata.artist));
    EXPECT_EQ(nullptr, tag->tagdata.title.data);
    EXPECT_TRUE(tag->v2loaded);
    EXPECT_TRUE(log.endsWith("Failed to read the 2.4 non-syncsafe frame (" +
                             std::to_string(bytes.size()) + ":" +
                             std::to_string(10 + 16 + 10 + 300) + ")"));
  }
  {
    // Neither reading lands on a frame: the tag is not taken as loaded.
    const auto bytes = TagBuilder(4)
                           .frameWithSizeBytes("TIT2", ambiguousSize(), text(0, Bytes(299, '-')))
                           .raw("-x-x")
                           .padding(8)
                           .bytes();
    LogCapture log;
    auto tag = readTag(bytes);
    EXPECT_FALSE(tag->v2loaded);
    EXPECT_TRUE(log.endsWith("Failed to validate the tag position after a non-syncsafe frame"));
  }
}

// The good frame is "Good-x" with an encoding byte, 10+7 = 17 bytes; in 2.2 "Goodxxxxx" makes 6+10
// = 16. In the 2.3 cases 39 is the whole tag, 10+17+12; "header cut short" has 33 bytes of tag
// where a full header would end at 37. In the last case, flag 0x0001 asks for a 4-byte length
// indicator in a frame of 2 bytes.
TEST(Id3v2Reader, BrokenFrameSizesStopTheWalkAndKeepEarlierFields) {
  const struct {
    const char* name;
    int version;
    Bytes broken;  // appended after a good frame of 17 (2.2: 16) bytes
    std::string message;
  } cases[] = {
      {"zero size", 3, Bytes("TIT2\0\0\0\0\0\0xx", 12),
       "Tag 2.3 frame TIT2 size error (0, max 39)"},
      {"past the tag", 3, Bytes("TIT2\0\0\x01\0\0\0xx", 12),
       "Tag 2.3 frame TIT2 size error (256, max 39)"},
      {"huge", 3, Bytes("TIT2\x7F\xFF\xFF\xFF\0\0xx", 12),
       "Tag 2.3 frame TIT2 size error (2147483647, max 39)"},
      {"beyond what remains", 3, Bytes("TIT2\0\0\0\x14\0\0xx", 12),
       "Frame buffer size mismatch (20:256 2)"},
      {"header cut short", 3, Bytes("TIT2\0\0", 6), "Failed to get the frame size (33:37)"},
      {"identifier cut short", 4, Bytes("TI", 2), "Failed to get the 2.4 frame ID (29:31)"},
      {"2.2 identifier cut short", 2, Bytes("TT", 2), "Failed to read the 2.2 frame ID (28:30)"},
      {"2.2 size cut short", 2, Bytes("TT2\0", 4), "Failed to get the frame size (30:32)"},
      {"indicator larger than the frame", 4, Bytes("TIT2\0\0\0\x02\0\x01xx", 12),
       "Frame buffer size mismatch (2:256 2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TagBuilder builder(c.version);
    builder.frame(c.version == 2 ? "TP1" : "TPE1",
                  text(0, c.version == 2 ? "Good" + Bytes(5, 'x') : "Good-x"));
    builder.raw(c.broken);
    LogCapture log;
    auto tag = readTag(builder.bytes());
    // Only the start is compared, since the 2.2 artist carries trailing 'x' bytes.
    EXPECT_EQ(0u, toUtf8(tag->tagdata.artist).find("Good"));
    EXPECT_EQ(nullptr, tag->tagdata.title.data);
    EXPECT_TRUE(tag->v2loaded);
    EXPECT_TRUE(log.endsWith(c.message)) << (log.lines().empty() ? "" : log.lines().back());
  }
}

// Padding shorter than an identifier, as with 1 or 3 bytes, must also end the walk without a log
// line.
TEST(Id3v2Reader, PaddingOfAnyLengthEndsTheWalkQuietly) {
  for (std::size_t n : {1u, 3u, 9u, 100u}) {
    LogCapture log;
    auto tag = readTag(TagBuilder(3).frame("TIT2", text(0, "T")).padding(n).bytes());
    EXPECT_EQ("T", toUtf8(tag->tagdata.title));
    EXPECT_TRUE(log.lines().empty()) << n;
  }
}

// Nine bytes, one short of the 10-byte header: nothing is parsed and the version stays 0.
TEST(Id3v2Reader, BufferWithoutACompleteHeaderReadsNothing) {
  const std::vector<std::uint8_t> bytes = {'I', 'D', '3', 3, 0, 0, 0, 0, 0};
  auto tag = readTag(bytes);
  EXPECT_FALSE(tag->v2loaded);
  EXPECT_EQ(0, tag->version);
}

// Flag 0x0001 puts a 4-byte data length indicator before the data; 5 is the encoding byte plus
// "Song".
TEST(Id3v2Reader, DataLengthIndicatorIsSkipped) {
  const auto bytes =
      TagBuilder(4).frame("TIT2", Bytes("\0\0\0\x05", 4) + text(0, "Song"), 0x0001).bytes();
  auto tag = readTag(bytes);
  EXPECT_EQ("Song", toUtf8(tag->tagdata.title));
}

// Flag 0x0002 marks the frame as unsynchronised; TPE1 with 0x0003 has both that and a length
// indicator, which must be skipped before undoing the inserted zeros.
TEST(Id3v2Reader, FrameUnsynchronisationIsUndoneIn24) {
  // "ÿ" in UTF-16LE is FF 00, which unsynchronisation turns into FF 00 00.
  const Bytes title = text(1, testing::utf16le(u"\u00FFa"));
  const auto bytes =
      TagBuilder(4)
          .frame("TIT2", testing::unsynchronise(title), 0x0002)
          .frame("TPE1", Bytes("\0\0\0\x07", 4) + testing::unsynchronise(title), 0x0003)
          .bytes();
  auto tag = readTag(bytes);
  EXPECT_EQ("\u00FFa", toUtf8(tag->tagdata.title));
  EXPECT_EQ("\u00FFa", toUtf8(tag->tagdata.artist));
}

TEST(Id3v2Reader, UnsynchronisedTagsOfEveryVersionAreRead) {
  // A JPEG picture starts FF D8 FF E0: both pairs get a zero inserted.
  const Bytes jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\xFF", 11);
  const Bytes picture = Bytes("\0image/jpeg\0\x03\0", 14) + jpeg;
  const Bytes title = text(1, testing::utf16le(u"\u00FF!"));
  const struct {
    int version;
    const char* titleId;
    const char* pictureId;
    Bytes pictureData;
  } cases[] = {
      {2, "TT2", "PIC", Bytes("\0JPG\x03\0", 6) + jpeg},
      {3, "TIT2", "APIC", picture},
      {4, "TIT2", "APIC", picture},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // Header flag 0x80 marks the tag as unsynchronised.
    TagBuilder builder(c.version, 0x80);
    builder.frame(c.pictureId, c.pictureData).frame(c.titleId, title);
    // Up to 2.3 the whole body is unsynchronised and sizes count the
    // resynchronised data; in 2.4 each frame is, and sizes count the bytes
    // as stored.
    Bytes body;
    if (c.version < 4) {
      body = testing::unsynchronise(builder.body());
    } else {
      TagBuilder frames(4, 0x80);
      frames.frame(c.pictureId, testing::unsynchronise(c.pictureData))
          .frame(c.titleId, testing::unsynchronise(title));
      body = frames.body();
    }
    // Guards that unsynchronisation really changed the bytes, so the test cannot pass on unchanged
    // data.
    ASSERT_NE(body, builder.body());
    LogCapture log;
    // Four zero bytes after the body serve as padding.
    auto tag = readTag(builder.bytesWithBody(body + Bytes(4, '\0')));
    EXPECT_TRUE(tag->v2loaded);
    EXPECT_EQ("\u00FF!", toUtf8(tag->tagdata.title));
    ASSERT_EQ(1, tag->pictureCount());
    EXPECT_EQ(jpeg, Bytes(reinterpret_cast<const char*>(tag->picture(0)->data.get()),
                          tag->picture(0)->size));
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  }
}

TEST(Id3v2Reader, ExtendedHeadersAreSkipped) {
  const struct {
    int version;
    Bytes extended;
  } cases[] = {
      // 2.3: the size leaves out its own four bytes; flags and padding size.
      {3, Bytes("\0\0\0\x06\0\0\0\0\0\0", 10)},
      // 2.3 with a CRC: 10 bytes after the size.
      {3, Bytes("\0\0\0\x0A\x80\0\0\0\0\0\x12\x34\x56\x78", 14)},
      // 2.4: the synchsafe size counts the whole extended header.
      {4, Bytes("\0\0\0\x06\x01\0", 6)},
      {4, Bytes("\0\0\0\x0C\x01\x20\x05\x12\x34\x56\x78\x7F", 12)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extended.size());
    // Header flag 0x40 announces the extended header, written with raw() directly after the tag
    // header.
    const auto bytes =
        TagBuilder(c.version, 0x40).raw(c.extended).frame("TIT2", text(0, "Ext")).bytes();
    LogCapture log;
    auto tag = readTag(bytes);
    EXPECT_EQ("Ext", toUtf8(tag->tagdata.title));
    EXPECT_TRUE(log.lines().empty());
  }
}

// A size of 0x7FFFFFFF runs past the tag, and two bytes are too few to hold the size; either way
// the tag is loaded but has no fields.
TEST(Id3v2Reader, ExtendedHeaderBeyondTheTagLeavesAnEmptyTag) {
  for (const Bytes& extended : {Bytes("\x7F\xFF\xFF\xFF", 4), Bytes("\0\0", 2)}) {
    const auto bytes = TagBuilder(3, 0x40).raw(extended).bytes();
    auto tag = readTag(bytes);
    EXPECT_TRUE(tag->v2loaded);
    EXPECT_EQ(nullptr, tag->tagdata.title.data);
  }
}

// With tagtype 0 nothing is kept and TXXX is not stored either; 1 keeps the duplicate TIT2 and
// standard frames that have no field; 2 also keeps valid identifiers that are not standard, such
// as XYZW.
TEST(Id3v2Reader, FramesWithoutAFieldAreKeptAsTagtypeSays) {
  const auto bytes = TagBuilder(4)
                         .frame("TIT2", text(0, "First"))
                         .frame("TIT2", text(0, "Second"))
                         .frame("TLAN", text(0, "eng"))
                         .frame("XYZW", Bytes("\x01\x02", 2))
                         .frame("TXXX", text(0, Bytes("key\0value", 9)))
                         .frame(Bytes("TDR\0", 4), text(0, "2001"))
                         .frame("PRIV", Bytes("\0\0\0\x03", 4) + Bytes("o\0\xFF", 3), 0x0001)
                         .bytes();
  const struct {
    int tagtype;
    std::string kept;
    int userTexts;
  } cases[] = {
      {0, "", 0},
      {1, "TIT2,TLAN,PRIV", 1},
      {2, "TIT2,TLAN,XYZW,PRIV", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tagtype);
    LogCapture log;
    auto tag = readTag(bytes, c.tagtype);
    EXPECT_EQ("First", toUtf8(tag->tagdata.title));
    EXPECT_EQ(c.kept, privateIds(*tag));
    EXPECT_EQ(c.userTexts, tag->tagdata.usertext ? tag->tagdata.usertext->count : 0);
    // "TDR\0" reads as the 2.2 release time in any version unless tagtype is 0.
    EXPECT_EQ(c.tagtype != 0, tag->tagdata.releasetime != nullptr);
    EXPECT_EQ(c.tagtype == 1, log.endsWith("Adding non-standard tag field 'TIT2'"));
    EXPECT_EQ(c.tagtype == 2, log.endsWith("Adding unsupported but valid tag field 'XYZW'"));
  }
  auto tag = readTag(bytes, 1);
  // The second TIT2 is the first kept entry, stored with its encoding byte.
  const PrivateFrameEntry* second = tag->tagdata.privdata->at(0);
  EXPECT_EQ(Bytes("\0Second", 7),
            Bytes(reinterpret_cast<const char*>(second->data.get()), second->size));
  // The data length indicator is not part of the kept data.
  const PrivateFrameEntry* priv = tag->tagdata.privdata->at(2);
  EXPECT_EQ(Bytes("o\0\xFF", 3),
            Bytes(reinterpret_cast<const char*>(priv->data.get()), priv->size));
}

// A 2.2 frame without a field is logged when it is a known identifier like CRM; the unknown ZZZ is
// dropped without that message, and neither is kept.
TEST(Id3v2Reader, TwoTwoFramesWithoutAFieldAreNeverKept) {
  const auto bytes =
      TagBuilder(2).frame("CRM", Bytes("owner\0x\0data", 12)).frame("ZZZ", "z").bytes();
  for (int tagtype : {1, 2}) {
    LogCapture log;
    auto tag = readTag(bytes, tagtype);
    EXPECT_EQ(nullptr, tag->tagdata.privdata);
    EXPECT_TRUE(
        log.endsWith("Copying all tag data is not supported for frame ID CRM in version 2.2"));
    EXPECT_FALSE(
        log.endsWith("Copying all tag data is not supported for frame ID ZZZ in version 2.2"));
  }
}

}  // namespace
}  // namespace tagwr
