#include "exchange/csv_export.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "exchange/value_text.h"
#include "support/file.h"
#include "support/log.h"

namespace tagwr {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kHeader =
    "Track,Tracks,Title,Artist,Album,Year,Genre,Comment,Composer,Copyright,Original artist,"
    "Encoded by,URL,Compilation,Picture,Lyrics,Conductor,Lyricist,Orchestra,Publisher,Content,"
    "Subtitle,Set/Disc,Sets/Discs,ISRC,Record time,Release time,Initial key,BPM,Artist URL,"
    "Podcast,Podcast ID,Podcast feed,Podcast description";
constexpr std::string_view kHeaderVersion2 = ",Advisory,Produced notice,Mood,ISWC,UFID";

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Track, tracks, set and sets: empty when unset or 0.
std::string numberField(unsigned n) {
  return n == 0 || n == kUnsetNumber ? std::string() : std::to_string(n);
}

std::string yesNo(bool b) { return b ? "Yes" : "No"; }

std::string row(const ID3Tag& track, int version) {
  const TagData& t = track.tagdata;
  std::string s;
  auto field = [&s](std::string_view text) {
    s += csvField(text);
    s += ',';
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
  s += std::to_string(track.pictureCount()) + ",";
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

}  // namespace

std::string csvField(std::string_view text) {
  if (text.empty()) return {};
  bool enclose = text.front() == '\t' || text.front() == ' ';
  std::string out;
  out.reserve(text.size() + 2);
  for (const char c : text) {
    switch (c) {
      case '"':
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

int exportCsv(const ID3Tag& track, const std::string& csvPath, int version) {
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(
      openStream(csvPath, "ab+", StreamTarget::kRegularOrDevice));
  if (file == nullptr) {
    logMessage(kLogError, "Failed to write the tag data to the CSV file '%s' (%d)", csvPath.c_str(),
               errno);
    return kCsvExportWriteFailed;
  }
  // The file is examined once it is open, so that the size seen is that of
  // the file the row goes into.
  struct stat status {};
  const bool examined = fstat(fileno(file.get()), &status) == 0;
  const bool newTable = !examined || status.st_size == 0;
  std::string text;
  if (newTable) {
    text += kByteOrderMark;
    text += kHeader;
    if (version >= 2) text += kHeaderVersion2;
    text += "\r\n";
  }
  const char* trackPath = track.path != nullptr ? track.path.get() : "";
  if (!track.v2loaded) {
    logMessage(kLogError, "No tag information was found to export to the CSV file '%s'", trackPath);
  } else {
    text += row(track, version);
  }
  errno = 0;
  int error = 0;
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) {
    error = errno != 0 ? errno : EIO;
  }
  errno = 0;
  if (std::fflush(file.get()) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  // A row that did not reach the file whole is taken out again, so that the
  // table never ends in half a row.
  if (error != 0 && examined && ftruncate(fileno(file.get()), status.st_size) != 0) {
    // The write error is what gets reported.
  }
  errno = 0;
  if (std::fclose(file.release()) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  if (error != 0) {
    logMessage(kLogError, "Failed to write the tag data to the CSV file '%s' (%d)", csvPath.c_str(),
               error);
    return kCsvExportWriteFailed;
  }
  if (track.v2loaded) logMessage(kLogStatus, "Successfully exported the tag data");
  return kCsvExportDone;
}

}  // namespace tagwr
