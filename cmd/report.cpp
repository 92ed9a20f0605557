/*
 * Prints a track report as labelled lines through ReportPrinter: printTrackReport writes the title
 * line, then the tag, file information and image sections that ReportOptions selects, each guarded
 * on its own, and a closing line feed. Tag values go out through fwrite, while the few numeric
 * lines use fprintf on the same FILE, so both appear in the order written. Unset numbers print as
 * empty values rather than as zero.
 */
#include "cmd/report.h"

#include <exception>
#include <string_view>

#include "exchange/picture_size.h"
#include "exchange/value_text.h"
#include "mpeg/track_names.h"
#include "support/genres.h"
#include "support/log.h"
#include "support/path.h"

namespace tagwr {
namespace {

// The line printers of the report. Values are written with fputs, never as
// a format, so that a title holding "%s" prints "%s".
class ReportPrinter {
 public:
  explicit ReportPrinter(std::FILE* out) : out_(out) {}

  // fwrite with an explicit size writes the view as raw bytes, so a "%" in it is never read as a
  // format and the view needs no terminator.
  void text(std::string_view s) { std::fwrite(s.data(), 1, s.size(), out_); }

  // " label: value" and a line feed; without a label the value alone.
  void line(const char* label, std::string_view value) {
    // With a null label only the value is written, which lets a value finish a line whose start
    // was written with text, as the Encoder line does.
    if (label != nullptr) {
      text(" ");
      text(label);
      text(": ");
    }
    text(value);
    text("\n");
  }
  void unicodeLine(const char* label, const UnicodeText& value) { line(label, toUtf8(value)); }
  // maxBytes bounds how far latin1Text reads into a fixed char array; the default leaves the
  // length to the text itself.
  void latin1Line(const char* label, const char* value, std::size_t maxBytes = SIZE_MAX) {
    line(label, latin1Text(value, maxBytes));
  }
  void yesNo(const char* label, bool flag) { line(label, flag ? "Yes" : "No"); }

 private:
  std::FILE* out_;
};

// "" for numbers of 0 or below and for the unset marker, else the number.
std::string numberText(int n, int unset) {
  // Example: a track of 0 or -3 gives an empty value, as does the marker passed in; 7 gives "7".
  // The ID3v1 byte and the ID3v2 numbers each pass their own marker.
  return n <= 0 || n == unset ? std::string() : std::to_string(n);
}

void printV1(const ID3Tag& track, ReportPrinter& p) {
  const V1Tag& v1 = track.v1data;
  p.line(nullptr, "\nID3 Version 1 tag data:");
  p.line("Track", numberText(v1.track, kUnsetV1Byte));
  p.latin1Line("Title", v1.title, sizeof v1.title);
  p.latin1Line("Artist", v1.artist, sizeof v1.artist);
  p.latin1Line("Album", v1.album, sizeof v1.album);
  p.latin1Line("Year", v1.year, sizeof v1.year);
  p.line("Genre", genreName(v1.genre));
  p.latin1Line("Comment", v1.comment, sizeof v1.comment);
}

void printV2(const ID3Tag& track, ReportPrinter& p) {
  const TagData& t = track.tagdata;
  p.line(nullptr, "\nID3 Version 2 tag data:");
  // Number and count share one line: track 3 with an unset count prints " Track: 3 of ".
  p.text(" Track: " + numberText(t.track, kUnsetNumber));
  p.text(" of " + numberText(t.tracks, kUnsetNumber) + "\n");
  p.unicodeLine("Title", t.title);
  p.unicodeLine("Artist", t.artist);
  p.unicodeLine("Album", t.album);
  p.latin1Line("Year", t.year, sizeof t.year);
  p.unicodeLine("Genre", t.genre);
  p.unicodeLine("Comment", t.comment);
  p.unicodeLine("Composer", t.composer);
  p.unicodeLine("Copyright", t.copyright);
  p.unicodeLine("Original artist", t.origArtist);
  p.latin1Line("Encoded by", t.encodedBy.get());
  p.latin1Line("URL", t.url.get());
  p.yesNo("Compilation", t.compilation);
  p.text(" Picture count: " + std::to_string(track.pictureCount()) + "\n");
  // Lyrics show only as present or not, and count as present only when both a length and data
  // exist.
  p.yesNo("Lyrics", t.lyrics.length > 0 && t.lyrics.data != nullptr);
  p.unicodeLine("Conductor", t.conductor);
  p.unicodeLine("Lyricist", t.lyricist);
  p.unicodeLine("Orchestra/Album artist", t.orchestra);
  p.unicodeLine("Publisher", t.publisher);
  p.unicodeLine("Content", t.content);
  p.unicodeLine("Subtitle", t.subtitle);
  p.text(" Set/Disc: " + numberText(t.set, kUnsetNumber));
  p.text(" of " + numberText(t.sets, kUnsetNumber) + "\n");
  p.latin1Line("ISRC", t.isrc.get());
  p.line("Record time", timestampValueText(t.recordtime.get()));
  p.line("Release time", timestampValueText(t.releasetime.get()));
  p.latin1Line("Initial key", t.initialkey.get());
  p.latin1Line("BPM", t.bpm.get());
  p.latin1Line("Artist URL", t.artisturl.get());
  p.yesNo("Podcast", t.podcast);
  p.unicodeLine("Podcast ID", t.podcastid);
  p.latin1Line("Podcast feed", t.podcastfeed.get());
  p.unicodeLine("Podcast description", t.podcastdesc);
  p.line("Advisory", advisoryText(t.advisory));
  p.latin1Line("Mood", t.mood.get());
  p.latin1Line("Produced notice", t.producednotice.get());
  p.latin1Line("ISWC", t.iswc.get());
  p.text(" UFID: " + ufidOwnerText(t.uniqueid) + " " + ufidDataText(t.uniqueid) + "\n");
  // The rating is printed twice: once as its number, once as the name from ratingName, which is
  // empty outside 0..5.
  const int stars = track.rating();
  p.text(" Rating: " + std::to_string(stars) + "\n");
  p.line("Rating", ratingName(stars));
}

void printTags(const ID3Tag& track, ReportPrinter& p) {
  // A missing ID3v1 tag is mentioned only for MP3 tracks; a missing ID3v2 tag is mentioned for
  // every track.
  if (track.v1loaded) {
    printV1(track, p);
  } else if (track.ismp3) {
    p.line(nullptr, "\nNo ID3 Version 1 tag found");
  }
  if (track.v2loaded) {
    printV2(track, p);
  } else {
    p.line(nullptr, "\nNo ID3 Version 2 tag found");
  }
}

void printInfo(const ID3Tag& track, ReportPrinter& p, std::FILE* out) {
  // A null path prints as an empty location.
  const char* path = track.path != nullptr ? track.path.get() : "";
  p.line(nullptr, "\nFile information:");
  p.line("Location", pathDirectory(path));
  p.line("Size", track.filesizetext);
  p.line("Length", track.lengthtext);
  // The names are passed as %s arguments, never as formats, so the rule of the printer holds for
  // these lines too.
  std::fprintf(out, " Type: %s %s\n", mpegVersionName(track.mpegversion), layerName(track.layer));
  p.line("Bitrate", latin1Text(track.bitratetext, sizeof track.bitratetext));
  std::fprintf(out, " Frequency: %.3f kHz\n", static_cast<double>(track.frequencyKHz()));
  p.line("Channels", channelModeName(track.channelmode));
  if (track.ismp3) {
    p.yesNo("Copyright", track.copyrighted);
    p.yesNo("Original", track.isoriginal);
  }
  if (track.isaiff) std::fprintf(out, " Sample size: %d bit\n", track.samplesize);
  std::fprintf(out, " Frames: %lu\n", static_cast<unsigned long>(track.frames));
  std::fprintf(out, " Header size: %lu bytes\n", static_cast<unsigned long>(track.firstframe));
  if (track.ismp3) {
    p.text(" Encoder: ");
    // The encoder line prefers the ID3v2 encoder settings and falls back to the encoder info read
    // from the file; its label is written first so either value ends the line.
    if (track.tagdata.encsettings.data != nullptr) {
      p.unicodeLine(nullptr, track.tagdata.encsettings);
    } else {
      p.latin1Line(nullptr, track.encoderinfo, sizeof track.encoderinfo);
    }
  }
  p.latin1Line("Tag version", track.versiontext, sizeof track.versiontext);
}

void printImages(const ID3Tag& track, ReportPrinter& p, std::FILE* out) {
  // Without a loaded ID3v2 tag no picture is listed, whatever pictureCount returns.
  if (!track.v2loaded || track.pictureCount() < 1) {
    p.line(nullptr, "\nNo images found");
    return;
  }
  p.line(nullptr, "\nImage details:");
  for (int i = 0; i < track.pictureCount(); ++i) {
    const PictureEntry* picture = track.picture(i);
    // A null entry is skipped without a line, so fewer pictures than pictureCount may be listed.
    if (picture == nullptr) continue;
    PictureDimensions size;
    // A size of zero or below is passed as 0 bytes.
    pictureDimensions(picture->data.get(),
                      picture->size > 0 ? static_cast<std::size_t>(picture->size) : 0, &size);
    p.latin1Line("Image type", picture->format, sizeof picture->format);
    std::fprintf(out, " Image size: %d x %d\n", size.width, size.height);
  }
}

}  // namespace

const char* ratingName(int stars) {
  // Index 0 is "Unrated", so the star count indexes the table directly: 3 gives "Three stars".
  static constexpr const char* kNames[] = {"Unrated",     "One star",   "Two stars",
                                           "Three stars", "Four stars", "Five stars"};
  return stars >= 0 && stars <= 5 ? kNames[stars] : "";
}

void printTrackReport(const ID3Tag& track, const ReportOptions& options, std::FILE* out) {
  ReportPrinter p(out);
  const char* path = track.path != nullptr ? track.path.get() : "";
  // The title line names only the file part of the path; the directory shows under Location in the
  // information section.
  p.text("Track information for '" + pathFileName(path) + "'\n");
  // A section that fails (no memory for a converted text) is logged and the
  // report goes on with the next one.
  if (options.showTags) {
    // Each section has its own try block, so a throw in printTags still lets the information and
    // image sections run; lines written before the throw stay in the output.
    try {
      printTags(track, p);
    } catch (const std::exception&) {
      logMessage(kLogError, "Failed to output the ID3 details for the file '%s'", path);
    }
  }
  if (options.showInfo) {
    try {
      printInfo(track, p, out);
    } catch (const std::exception&) {
      logMessage(kLogError, "Failed to output the track details for the file '%s'", path);
    }
  }
  if (options.showImages) {
    try {
      printImages(track, p, out);
    } catch (const std::exception&) {
      logMessage(kLogError, "Failed to output the image details for the file '%s'", path);
    }
  }
  // The closing line feed is written even when every section is off or failed.
  p.text("\n");
}

}  // namespace tagwr
