// Names made from tag values, kept inside the folder they are meant for. A
// tag is data anyone may have written: an artist "../../x" or "/srv/x" must
// not move a track out of its folder, and an empty album must not make the
// name of a folder vanish. Every naming path (default naming, format naming,
// filing into folders, and the desktop application's renaming through the
// same calls) passes its texts through here.
//
// Pure functions of their arguments; safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace tagwr {

// What a path component that would not name a folder or file of its own
// ("", "." or "..") becomes.
inline constexpr std::string_view kStandInComponent = "_";

// `text` as one folder or file name: '/' becomes '_', and a text that is
// empty, "." or ".." becomes "_".
std::string safeNameComponent(std::string_view text);

// `text` as a folder path of components separated by '/', each made safe with
// safeNameComponent (an empty one between two '/' included), so that it can
// neither climb out of the folder it is put under nor start at the root. With
// `keepRoot` a leading '/' (one the user typed into a format, never one that
// came from a tag value) stays and the rest is made safe; an empty text
// stays empty.
std::string safeFolderPath(std::string_view text, bool keepRoot);

}  // namespace tagwr
