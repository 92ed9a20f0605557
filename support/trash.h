// The user's trash as the freedesktop.org trash layout describes it:
// a copy of a file goes to "files/<name>" and its origin and time to
// "info/<name>.trashinfo", where <name> is the file's name made unique with
// the "-N" rule of uniqueName.
#pragma once

#include <string>

namespace tagwr {

// $XDG_DATA_HOME/Trash, with ~/.local/share standing in for an unset or
// relative XDG_DATA_HOME.
std::string trashFolder();

// Copies the file `path` into the trash (creating its folders, mode 0700)
// and writes its info file. The original stays in place. Returns kCopyDone
// (support/file_copy.h) or a system error number; on failure nothing of the
// attempt is left in the trash.
int copyToTrash(const std::string& path);

// The percent-encoded form of `path` for the "Path=" key: every byte except
// letters, digits, "-", "_", ".", "~" and "/" becomes "%XX".
std::string trashInfoPath(const std::string& path);

}  // namespace tagwr
