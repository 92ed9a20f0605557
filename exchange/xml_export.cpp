/*
 * Writes one track's tags as an XML file through ExportFile. exportXml opens the file and writes
 * the header; when an ID3v2 tag was loaded, it then writes the file element, the v1 block from
 * v1Block, the v2 values from v2Values and, if asked, base64 picture elements from writePicture,
 * and finally finishes the file. Each value line escapes its text with xmlElementText, and
 * attribute values go through xmlAttributeText. Messages are collected in the ExchangeResult, and
 * a failure at opening or finishing sets kXmlExportWriteFailed.
 */
#include "exchange/xml_export.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>

#include "exchange/base64.h"
#include "exchange/export_file.h"
#include "exchange/value_text.h"
#include "exchange/xml_text.h"
#include "support/path.h"

namespace tagwr {
namespace {

// The base64 text is split into lines of this many characters, each indented by three tabs; for
// example, a 300-character encoding gives lines of 128, 128 and 44.
constexpr std::size_t kBase64LineLength = 128;

// kMultiLine is written with type "string" like kString, but its line breaks become "<br/>"
// markers.
enum class Kind { kString, kMultiLine, kBool, kLong };

// The name is put into the attribute without escaping; every caller passes a fixed literal.
std::string valueLine(const char* name, Kind kind, std::string_view text) {
  std::string line = "\t\t<value name=\"";
  line += name;
  line += "\" type=\"";
  line += kind == Kind::kBool ? "bool" : kind == Kind::kLong ? "long" : "string";
  line += "\">";
  line += xmlElementText(text, kind == Kind::kMultiLine);
  line += "</value>\n";
  return line;
}

// The unset marker is shown as 0, so a track number equal to `unset` is written "0" and any other
// number as it is.
std::string numberValue(unsigned n, unsigned unset) { return std::to_string(n == unset ? 0 : n); }

std::string boolValue(bool b) { return b ? "true" : "false"; }

// Each fixed-size field is read with its own size, so a field that fills its array without a
// terminating zero stops at the array's end; the genre is written as its raw number.
std::string v1Block(const V1Tag& v1) {
  std::string block = "\t<id3 version=\"1\">\n";
  block += valueLine("Track", Kind::kLong, numberValue(v1.track, kUnsetV1Byte));
  block += valueLine("Title", Kind::kString, latin1Text(v1.title, sizeof v1.title));
  block += valueLine("Artist", Kind::kString, latin1Text(v1.artist, sizeof v1.artist));
  block += valueLine("Album", Kind::kString, latin1Text(v1.album, sizeof v1.album));
  block += valueLine("Year", Kind::kString, latin1Text(v1.year, sizeof v1.year));
  block += valueLine("Genre", Kind::kLong, std::to_string(v1.genre));
  block += valueLine("Comment", Kind::kMultiLine, latin1Text(v1.comment, sizeof v1.comment));
  block += "\t</id3>\n";
  return block;
}

// UnicodeText fields are converted with toUtf8, and OwnedText fields are treated as 8-bit text;
// `version` 2 or more appends six further values after the common ones.
std::string v2Values(const TagData& t, int version) {
  std::string s;
  auto text = [&s](const char* name, const UnicodeText& value, Kind kind = Kind::kString) {
    s += valueLine(name, kind, toUtf8(value));
  };
  auto plain = [&s](const char* name, const OwnedText& value) {
    s += valueLine(name, Kind::kString, latin1Text(value.get()));
  };
  s += valueLine("Track", Kind::kLong, numberValue(t.track, kUnsetNumber));
  s += valueLine("Tracks", Kind::kLong, numberValue(t.tracks, kUnsetNumber));
  text("Title", t.title);
  text("Artist", t.artist);
  text("Album", t.album);
  s += valueLine("Year", Kind::kString, latin1Text(t.year, sizeof t.year));
  text("Genre", t.genre);
  text("Comment", t.comment, Kind::kMultiLine);
  text("Composer", t.composer);
  text("Copyright", t.copyright);
  text("Original artist", t.origArtist);
  plain("Encoded by", t.encodedBy);
  plain("URL", t.url);
  s += valueLine("Compilation", Kind::kBool, boolValue(t.compilation));
  text("Lyrics", t.lyrics, Kind::kMultiLine);
  text("Conductor", t.conductor);
  text("Lyricist", t.lyricist);
  text("Orchestra", t.orchestra);
  text("Publisher", t.publisher);
  text("Content", t.content);
  text("Subtitle", t.subtitle, Kind::kMultiLine);
  s += valueLine("Set/Disc", Kind::kLong, numberValue(t.set, kUnsetNumber));
  s += valueLine("Sets/Discs", Kind::kLong, numberValue(t.sets, kUnsetNumber));
  plain("ISRC", t.isrc);
  s += valueLine("Record time", Kind::kString, timestampValueText(t.recordtime.get()));
  s += valueLine("Release time", Kind::kString, timestampValueText(t.releasetime.get()));
  plain("Initial key", t.initialkey);
  plain("BPM", t.bpm);
  plain("Artist URL", t.artisturl);
  s += valueLine("Podcast", Kind::kBool, boolValue(t.podcast));
  text("Podcast ID", t.podcastid);
  plain("Podcast feed", t.podcastfeed);
  text("Podcast description", t.podcastdesc, Kind::kMultiLine);
  if (version >= 2) {
    s += valueLine("Advisory", Kind::kString, advisoryText(t.advisory));
    plain("Produced notice", t.producednotice);
    plain("Mood", t.mood);
    plain("ISWC", t.iswc);
    s += valueLine("UFID", Kind::kString, ufidOwnerText(t.uniqueid));
    s += valueLine("UFID data", Kind::kString, ufidDataText(t.uniqueid));
  }
  return s;
}

// Writes one picture element. The encoder gets a buffer of twice the
// picture's size, which is too small only for pictures of 1, 2 or 4 bytes;
// such a picture is left out.
void writePicture(ExportFile& out, const PictureEntry& picture, ExchangeResult& result) {
  const auto size = static_cast<std::size_t>(picture.size);
  const std::size_t room = size * 2;
  std::unique_ptr<char[]> encoded(new (std::nothrow) char[room]);
  // An allocation that fails gives length 0 and takes the same path as a failed encoding: a status
  // message, and nothing of the picture is written.
  const std::size_t length =
      encoded != nullptr ? base64Encode(encoded.get(), room, picture.data.get(), size) : 0;
  if (length == 0) {
    result.add(kLogStatus, "Failed to create the XML image base 64");
    return;
  }
  // The opening tag is written only after encoding succeeded, so a left-out picture leaves no
  // unclosed element behind.
  std::string head = "\t\t<picture content-encoding=\"base64\" content-type=\"image/";
  head += xmlAttributeText(latin1Text(picture.format, sizeof picture.format));
  head += "\" size=\"" + std::to_string(size) + "\">\n";
  out.write(head);
  std::string line;
  // Writing goes on after a failed line; each failing line adds its own error, and the closing tag
  // is still written.
  for (std::size_t at = 0; at < length; at += kBase64LineLength) {
    line.assign("\t\t\t");
    line.append(encoded.get() + at, std::min(kBase64LineLength, length - at));
    line += '\n';
    if (!out.write(line)) {
      result.add(kLogError, "Failed to write the picture data to the XML file (" +
                                std::to_string(out.lastError()) + ")");
    }
  }
  out.write("\t\t</picture>\n");
}

std::string writeFailedText(const std::string& xmlPath, int error) {
  return "Failed to write the tag data to the XML file '" + xmlPath + "' (" +
         std::to_string(error) + ")";
}

}  // namespace

ExchangeResult exportXml(const ID3Tag& track, const std::string& xmlPath, int version,
                         bool includeImages) {
  ExchangeResult result;
  ExportFile out;
  if (!out.open(xmlPath, ExportFile::Mode::kReplace, ExportFile::Buffering::kBlocks)) {
    result.code = kXmlExportWriteFailed;
    result.add(kLogError, writeFailedText(xmlPath, out.error()));
    return result;
  }
  // The v1 block is built before the v2 check but is only written in the branch where a v2 tag was
  // loaded.
  const std::string v1 = v1Block(track.v1data);
  out.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  out.write("<!-- Created by Tagwright version 1.27.46 -->\n");
  // A null path is treated as "", which gives an empty name and folder in the file element.
  const char* trackPath = track.path != nullptr ? track.path.get() : "";
  // Without a v2 tag only the two header lines are written; the error is added, but the code is
  // left unchanged.
  if (!track.v2loaded) {
    result.add(kLogError, std::string("No tag information was found to export to the XML file '") +
                              trackPath + "'");
  } else {
    out.write("<tag version=\"" + std::to_string(version) + ".0\">\n");
    out.write("\t<file name=\"" + xmlAttributeText(pathFileName(trackPath)) + "\" path=\"" +
              xmlAttributeText(pathDirectory(trackPath)) + "\" />\n");
    out.write(v1);
    out.write("\t<id3 version=\"2\">\n");
    out.write(v2Values(track.tagdata, version));
    if (includeImages) {
      for (int i = 0; i < track.pictureCount(); ++i) {
        const PictureEntry* picture = track.picture(i);
        // Pictures without data or with a size of zero or less are skipped, so writePicture always
        // gets data and a positive size.
        if (picture == nullptr || picture->data == nullptr || picture->size <= 0) continue;
        writePicture(out, *picture, result);
      }
    }
    out.write("\t</id3>\n");
    out.write("</tag>\n");
  }
  // finish reports any write error still pending from block buffering; on failure, the result
  // returns without the success status.
  if (!out.finish()) {
    result.code = kXmlExportWriteFailed;
    result.add(kLogError, writeFailedText(xmlPath, out.error()));
    return result;
  }
  if (track.v2loaded) result.add(kLogStatus, "Successfully exported the tag data");
  return result;
}

}  // namespace tagwr
