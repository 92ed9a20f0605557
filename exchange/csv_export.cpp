/*
 * Appends one CSV row of a track's ID3v2 values to a file, first writing a UTF-8 byte-order mark
 * and a header line when the file is empty; version 2 and above add five columns to both header
 * and row. row builds the line field by field through csvField, which encloses a value in quotes
 * when it starts with a space or tab or holds a quote, apostrophe, line break, comma, slash or
 * backslash. exportCsv opens the file for appending, writes the collected text in one piece and
 * reports the outcome through the ExchangeResult.
 */
#include "exchange/csv_export.h"

#include "exchange/export_file.h"
#include "exchange/value_text.h"

namespace tagwr {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kHeader =
    "Track,Tracks,Title,Artist,Album,Year,Genre,Comment,Composer,Copyright,Original artist,"
    "Encoded by,URL,Compilation,Picture,Lyrics,Conductor,Lyricist,Orchestra,Publisher,Content,"
    "Subtitle,Set/Disc,Sets/Discs,ISRC,Record time,Release time,Initial key,BPM,Artist URL,"
    "Podcast,Podcast ID,Podcast feed,Podcast description";
constexpr std::string_view kHeaderVersion2 = ",Advisory,Produced notice,Mood,ISWC,UFID";

// Track, tracks, set and sets: empty when unset or 0.
std::string numberField(unsigned n) {
  // Both 0 and kUnsetNumber give an empty cell, so an absent number never prints as a value.
  return n == 0 || n == kUnsetNumber ? std::string() : std::to_string(n);
}

std::string yesNo(bool b) { return b ? "Yes" : "No"; }

std::string row(const ID3Tag& track, int version) {
  const TagData& t = track.tagdata;
  std::string s;
  // Commas between the fields, none after the last: as many fields as the
  // header has columns.
  bool first = true;
  auto separate = [&s, &first] {
    if (!first) s += ',';
    first = false;
  };
  auto field = [&](std::string_view text) {
    separate();
    s += csvField(text);
  };
  auto plain = [&field](const OwnedText& text) { field(latin1Text(text.get())); };
  field(numberField(t.track));
  field(numberField(t.tracks));
  field(toUtf8(t.title));
  field(toUtf8(t.artist));
  field(toUtf8(t.album));
  field(latin1Text(t.year, sizeof t.year));
  field(toUtf8(t.genre));
  field(toUtf8(t.comment));
  field(toUtf8(t.composer));
  field(toUtf8(t.copyright));
  field(toUtf8(t.origArtist));
  plain(t.encodedBy);
  plain(t.url);
  field(yesNo(t.compilation));
  // The picture count is a plain number, so it skips csvField and takes only the separator.
  separate();
  s += std::to_string(track.pictureCount());
  field(yesNo(!t.lyrics.empty()));
  field(toUtf8(t.conductor));
  field(toUtf8(t.lyricist));
  field(toUtf8(t.orchestra));
  field(toUtf8(t.publisher));
  field(toUtf8(t.content));
  field(toUtf8(t.subtitle));
  field(numberField(t.set));
  field(numberField(t.sets));
  plain(t.isrc);
  field(timestampValueText(t.recordtime.get()));
  field(timestampValueText(t.releasetime.get()));
  plain(t.initialkey);
  plain(t.bpm);
  plain(t.artisturl);
  field(yesNo(t.podcast));
  field(toUtf8(t.podcastid));
  plain(t.podcastfeed);
  field(toUtf8(t.podcastdesc));
  if (version >= 2) {
    field(advisoryText(t.advisory));
    plain(t.producednotice);
    plain(t.mood);
    plain(t.iswc);
    // Owner and data are free text (the owner is usually a URL): the field
    // rule keeps a comma or line break in them from breaking the row.
    field(ufidOwnerText(t.uniqueid) + " " + ufidDataText(t.uniqueid));
  }
  s += "\r\n";
  return s;
}

std::string writeFailedText(const std::string& csvPath, int error) {
  return "Failed to write the tag data to the CSV file '" + csvPath + "' (" +
         std::to_string(error) + ")";
}

}  // namespace

std::string csvField(std::string_view text) {
  if (text.empty()) return {};
  // A field that starts with a space or tab is enclosed even when it holds no other special
  // character.
  bool enclose = text.front() == '\t' || text.front() == ' ';
  std::string out;
  out.reserve(text.size() + 2);
  for (const char c : text) {
    switch (c) {
      case '"':
        // Each quote is doubled and the field enclosed: a"b becomes "a""b".
        out += '"';
        enclose = true;
        break;
      case '\'':
      case '\n':
      case '\r':
      case ',':
      case '/':
      case '\\':
        enclose = true;
        break;
      default:
        break;
    }
    out += c;
  }
  return enclose ? "\"" + out + "\"" : out;
}

ExchangeResult exportCsv(const ID3Tag& track, const std::string& csvPath, int version) {
  ExchangeResult result;
  ExportFile file;
  if (!file.open(csvPath, ExportFile::Mode::kAppend)) {
    result.code = kCsvExportWriteFailed;
    result.add(kLogError, writeFailedText(csvPath, file.error()));
    return result;
  }
  std::string text;
  // The mark and header go only into a file that was empty when opened, so later appends add rows
  // under the one header.
  if (file.startSize() == 0) {
    text += kByteOrderMark;
    text += kHeader;
    if (version >= 2) text += kHeaderVersion2;
    text += "\r\n";
  }
  const char* trackPath = track.path != nullptr ? track.path.get() : "";
  // Without a V2 tag the error is logged, but the pending text, the header in a new file, is still
  // written.
  if (!track.v2loaded) {
    result.add(kLogError, std::string("No tag information was found to export to the CSV file '") +
                              trackPath + "'");
  } else {
    text += row(track, version);
  }
  file.write(text);
  // Failures of the write surface only at finish, which leads to kCsvExportWriteFailed with the
  // file's error number.
  if (!file.finish()) {
    result.code = kCsvExportWriteFailed;
    result.add(kLogError, writeFailedText(csvPath, file.error()));
    return result;
  }
  if (track.v2loaded) result.add(kLogStatus, "Successfully exported the tag data");
  return result;
}

}  // namespace tagwr
