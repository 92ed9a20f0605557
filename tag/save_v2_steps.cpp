/*
 * Helpers for rewriting a track with a new ID3v2 tag. They resolve the real file behind a path,
 * compare two paths by device and inode, and probe write access by opening the file read-write.
 * They also find where a leading tag ends and stream the remaining bytes into another file.
 */
#include "tag/save_v2_steps.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "support/file.h"
#include "support/file_copy.h"
#include "support/file_system.h"
#include "support/log.h"
#include "support/strings.h"
#include "tag/track_open_checks.h"

namespace tagwr {
std::string rewriteTarget(const std::string& path) {
  // realpath with a null buffer returns memory from malloc, so the unique_ptr releases it with
  // free.
  std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
  if (resolved == nullptr) return path;
  return resolved.get();
}

bool sameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat sa {};
  struct stat sb {};
  if (fileSystem().stat(a.c_str(), &sa, true) != 0 ||
      fileSystem().stat(b.c_str(), &sb, true) != 0) {
    return false;
  }
  // Equal device and inode numbers mean one file under two names; if either stat fails, the names
  // count as different files.
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool mayRewrite(const std::string& path) {
  File probe;
  if (probe.open(path, O_RDWR | O_NONBLOCK)) return true;
  logMessage(kLogError, "Failed to open the file '%s' for writing (error: %s)", path.c_str(),
             systemErrorText(probe.error()).c_str());
  return false;
}

std::int64_t v2TagEnd(File& source) {
  const V2TagExtent extent = v2TagExtentAt(source, 0);
  if (source.error() != 0) return -1;
  return static_cast<std::int64_t>(extent.totalSize);
}

bool copyRest(File& source, File& destination, std::int64_t from) {
  const std::int64_t size = source.size();
  if (size < 0 || from < 0 || from > size) return false;
  if (source.seek(from) != from) return false;
  // Example: a 10,000-byte file with from = 1,034 copies 8,966 bytes; from equal to the size
  // copies nothing and returns true.
  const std::uint64_t want = static_cast<std::uint64_t>(size - from);
  if (want == 0) return true;
  int error = 0;
  return copyStream(source, destination, want, &error) == want && error == 0;
}

}  // namespace tagwr
