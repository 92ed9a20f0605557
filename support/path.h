// Splitting paths into folder, file name and extension. Paths are byte
// strings; both "/" and "\" separate components, a leading drive prefix (a
// letter and ":") is not part of the parsing, and when a path starts with
// several separators the first one belongs to the root.
#pragma once

#include <string>
#include <string_view>

namespace tagwr {

// True for "/" and "\".
bool isPathSeparator(char c);

// The folder part: the text before the last separator, after trailing
// separators and the run of separators in front of the name are removed.
// "." when the path has no separator (or is empty); the root separator when
// that is the only one ("/song.mp3" -> "/"). "music/album/" -> "music".
std::string pathDirectory(std::string_view path);

// The text after the last separator; the whole path when there is none.
std::string pathFileName(std::string_view path);

// The text after the last "." of the file-name part, without the dot; empty
// when there is no dot, when the file-name part is empty or begins with ".".
std::string pathExtension(std::string_view path);

// `folder` and `name` joined by one "/" ("name" alone for an empty folder).
std::string pathJoin(std::string_view folder, std::string_view name);

}  // namespace tagwr
