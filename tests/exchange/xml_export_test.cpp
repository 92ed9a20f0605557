/*
 * Tests the XML text escaping, the base64 encoder and exportXml, which writes a track's version 1
 * and version 2 tag fields and its pictures to an XML file. One test pins the whole file byte for
 * byte, and another runs a Python ElementTree script to prove that a standard parser reads back
 * every value, attribute and picture byte. Further tests cover unset fields, base64 line wrapping,
 * the value counts per requested version, a track without a v2 tag, and write failures, which must
 * give code 11 and remove a file the export created.
 */
#include "exchange/xml_export.h"

#include <gtest/gtest.h>

#include <string>

#include "exchange/base64.h"
#include "exchange/xml_text.h"
#include "exchange_fixtures.h"
#include "tests/testing/fault_file_system.h"
#include "tests/testing/log_capture.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using namespace tagwr::testing;

// The path mixes &, quotes and angle brackets, so both the file name and the folder need escaping
// once the export splits them into the name <a>.mp3 and the path /music/R&B "x".
constexpr char kTrackPath[] = "/music/R&B \"x\"/<a>.mp3";

// In multi-line fields, \r\n, \n\r, \n\n and \r\r each count as one break, so three line feeds
// give two <br/>. Outside them, \r becomes &#13; and \n stays. Each byte that XML cannot carry
// becomes one three-byte replacement, so a three-byte surrogate gives three of them, and %
// sequences pass through untouched.
TEST(XmlText, EscapesMarkupAndMarksLineBreaksOfMultiLineFields) {
  const struct {
    std::string in;
    bool multiLine;
    std::string out;
  } cases[] = {
      {"R&B <live> \"q\" 'a'", false, "R&amp;B &lt;live&gt; &quot;q&quot; &apos;a&apos;"},
      {"100% Pure %s %d", false, "100% Pure %s %d"},
      {"one\r\ntwo", true, "one<br/>two"},
      {"one\n\rtwo", true, "one<br/>two"},
      {"one\n\ntwo", true, "one<br/>two"},
      {"one\r\rtwo", true, "one<br/>two"},
      {"one\n\n\ntwo\n", true, "one<br/><br/>two<br/>"},
      {"one\r\ntwo", false, "one&#13;\ntwo"},
      {"tab\there", false, "tab\there"},
      {"caf\xC3\xA9 \xF0\x9F\x8E\xB5", false, "caf\xC3\xA9 \xF0\x9F\x8E\xB5"},
      // Bytes XML cannot carry: a control character, a lone continuation
      // byte, a surrogate encoded on its own, U+FFFE.
      {"a\x01z", false, "a\xEF\xBF\xBDz"},
      {"a\x80z", false, "a\xEF\xBF\xBDz"},
      {"a\xED\xA0\x80z", false, "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz"},
      {"a\xEF\xBF\xBEz", false, "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz"},
      {"", true, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.out, xmlElementText(c.in, c.multiLine)) << c.in;
  }
  // Attribute text also turns tab, line feed and carriage return into numeric references, because
  // an XML parser would normalise those characters to spaces inside an attribute value.
  EXPECT_EQ("a&#9;b&#10;c&#13;&amp;&quot;", xmlAttributeText("a\tb\nc\r&\""));
}

TEST(Base64, EncodesWithPaddingAndRefusesAShortBuffer) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {{"f", "Zg=="},         {"fo", "Zm8="},
               {"foo", "Zm9v"},       {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="}, {std::string("\xFF\xFE\x00", 3), "//4A"}};
  for (const auto& c : cases) {
    char out[16];
    const auto* in = reinterpret_cast<const std::uint8_t*>(c.in.data());
    // The return value is the encoded length without the terminator, and the output is then
    // compared as a C string, e.g. one byte f gives Zg== and the value 4.
    EXPECT_EQ(c.out.size(), base64Encode(out, sizeof out, in, c.in.size()));
    EXPECT_EQ(c.out, out);
    // The terminator must fit too.
    EXPECT_EQ(0u, base64Encode(out, c.out.size(), in, c.in.size()));
  }
  char out[8];
  // A null input or a null output buffer gives 0 instead of a length.
  EXPECT_EQ(0u, base64Encode(out, sizeof out, nullptr, 3));
  EXPECT_EQ(0u, base64Encode(nullptr, 8, reinterpret_cast<const std::uint8_t*>("abc"), 3));
}

// Builds one <value> line the way the export writes it: two tabs of indent, the name, the type and
// text that is already escaped.
std::string value(const char* name, const char* type, const std::string& text) {
  return std::string("\t\t<value name=\"") + name + "\" type=\"" + type + "\">" + text +
         "</value>\n";
}

// Fixes the order of the file: the declaration, the comment, a tag element with the requested
// version as 2.0, the file element, seven v1 values, the v2 values, and then the picture with the
// size of its raw data and hello as aGVsbG8= on its own indented line.
TEST(XmlExport, WritesTheDocumentLineByLine) {
  ScratchFolder dir;
  ID3Tag track;
  fillEveryField(track);
  setText(track.path, kTrackPath);
  ASSERT_TRUE(track.addPicture(reinterpret_cast<const std::uint8_t*>("hello"), 5, "png", false));
  const std::string xml = dir / "out.xml";
  LogCapture log;
  // The arguments are the track, the output file, version 2, and true so that pictures are
  // included.
  const ExchangeResult result = exportXml(track, xml, 2, true);
  ASSERT_EQ(0, result.code);
  EXPECT_TRUE(hasMessage(result, "Successfully exported the tag data")) << messagesText(result);
  // The message is the caller's to log.
  EXPECT_EQ("", log.all());

  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!-- Created by Tagwright version 1.27.46 -->\n"
      "<tag version=\"2.0\">\n"
      "\t<file name=\"&lt;a&gt;.mp3\" path=\"/music/R&amp;B &quot;x&quot;\" />\n"
      "\t<id3 version=\"1\">\n" +
      value("Track", "long", "4") + value("Title", "string", "V1 &lt;Title&gt;") +
      value("Artist", "string", "Bj\xC3\xB6rk") + value("Album", "string", "V1 Album") +
      value("Year", "string", "1998") + value("Genre", "long", "17") +
      value("Comment", "string", "c &amp; c") +
      "\t</id3>\n"
      "\t<id3 version=\"2\">\n" +
      value("Track", "long", "5") + value("Tracks", "long", "12") +
      value("Title", "string", "R&amp;B &lt;live&gt; &quot;q&quot; &apos;a&apos;") +
      value("Artist", "string", "\xC3\x86ther \xCE\xA9 \xF0\x9F\x8E\xB5") +
      value("Album", "string", "Caf\xC3\xA9, Vol/2") + value("Year", "string", "1999") +
      value("Genre", "string", "Rock") + value("Comment", "string", "one<br/>two") +
      value("Composer", "string", "100% Pure") + value("Copyright", "string", "(c) 1999 Label") +
      value("Original artist", "string", " Leading space") +
      value("Encoded by", "string", "Encod\xC3\xA9") +
      value("URL", "string", "http://x.example/?a=1&amp;b=2") +
      value("Compilation", "bool", "true") +
      value("Lyrics", "string", "line1<br/>line2<br/>line3") +
      value("Conductor", "string", "Conductor") + value("Lyricist", "string", "Lyricist") +
      value("Orchestra", "string", "Orchestra") + value("Publisher", "string", "Publisher") +
      value("Content", "string", "Content") + value("Subtitle", "string", "sub<br/>title") +
      value("Set/Disc", "long", "1") + value("Sets/Discs", "long", "2") +
      value("ISRC", "string", "USABC9912345") + value("Record time", "string", "2006-07-14 09:30") +
      value("Release time", "string", "2007") + value("Initial key", "string", "Am") +
      value("BPM", "string", "120") + value("Artist URL", "string", "http://artist.example/") +
      value("Podcast", "bool", "true") + value("Podcast ID", "string", "pod-1") +
      value("Podcast feed", "string", "http://feed.example/rss") +
      value("Podcast description", "string", "About<br/>this") +
      value("Advisory", "string", "Explicit lyrics") +
      value("Produced notice", "string", "2006 Producer") + value("Mood", "string", "Calm") +
      value("ISWC", "string", "T-123.456.789-0") +
      value("UFID", "string", "http://musicbrainz.org") + value("UFID data", "string", "abc-123") +
      "\t\t<picture content-encoding=\"base64\" content-type=\"image/png\" size=\"5\">\n"
      "\t\t\taGVsbG8=\n"
      "\t\t</picture>\n"
      "\t</id3>\n"
      "</tag>\n";
  EXPECT_EQ(expected, readBytes(xml));
}

// Prints every element of an exported file as one line: the section, the
// value's name and type and its text as hex (a <br/> read as a line feed),
// the file attributes, and each picture's type, size and decoded bytes.
constexpr char kReadBack[] = R"(
import base64, sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
def text(e):
    s = e.text or ''
    for c in e:
        s += '\n' + (c.tail or '')
    return s
print('tag', root.get('version'))
f = root.find('file')
print('file', f.get('name').encode().hex(), f.get('path').encode().hex())
for id3 in root.findall('id3'):
    for v in id3.findall('value'):
        print(id3.get('version'), v.get('name'), v.get('type'), text(v).encode().hex())
    for p in id3.findall('picture'):
        data = base64.b64decode(''.join(p.text.split()))
        print('picture', p.get('content-type'), p.get('size'), len(data), data.hex())
)";

// Mirrors one printed line of the script, with the text as hex, so bytes compare exactly and a
// <br/> comes back as a line feed.
std::string line(const char* section, const char* name, const char* type, const std::string& text) {
  return std::string(section) + " " + name + " " + type + " " + hex(text) + "\n";
}

TEST(XmlExport, StandardParserReadsBackEveryValue) {
  for (const int version : {1, 2}) {
    SCOPED_TRACE(version);
    ScratchFolder dir;
    ID3Tag track;
    fillEveryField(track);
    setText(track.path, kTrackPath);
    const std::string picture = std::string("\xFF\xD8\x00\x01\x02\xFF\xD9", 7);
    ASSERT_TRUE(
        track.addPicture(reinterpret_cast<const std::uint8_t*>(picture.data()), 7, "jpeg", false));
    const std::string xml = dir / "out.xml";
    ASSERT_EQ(0, exportXml(track, xml, version, true).code);

    // Names containing a space are read by the script as two words; the
    // lines below are built the same way.
    std::string expected = "tag " + std::to_string(version) + ".0\n";
    // The attributes come back unescaped, with the path split at its last slash.
    expected += "file " + hex("<a>.mp3") + " " + hex("/music/R&B \"x\"") + "\n";
    expected += line("1", "Track", "long", "4") + line("1", "Title", "string", "V1 <Title>") +
                line("1", "Artist", "string", "Bj\xC3\xB6rk") +
                line("1", "Album", "string", "V1 Album") + line("1", "Year", "string", "1998") +
                line("1", "Genre", "long", "17") + line("1", "Comment", "string", "c & c");
    expected +=
        line("2", "Track", "long", "5") + line("2", "Tracks", "long", "12") +
        line("2", "Title", "string", "R&B <live> \"q\" 'a'") +
        line("2", "Artist", "string", "\xC3\x86ther \xCE\xA9 \xF0\x9F\x8E\xB5") +
        line("2", "Album", "string", "Caf\xC3\xA9, Vol/2") + line("2", "Year", "string", "1999") +
        line("2", "Genre", "string", "Rock") + line("2", "Comment", "string", "one\ntwo") +
        line("2", "Composer", "string", "100% Pure") +
        line("2", "Copyright", "string", "(c) 1999 Label") +
        line("2", "Original artist", "string", " Leading space") +
        line("2", "Encoded by", "string", "Encod\xC3\xA9") +
        line("2", "URL", "string", "http://x.example/?a=1&b=2") +
        line("2", "Compilation", "bool", "true") +
        line("2", "Lyrics", "string", "line1\nline2\nline3") +
        line("2", "Conductor", "string", "Conductor") +
        line("2", "Lyricist", "string", "Lyricist") +
        line("2", "Orchestra", "string", "Orchestra") +
        line("2", "Publisher", "string", "Publisher") + line("2", "Content", "string", "Content") +
        line("2", "Subtitle", "string", "sub\ntitle") + line("2", "Set/Disc", "long", "1") +
        line("2", "Sets/Discs", "long", "2") + line("2", "ISRC", "string", "USABC9912345") +
        line("2", "Record time", "string", "2006-07-14 09:30") +
        line("2", "Release time", "string", "2007") + line("2", "Initial key", "string", "Am") +
        line("2", "BPM", "string", "120") +
        line("2", "Artist URL", "string", "http://artist.example/") +
        line("2", "Podcast", "bool", "true") + line("2", "Podcast ID", "string", "pod-1") +
        line("2", "Podcast feed", "string", "http://feed.example/rss") +
        line("2", "Podcast description", "string", "About\nthis");
    // Only version 2 adds the last six fields; version 1 stops after Podcast description.
    if (version >= 2) {
      expected += line("2", "Advisory", "string", "Explicit lyrics") +
                  line("2", "Produced notice", "string", "2006 Producer") +
                  line("2", "Mood", "string", "Calm") +
                  line("2", "ISWC", "string", "T-123.456.789-0") +
                  line("2", "UFID", "string", "http://musicbrainz.org") +
                  line("2", "UFID data", "string", "abc-123");
    }
    // The size attribute and the decoded length must both be 7, and the hex proves the bytes
    // survive the base64 round trip.
    expected += "picture image/jpeg 7 7 " + hex(picture) + "\n";
    // The status starts at -1, so only a reported 0 passes the check below.
    int status = -1;
    EXPECT_EQ(expected, runPython(kReadBack, xml, &status));
    EXPECT_EQ(0, status);
  }
}

// A track with no fields set: the path t.mp3 gives the name t.mp3 and the folder '.', the v1 track
// stored as 255 prints as 0, the v1 genre prints as stored, unset v2 numbers print as 0,
// Compilation prints as false, and UFID shows Default.
TEST(XmlExport, UnsetNumbersAndAbsentTextsGiveZeroAndEmptyValues) {
  ScratchFolder dir;
  ID3Tag track;
  makeV2Track(track, "t.mp3");
  const std::string xml = dir / "out.xml";
  ASSERT_EQ(0, exportXml(track, xml, 2, true).code);
  const std::string text = readBytes(xml);
  EXPECT_NE(std::string::npos, text.find("\t<file name=\"t.mp3\" path=\".\" />\n"));
  // V1 track 255 is written as 0, the V1 genre as stored.
  EXPECT_NE(std::string::npos, text.find("\t<id3 version=\"1\">\n" + value("Track", "long", "0") +
                                         value("Title", "string", "")));
  EXPECT_NE(std::string::npos, text.find(value("Genre", "long", "255")));
  EXPECT_NE(std::string::npos,
            text.find("\t<id3 version=\"2\">\n" + value("Track", "long", "0") +
                      value("Tracks", "long", "0") + value("Title", "string", "")));
  EXPECT_NE(std::string::npos, text.find(value("Compilation", "bool", "false")));
  EXPECT_NE(std::string::npos,
            text.find(value("Advisory", "string", "") + value("Produced notice", "string", "") +
                      value("Mood", "string", "") + value("ISWC", "string", "") +
                      value("UFID", "string", "Default") + value("UFID data", "string", "")));
}

TEST(XmlExport, PictureBase64ComesIn128CharacterLinesUnlessNoImg) {
  ScratchFolder dir;
  ID3Tag track;
  makeV2Track(track, "/m/t.mp3");
  std::string jpeg(3000, '\0');
  // Multiplying i by 7 makes the bytes vary, and the first two bytes are the JPEG start marker.
  for (std::size_t i = 0; i < jpeg.size(); ++i) jpeg[i] = static_cast<char>(i * 7);
  jpeg[0] = '\xFF';
  jpeg[1] = '\xD8';
  ASSERT_TRUE(
      track.addPicture(reinterpret_cast<const std::uint8_t*>(jpeg.data()), 3000, "jpeg", false));
  // Pictures of 1, 2 or 4 bytes do not fit the encoder's buffer and are
  // left out.
  ASSERT_TRUE(track.addPicture(reinterpret_cast<const std::uint8_t*>("abcd"), 4, "png", false));

  const std::string withImages = dir / "a.xml";
  const ExchangeResult result = exportXml(track, withImages, 2, true);
  ASSERT_EQ(0, result.code);
  // Leaving out the small picture is reported as a message only; the code stays 0.
  EXPECT_TRUE(hasMessage(result, "Failed to create the XML image base 64")) << messagesText(result);
  const std::string text = readBytes(withImages);
  const std::string head =
      "\t\t<picture content-encoding=\"base64\" content-type=\"image/jpeg\" size=\"3000\">\n";
  const std::size_t start = text.find(head);
  ASSERT_NE(std::string::npos, start);
  // The 4-byte png picture is absent altogether, not just its data.
  EXPECT_EQ(std::string::npos, text.find("image/png"));
  const std::size_t end = text.find("\t\t</picture>\n", start);
  ASSERT_NE(std::string::npos, end);
  std::vector<std::size_t> lengths;
  // Each wrapped line is three tabs plus base64; the loop measures the characters after the tabs
  // up to each line feed.
  for (std::size_t at = start + head.size(); at < end;) {
    const std::size_t eol = text.find('\n', at);
    ASSERT_EQ("\t\t\t", text.substr(at, 3));
    lengths.push_back(eol - at - 3);
    at = eol + 1;
  }
  // 3000 bytes encode to 4000 base64 characters: 31 lines of 128 make 3968, leaving 32 for the
  // last line.
  ASSERT_EQ(32u, lengths.size());
  for (std::size_t i = 0; i < 31; ++i) EXPECT_EQ(128u, lengths[i]);
  EXPECT_EQ(32u, lengths[31]);

  const std::string noImages = dir / "b.xml";
  // With false as the last argument, every picture element is left out.
  ASSERT_EQ(0, exportXml(track, noImages, 2, false).code);
  EXPECT_EQ(std::string::npos, readBytes(noImages).find("<picture"));
}

// The count starts at the v2 section, so the seven v1 values are not included; the requested
// version also appears in the tag element as version.0.
TEST(XmlExport, VersionOneHas33ValuesAndVersionTwo39) {
  ScratchFolder dir;
  ID3Tag track;
  fillEveryField(track);
  setText(track.path, "/m/t.mp3");
  for (const auto& [version, values] : {std::pair{1, 33}, std::pair{2, 39}}) {
    const std::string xml = dir / ("v" + std::to_string(version) + ".xml");
    ASSERT_EQ(0, exportXml(track, xml, version, false).code);
    const std::string text = readBytes(xml);
    EXPECT_NE(std::string::npos,
              text.find("<tag version=\"" + std::to_string(version) + ".0\">\n"));
    const std::string v2 = text.substr(text.find("\t<id3 version=\"2\">"));
    int count = 0;
    for (std::size_t at = 0; (at = v2.find("<value ", at)) != std::string::npos; ++at) ++count;
    EXPECT_EQ(values, count);
  }
}

TEST(XmlExport, TrackWithoutV2TagGivesOnlyTheHeader) {
  ScratchFolder dir;
  ID3Tag track;
  setText(track.path, "/m/only-v1.mp3");
  // Only the v1 tag is marked as loaded and enabled, so there is no v2 data to write.
  track.v1loaded = true;
  track.v1data.enabled = true;
  const std::string xml = dir / "out.xml";
  const ExchangeResult result = exportXml(track, xml, 2, true);
  // With nothing to write, the call still returns 0, keeps the two header lines and reports that
  // no tag information was found.
  EXPECT_EQ(0, result.code);
  EXPECT_EQ(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!-- Created by Tagwright version 1.27.46 -->\n",
      readBytes(xml));
  EXPECT_TRUE(
      hasMessage(result, "No tag information was found to export to the XML file '/m/only-v1.mp3'"))
      << messagesText(result);
}

TEST(XmlExport, FailuresToCreateOrWriteGive11) {
  ScratchFolder dir;
  ID3Tag track;
  fillEveryField(track);
  setText(track.path, "/m/t.mp3");
  const std::string missing = dir / "no/such/folder.xml";
  ExchangeResult result = exportXml(track, missing, 2, true);
  // A file that cannot be created gives code 11, and the message carries the error number in
  // parentheses.
  EXPECT_EQ(11, result.code);
  EXPECT_TRUE(
      hasMessage(result, "Failed to write the tag data to the XML file '" + missing + "' (2)"))
      << messagesText(result);
  // A full device: the lines do not reach the file, which must not count as
  // a success. The picture is large enough for its base64 lines to fail.
  // The device was there before and stays.
  std::string big(20000, 'x');
  ASSERT_TRUE(
      track.addPicture(reinterpret_cast<const std::uint8_t*>(big.data()), 20000, "png", false));
  // /dev/full opens but fails every write for lack of space, so both the picture lines and the tag
  // data report the error and the code is 11.
  result = exportXml(track, "/dev/full", 2, true);
  EXPECT_EQ(11, result.code);
  EXPECT_TRUE(hasMessage(result, "Failed to write the picture data to the XML file (28)"))
      << messagesText(result);
  EXPECT_TRUE(hasMessage(result, "Failed to write the tag data to the XML file '/dev/full' (28)"))
      << messagesText(result);
  EXPECT_TRUE(exists("/dev/full"));
}

// A disk that fills up during the export: the file the export created is
// removed rather than left behind empty or cut short.
TEST(XmlExport, FailedWriteRemovesTheFileItCreated) {
  ScratchFolder dir;
  ID3Tag track;
  fillEveryField(track);
  setText(track.path, "/m/t.mp3");
  const std::string xml = dir / "out.xml";
  FaultFileSystem faults;
  // The first write fails with ENOSPC and, being sticky, so does every later one.
  faults.arm({.kind = FsCall::kWrite, .nth = 1, .error = ENOSPC, .sticky = true});
  ExchangeResult result;
  {
    // Only the export call runs while scope is alive; the checks below run after the braces close.
    ThreadFileSystem scope(faults);
    result = exportXml(track, xml, 2, false);
  }
  EXPECT_TRUE(faults.fired());
  EXPECT_EQ(11, result.code);
  EXPECT_TRUE(hasMessage(result, "Failed to write the tag data to the XML file '" + xml + "' (" +
                                     std::to_string(ENOSPC) + ")"))
      << messagesText(result);
  EXPECT_FALSE(exists(xml));
  // An empty folder shows that nothing else was left behind either.
  EXPECT_EQ(std::vector<std::string>{}, listFolder(dir.path()));
}

}  // namespace
}  // namespace tagwr
