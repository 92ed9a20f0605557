// Questions about a file on disk (size, kind, whether it opens or can be
// written) and the two ways of changing its permissions: restoring saved
// attributes and making a locked or read-only file writable.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>

namespace tagwr {

// Size from the file system; 0 when the file cannot be examined.
std::uint64_t fileSize(const std::string& path);

// True when `path` names a directory (links followed).
bool isDirectory(const std::string& path);

// True when something (a file, folder or link, even a dangling one) exists
// under `path`. A name that cannot be examined for another reason than its
// absence counts as existing.
bool pathExists(const std::string& path);

// The file that `path` finally names, every symbolic link followed (an
// absolute path); `path` itself when it cannot be resolved. A rewrite lands
// there, so that a link to a track stays a link.
std::string resolveLinks(const std::string& path);

// True when the file opens for reading.
bool canBeOpened(const std::string& path);

// Opens the file for reading and writing and closes it again; true means
// writable. EPERM counts as not writable without a message; any other
// failure logs "Open file write check error: %s (%d)" and counts as not
// writable.
bool writeCheck(const std::string& path);

// Clears the immutable attribute where the file system supports it and the
// process may, adds the write bits that `chmod +w` would add (those of the
// umask-free part of 0222), then returns writeCheck(path).
bool makeWritable(const std::string& path);

// A file's mode and times as saved by saveFileAttributes.
struct FileAttributes {
  mode_t mode = 0;
  timespec accessed{};
  timespec modified{};
  timespec changed{};
};

// Reads mode and times of `path`; false (and `attributes` unchanged) when
// the file cannot be examined.
bool saveFileAttributes(const std::string& path, FileAttributes* attributes);

// Sets the permission bits and, with `withTimes`, the access and modification
// times (nanoseconds kept). The change time cannot be set and is ignored.
// Returns true when every change was made.
bool restoreFileAttributes(const std::string& path, const FileAttributes& attributes,
                           bool withTimes);

}  // namespace tagwr
