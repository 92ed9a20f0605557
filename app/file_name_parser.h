// Filling tag fields from a track's file name: either the fixed rule
// ("NN Artist - Album - Title.mp3") or a custom format made of literal text
// and the codes %A (artist), %L (album), %T (title), %N (track) and %Y
// (year), whose letters are compared without regard to case. The parser is
// the inverse of naming files from tags but shares nothing with it.
//
// Threading: parseFileName keeps no state and returns owned values, so the
// group update's worker thread and a window on the main thread may parse at
// the same time. It needs no Qt and no widget.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tagwr::app {

// What a file name gave. A text that was not found is absent; a text that
// was found may be empty ("01-Title" has an empty artist). Texts are the
// bytes of the file name as they stand (UTF-8 on this platform).
struct FileNameFields {
  std::optional<std::string> title;
  std::optional<std::string> album;
  std::optional<std::string> artist;
  std::optional<std::string> year;  // only a custom format finds a year
  int track = -1;                   // -1: not found
};

// Parses the file-name part of `path` (the text after the last "/"). Only a
// name whose extension, dot included, is 4 or 5 characters long (".mp3",
// ".aif", ".aiff") is parsed; any other name gives no field at all.
//
// An empty `format` selects the fixed rule: a leading decimal number is the
// track (one too large for an int is skipped but gives no track), then,
// after the digits and blanks, the rest splits at hyphens into title / artist-title /
// artist-album-title (later hyphens stay in the title); each piece is
// trimmed and its underscores become spaces.
//
// Otherwise the format's literal text before its first code must begin the
// name (any case), and each code takes the text up to its separator (the
// literal text behind it, found without regard to case). A %N field is the
// decimal number at the start of its text (after blanks, without a sign);
// when there is none the next code starts at the same place, and text
// between the digits and the separator is skipped. A code without a separator, or whose separator
// is not in the rest of the name, takes the whole rest and the later codes
// find nothing. Codes written directly behind each other have an empty
// separator: a %N field then ends where its digits end ("%n%t" splits
// "01Intro"), any other field takes the rest. At most six codes count;
// custom fields are neither trimmed nor have underscores replaced.
//
// Name and format are cut to 1023 bytes each.
FileNameFields parseFileName(std::string_view path, std::string_view format = {});

}  // namespace tagwr::app
