/*
 * Builds the texts of a NamingPlan from a track's tag values. nameText turns each tag text into
 * name bytes. defaultNaming uses title, artist and album directly, and formatNaming expands a %
 * format through expandNameFormat, then splits the result at its last '/'. Each folder or name
 * component goes through the safe_names.h helpers before it enters the plan. Only strings are
 * computed here; no file is touched.
 */
#include "exchange/name_format.h"

#include <cstdint>
#include <cstring>

#include "exchange/safe_names.h"
#include "support/format.h"

namespace tagwr {
namespace {

// The loop stops adding once the text reaches this size, but one long value can overshoot it, so
// cut trims the result afterwards.
constexpr std::size_t kMaxNameText = 1023;

// The characters passed are ASCII, and UTF-8 lead and continuation bytes are 0x80 or above, so a
// multibyte character is never split by this byte-wise replacement.
void replaceAll(std::string& text, std::string_view characters) {
  for (char& c : text) {
    if (characters.find(c) != std::string_view::npos) c = '_';
  }
}

bool isSet(std::uint16_t n) { return n != 0 && n != kUnsetNumber; }

// Both 0 and kUnsetNumber count as no value, so %N and %M give "" for either.
std::string numberCode(std::uint16_t n) { return isSet(n) ? std::to_string(n) : std::string(); }

// The track number padded with zeros to as many digits as the number of
// tracks has (3 of 12 gives 03, 7 of 100 gives 007, 15 of 12 gives 15).
std::string paddedTrack(std::uint16_t track, std::uint16_t tracks) {
  std::string text = numberCode(track);
  // No padding without a track number or a known total: track 3 with tracks 0 stays "3".
  if (text.empty() || !isSet(tracks)) return text;
  const std::size_t width = std::to_string(tracks).size();
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

std::string yearCode(const TagData& t) {
  // strnlen keeps the read inside the fixed array when it holds no terminating NUL.
  std::string year(t.year, strnlen(t.year, sizeof t.year));
  if (year.empty()) year = timestampDisplay(t.releasetime.get());
  if (year.empty()) year = timestampDisplay(t.recordtime.get());
  // substr is harmless on a short text: "" stays "" and a two-character value stays whole.
  return year.substr(0, 4);
}

// Zero and negative values give "", so %F, %f, %B and %b drop out.
std::string positive(std::int64_t n) { return n > 0 ? std::to_string(n) : std::string(); }

// Cuts `text` to `size` bytes; a UTF-8 text is cut before the character
// that does not fit whole.
void cut(std::string& text, std::size_t size, bool utf8) {
  if (text.size() <= size) return;
  std::size_t end = size;
  // text[end] is the first byte dropped; while it is a continuation byte (10xxxxxx) the cut moves
  // back to its lead byte. Example: size 4 on "abc" plus "é" (C3 A9, 5 bytes): text[4] is A9, end
  // becomes 3, text[3] is C3, so "abc" remains.
  if (utf8) {
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  }
  text.resize(end);
}

}  // namespace

std::string nameText(const UnicodeText& text, bool utf8Names) {
  if (text.empty()) return {};
  if (utf8Names) return toUtf8(text);
  if (!text.isWide()) return text.narrow();
  return toAscii(text);
}

std::optional<NamingPlan> defaultNaming(const ID3Tag& track, bool trackPrefix, bool folder,
                                        bool utf8Names) {
  const TagData& t = track.tagdata;
  NamingPlan plan;
  const std::string title = nameText(t.title, utf8Names);
  // Without a title there is no plan at all, so no artist/album folder is made either.
  if (title.empty()) return std::nullopt;
  plan.name = safeNameComponent(title);
  if (folder) {
    const std::string artist = nameText(t.artist, utf8Names);
    if (!artist.empty()) {
      const std::string album = nameText(t.album, utf8Names);
      // An artist without an album gives artist/title with the file named title; without an artist
      // the folder stays empty and the track keeps its own folder.
      plan.folder =
          safeNameComponent(artist) + "/" + (album.empty() ? plan.name : safeNameComponent(album));
    }
  }
  // Only the number is stored; it stays 0 otherwise, which NamingPlan reads as no prefix.
  if (trackPrefix && isSet(t.track)) plan.number = t.track;
  return plan;
}

std::string expandNameFormat(const ID3Tag& track, std::string_view format, bool utf8Names) {
  const TagData& t = track.tagdata;
  std::string text;
  for (std::size_t i = 0; i < format.size() && text.size() < kMaxNameText; ++i) {
    if (format[i] != '%') {
      text += format[i];
      continue;
    }
    // A lone '%' at the end stops the expansion and adds nothing.
    if (++i >= format.size()) break;
    switch (format[i]) {
      case '%':
        text += '%';
        break;
      case 'A':
        text += nameText(t.artist, utf8Names);
        break;
      case 'L':
        text += nameText(t.album, utf8Names);
        break;
      case 'T':
        text += nameText(t.title, utf8Names);
        break;
      case 'N':
        text += numberCode(t.track);
        break;
      case 'M':
        text += numberCode(t.tracks);
        break;
      case 'n':
        text += paddedTrack(t.track, t.tracks);
        break;
      case 'Y':
        text += yearCode(t);
        break;
      case 'S':
        text += compactDuration(static_cast<std::int64_t>(track.seconds), false, '.');
        break;
      case 's':
        text += std::to_string(static_cast<long long>(track.seconds));
        break;
      case 'F':
        text += positive(static_cast<std::int64_t>(track.frequencyKHz()));
        break;
      case 'f':
        text += positive(static_cast<std::int64_t>(track.frequencyHz()));
        break;
      case 'B':
        text += positive(track.bitrateinfo);
        break;
      case 'b':
        // The product is computed in 64 bits, so multiplying by 1000 cannot overflow.
        text += positive(static_cast<std::int64_t>(track.bitrateinfo) * 1000);
        break;
      default:
        break;
    }
  }
  cut(text, kMaxNameText, utf8Names);
  // Runs after the cut; '/' is left alone so formatNaming can split folders at it.
  replaceAll(text, "<>:\"\\|?*");
  return text;
}

std::optional<NamingPlan> formatNaming(const ID3Tag& track, std::string_view format,
                                       bool utf8Names) {
  const std::string text = expandNameFormat(track, format, utf8Names);
  NamingPlan plan;
  // Only the last '/' splits: "%A/%L/%T" gives the folder "artist/album" and the name "title".
  const std::size_t slash = text.rfind('/');
  plan.name = slash == std::string::npos ? text : text.substr(slash + 1);
  // A format ending in '/', or one expanding to "", leaves no name and so no plan.
  if (plan.name.empty()) return std::nullopt;
  plan.name = safeNameComponent(plan.name);
  if (slash != std::string::npos) {
    // Only a '/' the user typed at the start of the format makes an absolute
    // folder; a tag value that starts with one stays below the track.
    const bool typedRoot = !format.empty() && format.front() == '/';
    const std::string folder = text.substr(0, slash);
    // An empty text before the '/' is an empty value (%A/%T without an
    // artist): it names a folder too, the stand-in.
    plan.folder = !typedRoot && folder.empty() ? std::string(kStandInComponent)
                                               : safeFolderPath(folder, typedRoot);
  }
  return plan;
}

}  // namespace tagwr
