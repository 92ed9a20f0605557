// Finding a free name for a new file and creating the folders it goes into.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace tagwr {

// A path under which nothing exists yet: `path` itself when it is free, else
// `path` with "-N" put in front of its extension ("a.mp3" -> "a-1.mp3",
// "notes" -> "notes-1"), N trying 1 to 99 in order. The extension is taken
// from the file-name part only. Empty when the path and all 99 numbered
// names are taken.
std::optional<std::string> uniqueName(const std::string& path);

// The numbered candidate `number` (1..99) of uniqueName for `path`.
std::string numberedName(const std::string& path, int number);

// Creates the folder `path` (one trailing separator ignored) with `mode`,
// and every missing ancestor before it. Returns 0 when the folder exists
// afterwards, -1 otherwise (also for an empty path).
int makeFolders(const std::string& path, mode_t mode);

}  // namespace tagwr
