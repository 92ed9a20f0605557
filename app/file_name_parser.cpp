/*
 * Fills FileNameFields from a file's name. parseFileName drops the folder and an extension of 3 or
 * 4 characters, and cuts the name and the format to 1023 characters. It then hands the rest to
 * parseFixed when the format is empty, or else to parseCustom, which walks the %-codes and the
 * literal separators between them. Fields that are never reached keep their defaults, and parsing
 * stops quietly when the name does not fit the format. An exception on the way is logged, and the
 * fields filled so far are returned.
 */
#include "app/file_name_parser.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <vector>

#include "support/log.h"

namespace tagwr::app {
namespace {

// The working copies of the name and the format were 1024-byte buffers; the
// cut keeps what a longer text gives the same.
constexpr std::size_t kMaxText = 1023;
// Codes past the sixth are ignored.
constexpr std::size_t kMaxCodes = 6;

constexpr std::string_view kTrimmed = "\t\n\r ";
// Blanks and digits are skipped after a leading track, so "07 Artist" continues at "Artist".
constexpr std::string_view kSpaceAfterTrack = "\t\n\v\f\r 0123456789";

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool equalIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lowerAscii(x) == lowerAscii(y);
         });
}

// Position of `needle` in `text` from `from` on, ignoring ASCII case.
std::size_t findIgnoreCase(std::string_view text, std::string_view needle, std::size_t from) {
  if (needle.size() > text.size()) return std::string_view::npos;
  for (std::size_t at = from; at + needle.size() <= text.size(); ++at) {
    if (equalIgnoreCase(text.substr(at, needle.size()), needle)) return at;
  }
  return std::string_view::npos;
}

// The decimal number at the start of `text` after blanks. Returns false
// when there is no digit or the number does not fit an int; `end` is where
// the digits stop.
bool readNumber(std::string_view text, int& value, std::size_t& end) {
  // Only spaces and tabs are skipped. For "  42-x" the value is 42 and end is 4. An overflowing
  // number still sets end past its digits, but it returns false and leaves value alone.
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  const std::size_t first = at;
  long long number = 0;
  bool inRange = true;
  while (at < text.size() && isDigit(text[at])) {
    number = number * 10 + (text[at] - '0');
    if (number > INT_MAX) {
      inRange = false;
      number = INT_MAX;
    }
    ++at;
  }
  end = at;
  if (at == first || !inRange) return false;
  value = static_cast<int>(number);
  return true;
}

// The text is trimmed and underscores become spaces: " My_Song\n" gives "My Song", and blank text
// gives "".
std::string cleanPiece(std::string_view piece) {
  const std::size_t first = piece.find_first_not_of(kTrimmed);
  if (first == std::string_view::npos) return {};
  const std::size_t last = piece.find_last_not_of(kTrimmed);
  std::string text(piece.substr(first, last - first + 1));
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

void parseFixed(std::string_view name, FileNameFields& fields) {
  std::size_t cursor = 0;
  if (!name.empty() && isDigit(name[0])) {
    int track = 0;
    std::size_t end = 0;
    if (readNumber(name, track, end)) fields.track = track;
    // A name of only digits and blanks gives npos, which is clamped to the end, so rest and title
    // are empty.
    cursor = std::min(name.find_first_not_of(kSpaceAfterTrack), name.size());
  }
  const std::string_view rest = name.substr(cursor);
  // For "Artist - Album - Song" the first two hyphens split the three parts. Later hyphens stay in
  // the title, and a hyphen inside an artist name splits it too.
  const std::size_t first = rest.find('-');
  if (first == std::string_view::npos) {
    fields.title = cleanPiece(rest);
    return;
  }
  fields.artist = cleanPiece(rest.substr(0, first));
  const std::size_t second = rest.find('-', first + 1);
  if (second == std::string_view::npos) {
    fields.title = cleanPiece(rest.substr(first + 1));
    return;
  }
  fields.album = cleanPiece(rest.substr(first + 1, second - first - 1));
  fields.title = cleanPiece(rest.substr(second + 1));
}

struct FormatCode {
  char letter;
  std::string_view separator;  // empty: none
};

void assignText(char letter, std::string_view text, FileNameFields& fields) {
  switch (letter) {
    case 'a':
      fields.artist = std::string(text);
      break;
    case 'l':
      fields.album = std::string(text);
      break;
    case 't':
      fields.title = std::string(text);
      break;
    case 'y':
      fields.year = std::string(text);
      break;
    default:
      break;  // unknown codes still take their part of the name
  }
}

// A format whose text before the first % does not start the name, ignoring case, leaves every
// field unset.
void parseCustom(std::string_view name, std::string_view format, FileNameFields& fields) {
  std::size_t percent = format.find('%');
  if (percent == std::string_view::npos) return;
  const std::string_view prefix = format.substr(0, percent);
  if (name.size() < prefix.size() || !equalIgnoreCase(name.substr(0, prefix.size()), prefix)) {
    return;
  }

  std::vector<FormatCode> codes;
  // For "%n - %a - %t" the codes are n with " - ", a with " - " and t with none. A lone % at the
  // end of the format is ignored.
  while (percent != std::string_view::npos && codes.size() < kMaxCodes &&
         percent + 1 < format.size()) {
    const std::size_t literal = percent + 2;
    const std::size_t next = format.find('%', literal);
    const std::size_t end = next == std::string_view::npos ? format.size() : next;
    codes.push_back({lowerAscii(format[percent + 1]), format.substr(literal, end - literal)});
    percent = next;
  }

  // Tracing "03 - Band - Song" with that format: n reads 3 and finds " - " at 2, so cursor is 5; a
  // finds " - " at 9, sets artist to "Band" and moves cursor to 12; t has no separator and takes
  // "Song".
  std::size_t cursor = prefix.size();
  for (const FormatCode& code : codes) {
    const std::string_view rest = name.substr(cursor);
    if (code.letter == 'n') {
      int track = 0;
      std::size_t digitsEnd = 0;
      const bool isNumber = readNumber(rest, track, digitsEnd);
      if (isNumber) fields.track = track;
      if (code.separator.empty()) {
        if (isNumber) cursor += digitsEnd;
        continue;
      }
      const std::size_t found =
          findIgnoreCase(name, code.separator, cursor + (isNumber ? digitsEnd : 0));
      // A missing separator ends the parse, keeping whatever was already set.
      if (found == std::string_view::npos) return;
      // Without a number the next code starts at the same place. With one,
      // text between the digits and the separator goes with the separator,
      // so it never leaks into the next field.
      if (isNumber) cursor = found + code.separator.size();
      continue;
    }
    // A code with no separator, or whose separator is not found, takes the rest of the name and
    // ends the parse. Its text is not trimmed the way parseFixed trims.
    const std::size_t found = code.separator.empty() ? std::string_view::npos
                                                     : findIgnoreCase(name, code.separator, cursor);
    if (found == std::string_view::npos) {
      assignText(code.letter, rest, fields);
      return;
    }
    assignText(code.letter, name.substr(cursor, found - cursor), fields);
    cursor = found + code.separator.size();
  }
}

}  // namespace

FileNameFields parseFileName(std::string_view path, std::string_view format) {
  FileNameFields fields;
  try {
    const std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    name = name.substr(0, kMaxText);
    format = format.substr(0, kMaxText);

    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return fields;
    const std::size_t extension = name.size() - dot;
    // The length counts the dot, so 4 or 5 means an extension like ".mp3" or ".flac"; any other
    // name gives empty fields.
    if (extension != 4 && extension != 5) return fields;
    name = name.substr(0, dot);

    if (format.empty()) {
      parseFixed(name, fields);
    } else {
      parseCustom(name, format, fields);
    }
  } catch (const std::exception&) {
    logMessage(kLogError, "Failed to extract the track details");
  }
  return fields;
}

}  // namespace tagwr::app
