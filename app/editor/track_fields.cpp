/*
 * Converts between a track's ID3v1 and ID3v2 records and the flat TrackFields texts the editor
 * shows, and names fields for logs and quick lists. readFields turns each stored value into a
 * QString, with unset numbers and bytes shown as empty text. writeV1Fields and writeV2Fields go
 * the other way: they reduce texts to Latin-1 bytes, cut them to fixed arrays and parse numbers
 * back, with empty text meaning unset. The helpers in the anonymous namespace carry these
 * conversions, so each field is one line in each direction.
 */
#include "app/editor/track_fields.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/controls/latin_text.h"
#include "app/editor/field_checks.h"
#include "support/genres.h"
#include "support/strings.h"
#include "tag/id3_tag.h"

namespace tagwr::app {
namespace {

// A null stored pointer reads as empty text, so optional strings need no check at each call.
QString latin(const char* text) { return text == nullptr ? QString() : QString::fromLatin1(text); }

QString number(std::uint16_t value) {
  // kUnsetNumber marks an absent number and shows as empty, never as its own value.
  return value == kUnsetNumber ? QString() : QString::number(value);
}

QString shownTime(const char* stored) {
  QString text = latin(stored);
  // Only a 'T' at index 10, right after a YYYY-MM-DD date, is shown as a space. "YYYY-MM-DDTHH:MM"
  // becomes "YYYY-MM-DD HH:MM", while shorter or date-only values pass through unchanged.
  if (text.size() > 10 && text.at(10) == QLatin1Char('T')) text[10] = QLatin1Char(' ');
  return text;
}

std::string latinBytes(const QString& text) {
  const QByteArray bytes = LatinText::createISOLatin1String(text).bytes;
  // The std::string is built from the C string, so the text ends at the first NUL byte in the
  // Latin-1 conversion.
  return std::string(bytes.constData());
}

// Copies at most size - 1 bytes and always terminates, so size must be at least 1. A 10-byte text
// written into a 5-byte array keeps 4 bytes plus the terminator.
void copyInto(char* target, std::size_t size, const QString& text) {
  const std::string bytes = latinBytes(text);
  const std::size_t length = std::min(bytes.size(), size - 1);
  std::memcpy(target, bytes.data(), length);
  target[length] = '\0';
}

void setOwned(OwnedText& target, const QString& text) {
  // Empty text clears the owned value instead of storing an empty string, so a cleared field reads
  // back as null and shows empty through latin().
  if (text.isEmpty()) {
    target.reset();
    return;
  }
  setText(target, std::string_view(latinBytes(text)));
}

std::uint16_t parseNumber(const QString& text) {
  bool ok = false;
  const qlonglong value = text.trimmed().toLongLong(&ok);
  // Text that is not a whole number after trimming, is negative, or reaches kUnsetNumber becomes
  // unset. " 12 " gives 12; "12a" and "-1" give kUnsetNumber.
  if (!ok || value < 0 || value >= kUnsetNumber) return kUnsetNumber;
  return static_cast<std::uint16_t>(value);
}

// The field behind each quick list (the keys of the preferences).
struct QuickListField {
  Field field;
  const char* key;
};
// Only fields listed here have a quick list. The search is linear and stops at the first match, so
// the order of entries does not matter.
constexpr QuickListField kQuickListFields[] = {
    {Field::kV1Album, "V1 album"},
    {Field::kV1Artist, "V1 artist"},
    {Field::kV1Year, "V1 year"},
    {Field::kV1Comment, "V1 comment"},
    {Field::kAlbum, "V2 album"},
    {Field::kArtist, "V2 artist"},
    {Field::kComment, "V2 comment"},
    {Field::kComposer, "V2 composer"},
    {Field::kCopyright, "V2 copyright"},
    {Field::kEncodedBy, "V2 encoded by"},
    {Field::kOrigArtist, "V2 original artist"},
    {Field::kUrl, "V2 URL"},
    {Field::kYear, "V2 year"},
    {Field::kConductor, "V2 conductor"},
    {Field::kLyricist, "V2 lyricist"},
    {Field::kOrchestra, "V2 orchestra (album artist in iTunes)"},
    {Field::kPublisher, "V2 publisher"},
    {Field::kContent, "V2 content"},
    {Field::kSubtitle, "V2 subtitle"},
    {Field::kGenre, "V2 genre"},
    {Field::kIsrc, "V2 ISRC"},
    {Field::kReleaseTime, "V2 release time"},
    {Field::kRecordTime, "V2 record time"},
    {Field::kInitialKey, "V2 initial key"},
    {Field::kBpm, "V2 BPM"},
};

}  // namespace

// Returns null for every field missing from the table, such as the V1 title, the track numbers and
// the lyrics.
const char* quickListKey(Field field) {
  for (const QuickListField& entry : kQuickListFields) {
    if (entry.field == field) return entry.key;
  }
  return nullptr;
}

const char* fieldName(Field field) {
  // Names are indexed by the Field value, so this list must follow the enum's order with one entry
  // per field. A new field needs its name at the same position.
  static constexpr const char* kNames[kFieldCount] = {"V1 title",
                                                      "V1 artist",
                                                      "V1 album",
                                                      "V1 year",
                                                      "V1 comment",
                                                      "V1 track",
                                                      "V1 genre",
                                                      "Track",
                                                      "Tracks",
                                                      "Title",
                                                      "Artist",
                                                      "Album",
                                                      "Year",
                                                      "Genre",
                                                      "Comment",
                                                      "Composer",
                                                      "Original artist",
                                                      "Copyright",
                                                      "URL",
                                                      "Encoded by",
                                                      "Set",
                                                      "Sets",
                                                      "Conductor",
                                                      "Lyricist",
                                                      "Publisher",
                                                      "Orchestra",
                                                      "Content",
                                                      "Subtitle",
                                                      "ISRC",
                                                      "Release time",
                                                      "Record time",
                                                      "Initial key",
                                                      "BPM",
                                                      "Artist URL",
                                                      "Podcast ID",
                                                      "Podcast feed",
                                                      "Podcast description",
                                                      "Lyrics"};
  const auto index = static_cast<std::size_t>(field);
  // A value outside the enum's range yields an empty name instead of reading past the array.
  return index < kFieldCount ? kNames[index] : "";
}

TrackFields readFields(const ID3Tag& track) {
  TrackFields f;
  const V1Tag& v1 = track.v1data;
  f.v1Enabled = v1.enabled;
  f[Field::kV1Title] = latin(v1.title);
  f[Field::kV1Artist] = latin(v1.artist);
  f[Field::kV1Album] = latin(v1.album);
  f[Field::kV1Year] = latin(v1.year);
  f[Field::kV1Comment] = latin(v1.comment);
  // kUnsetV1Byte marks an absent track or genre in the V1 record. Both show as empty, and a set
  // genre byte shows as the genre's name from genreName.
  f[Field::kV1Track] = v1.track == kUnsetV1Byte ? QString() : QString::number(v1.track);
  f[Field::kV1Genre] = v1.genre == kUnsetV1Byte ? QString() : latin(genreName(v1.genre));

  const TagData& d = track.tagdata;
  // Unicode-capable V2 texts are decoded by LatinText::fromTagText. The year and the URL, ISRC,
  // key and BPM fields are plain Latin-1 C strings, the owned ones read through get().
  const auto text = [](const UnicodeText& value) { return LatinText::fromTagText(value); };
  f.v2Enabled = d.enabled;
  f[Field::kTrack] = number(d.track);
  f[Field::kTracks] = number(d.tracks);
  f[Field::kTitle] = text(d.title);
  f[Field::kArtist] = text(d.artist);
  f[Field::kAlbum] = text(d.album);
  f[Field::kYear] = latin(d.year);
  f[Field::kGenre] = text(d.genre);
  f[Field::kComment] = text(d.comment);
  f[Field::kComposer] = text(d.composer);
  f[Field::kOrigArtist] = text(d.origArtist);
  f[Field::kCopyright] = text(d.copyright);
  f[Field::kUrl] = latin(d.url.get());
  f[Field::kEncodedBy] = latin(d.encodedBy.get());
  f[Field::kSet] = number(d.set);
  f[Field::kSets] = number(d.sets);
  f[Field::kConductor] = text(d.conductor);
  f[Field::kLyricist] = text(d.lyricist);
  f[Field::kPublisher] = text(d.publisher);
  f[Field::kOrchestra] = text(d.orchestra);
  f[Field::kContent] = text(d.content);
  f[Field::kSubtitle] = text(d.subtitle);
  f[Field::kIsrc] = latin(d.isrc.get());
  // Only the displayed form changes here; the stored timestamp keeps its 'T'.
  f[Field::kReleaseTime] = shownTime(d.releasetime.get());
  f[Field::kRecordTime] = shownTime(d.recordtime.get());
  f[Field::kInitialKey] = latin(d.initialkey.get());
  f[Field::kBpm] = latin(d.bpm.get());
  f[Field::kArtistUrl] = latin(d.artisturl.get());
  f[Field::kPodcastId] = text(d.podcastid);
  f[Field::kPodcastFeed] = latin(d.podcastfeed.get());
  f[Field::kPodcastDesc] = text(d.podcastdesc);
  f[Field::kLyrics] = text(d.lyrics);
  f.compilation = d.compilation;
  f.podcast = d.podcast;
  // The rating comes from the track's accessor rather than tagdata, and writeV2Fields returns it
  // through setRating.
  f.rating = track.rating();
  f.advisory = d.advisory;
  return f;
}

// Touches only the V1 record; copyInto cuts each text to the width of its fixed array.
void writeV1Fields(const TrackFields& f, ID3Tag& track) {
  V1Tag& v1 = track.v1data;
  v1.enabled = f.v1Enabled;
  copyInto(v1.title, sizeof v1.title, f[Field::kV1Title]);
  copyInto(v1.artist, sizeof v1.artist, f[Field::kV1Artist]);
  copyInto(v1.album, sizeof v1.album, f[Field::kV1Album]);
  copyInto(v1.year, sizeof v1.year, f[Field::kV1Year]);
  copyInto(v1.comment, sizeof v1.comment, f[Field::kV1Comment]);
  const QString trackText = storedValue(CheckedField::kV1Track, f[Field::kV1Track]);
  // The track text goes through storedValue for the V1 track check. An empty result means unset;
  // otherwise its integer value is cast to a byte.
  v1.track = trackText.isEmpty() ? kUnsetV1Byte : static_cast<std::uint8_t>(trackText.toInt());
  const std::string genre = latinBytes(f[Field::kV1Genre]);
  // An empty genre skips the lookup. A name genreIndex does not find gives a negative index and so
  // the unset byte.
  const int index = genre.empty() ? -1 : genreIndex(genre.c_str(), false);
  v1.genre = index < 0 ? kUnsetV1Byte : static_cast<std::uint8_t>(index);
}

// Assigns every V2 value that TrackFields holds. Empty numbers and empty owned texts clear their
// stored values instead of storing zero or "".
void writeV2Fields(const TrackFields& f, bool allowUnicode, ID3Tag& track) {
  TagData& d = track.tagdata;
  // allowUnicode is passed to each toTagText call, which decides whether a text outside Latin-1
  // stays Unicode.
  const auto text = [allowUnicode](const QString& value, UnicodeText& target) {
    LatinText::toTagText(value, allowUnicode, target);
  };
  d.enabled = f.v2Enabled;
  d.track = parseNumber(f[Field::kTrack]);
  d.tracks = parseNumber(f[Field::kTracks]);
  text(f[Field::kTitle], d.title);
  text(f[Field::kArtist], d.artist);
  text(f[Field::kAlbum], d.album);
  // The V2 year is a fixed array too, so it is cut like the V1 texts.
  copyInto(d.year, sizeof d.year, f[Field::kYear]);
  text(f[Field::kGenre], d.genre);
  text(f[Field::kComment], d.comment);
  text(f[Field::kComposer], d.composer);
  text(f[Field::kOrigArtist], d.origArtist);
  text(f[Field::kCopyright], d.copyright);
  setOwned(d.url, f[Field::kUrl]);
  setOwned(d.encodedBy, f[Field::kEncodedBy]);
  d.set = parseNumber(f[Field::kSet]);
  d.sets = parseNumber(f[Field::kSets]);
  text(f[Field::kConductor], d.conductor);
  text(f[Field::kLyricist], d.lyricist);
  text(f[Field::kPublisher], d.publisher);
  text(f[Field::kOrchestra], d.orchestra);
  text(f[Field::kContent], d.content);
  text(f[Field::kSubtitle], d.subtitle);
  // The ISRC, both timestamps and the initial key go through the track's setters as Latin-1 bytes.
  // Each temporary string lives to the end of its statement, so its c_str pointer stays valid for
  // the call.
  track.setIsrc(latinBytes(f[Field::kIsrc]).c_str());
  track.setReleaseTime(latinBytes(f[Field::kReleaseTime]).c_str());
  track.setRecordTime(latinBytes(f[Field::kRecordTime]).c_str());
  track.setInitialKey(latinBytes(f[Field::kInitialKey]).c_str());
  setOwned(d.bpm, f[Field::kBpm]);
  setOwned(d.artisturl, f[Field::kArtistUrl]);
  text(f[Field::kPodcastId], d.podcastid);
  setOwned(d.podcastfeed, f[Field::kPodcastFeed]);
  text(f[Field::kPodcastDesc], d.podcastdesc);
  text(f[Field::kLyrics], d.lyrics);
  d.compilation = f.compilation;
  d.podcast = f.podcast;
  d.advisory = f.advisory;
  track.setRating(f.rating);
}

}  // namespace tagwr::app
