/*
 * Decides a path's track type from the extension of its last path component, using a
 * case-insensitive prefix test on ASCII letters so that longer extensions such as ".aiff" and
 * ".aifc" match the four-character ".aif".
 */
#include "tag/file_type.h"

#include <cstddef>

namespace tagwr {
namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // Only `text` is lowered, so every `prefix` passed in must already be lower case.
    if (lowerAscii(text[i]) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

TrackFileType fileTypeFromPath(std::string_view path) {
  // A "." in a folder name is no extension: "x.mp3/notes" is not a track.
  std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return TrackFileType::None;
  std::string_view extension = name.substr(dot);
  if (startsWithIgnoringCase(extension, ".mp3")) return TrackFileType::Mp3;
  if (startsWithIgnoringCase(extension, ".aif")) return TrackFileType::Aiff;
  if (startsWithIgnoringCase(extension, ".tdf")) return TrackFileType::Tdf;
  return TrackFileType::None;
}

}  // namespace tagwr
