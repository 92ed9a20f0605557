/*
 * Splits byte-string paths in which both slash and backslash separate components, setting aside a
 * leading letter-and-colon prefix. pathDirectory and pathExtension build on the two helpers that
 * find the drive prefix and the last separator. pathJoin adds a slash only when the folder does
 * not already end in a separator.
 */
#include "support/path.h"

#include <cctype>

namespace tagwr {
namespace {

// Length of a leading drive prefix such as "C:".
std::size_t drivePrefixLength(std::string_view path) {
  // The cast keeps bytes above 127 from reaching isalpha as negative values.
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    return 2;
  }
  return 0;
}

// Scans from the end and returns the index of the separator, not its length.
std::size_t lastSeparator(std::string_view path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (isPathSeparator(path[i - 1])) return i - 1;
  }
  return std::string_view::npos;
}

}  // namespace

bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

std::string pathDirectory(std::string_view path) {
  std::size_t prefix = drivePrefixLength(path);
  std::string_view rest = path.substr(prefix);
  // The root is the first separator of a path that starts with one.
  std::size_t rootEnd = !rest.empty() && isPathSeparator(rest[0]) ? 1 : 0;

  std::size_t end = rest.size();
  while (end > rootEnd && isPathSeparator(rest[end - 1])) --end;
  std::size_t separator = lastSeparator(rest.substr(0, end));
  // "C:song.mp3" has no separator after its prefix and gives ".".
  if (separator == std::string_view::npos) return ".";
  end = separator;
  while (end > rootEnd && isPathSeparator(rest[end - 1])) --end;
  // "/song.mp3": rootEnd 1, separator 0, end 0, so end becomes 1 and the result is "/". "a//b"
  // trims back to end 1 and gives "a".
  if (end < rootEnd || end == 0) end = rootEnd;
  return std::string(path.substr(0, prefix + end));
}

std::string pathFileName(std::string_view path) {
  std::size_t separator = lastSeparator(path);
  // The drive prefix is not split off here: "C:song.mp3" is returned whole.
  if (separator == std::string_view::npos) return std::string(path);
  return std::string(path.substr(separator + 1));
}

std::string pathExtension(std::string_view path) {
  std::string name = pathFileName(path);
  // ".hidden" has no extension; "a.tar.gz" gives "gz", and "a." gives "".
  if (name.empty() || name[0] == '.') return {};
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  return name.substr(dot + 1);
}

std::string pathJoin(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string joined(folder);
  // "music/" and "a" give "music/a", with no doubled separator.
  if (!isPathSeparator(joined.back())) joined += '/';
  joined += name;
  return joined;
}

}  // namespace tagwr
