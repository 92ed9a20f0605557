// Expansion of a file argument of tagwrcmd into tracks. The file-name part of
// the argument is a shell wildcard pattern ("*" and "?") matched against the
// entries of its folder; square brackets match themselves, so that names such
// as "Song [Live].mp3" can be given exactly.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "cmd/tool_options.h"

namespace tagwr {

enum class ExpandResult {
  kMatched,         // at least one track was appended
  kEmptyName,       // the argument ends in "/" or is empty: nothing to match
  kFolderNotFound,  // the folder could not be opened; message printed
  kNoMatch,         // no entry matched; message printed
};

// Turns a file name into an fnmatch pattern in which "[" and "]" stand for
// themselves; "*" and "?" keep their wildcard meaning.
std::string bracketSafePattern(std::string_view fileName);

// An argument that names an existing entry (a file, a folder, a symlink
// even when it dangles) is appended as it is, as folder + "/" + name, and is
// never read as a pattern. Otherwise appends every entry of the argument's
// folder ("." when it names none) whose name matches its file-name part, as folder + "/" + entry,
// in the order the folder yields them; "." and ".." are never tracks. Prints "Failed to find the
// file using '%s'" or "No files were found matching '%s' in '%s'" to `out` when nothing can be
// appended.
ExpandResult expandFileArgument(const std::string& argument, TrackList& tracks, std::FILE* out);

}  // namespace tagwr
