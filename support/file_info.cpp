/*
 * Path-level queries and permission helpers: size, kind, existence, link resolution, and open and
 * write checks. makeWritable clears the immutable flag, adds the write bits the umask allows, and
 * then confirms with writeCheck. saveFileAttributes and restoreFileAttributes keep the mode and
 * times across a rewrite.
 */
#include "support/file_info.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "support/file.h"
#include "support/file_system.h"
#include "support/log.h"
#include "support/strings.h"

namespace tagwr {
namespace {

// The process's file mode creation mask, read without changing it where the
// kernel reports it.
mode_t currentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    unsigned value = 0;
    // The Umask line holds the mask in octal; if no line matches, the mask is read by setting it
    // and then setting it straight back.
    if (std::sscanf(line.c_str(), "Umask: %o", &value) == 1) return static_cast<mode_t>(value);
  }
  mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// Clears FS_IMMUTABLE_FL where it is set and may be cleared (needs
// CAP_LINUX_IMMUTABLE); a file system without the flags is left alone.
void clearImmutable(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
  int flags = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL) != 0) {
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
  }
  ::close(fd);
}

}  // namespace

std::uint64_t fileSize(const std::string& path) {
  struct stat status {};
  // A failed stat gives 0, the same as an empty file.
  if (fileSystem().stat(path.c_str(), &status, true) != 0) return 0;
  return static_cast<std::uint64_t>(status.st_size);
}

bool isDirectory(const std::string& path) {
  struct stat status {};
  return fileSystem().stat(path.c_str(), &status, true) == 0 && S_ISDIR(status.st_mode);
}

bool pathExists(const std::string& path) {
  struct stat status {};
  // Any stat error other than ENOENT, such as EACCES, counts as existing, so the name is treated
  // as taken.
  return fileSystem().stat(path.c_str(), &status, false) == 0 || errno != ENOENT;
}

std::string resolveLinks(const std::string& path) {
  std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
  // When realpath fails, the path comes back unchanged.
  return resolved != nullptr ? std::string(resolved.get()) : path;
}

bool canBeOpened(const std::string& path) {
  File file;
  return file.open(path, O_RDONLY | O_NONBLOCK);
}

bool writeCheck(const std::string& path) {
  File file;
  // Non-blocking: a FIFO or device under the name must not hang the check.
  if (file.open(path, O_RDWR | O_NONBLOCK)) return true;
  int error = file.error();
  // EPERM gives false without a log line.
  if (error != EPERM) {
    logMessage(kLogError, "Open file write check error: %s (%d)", systemErrorText(error).c_str(),
               error);
  }
  return false;
}

bool makeWritable(const std::string& path) {
  clearImmutable(path);
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    // Example: mode 0444 with umask 022 gives 0222 & ~022 = 0200, so wanted is 0644. chmod runs
    // only when this changes the mode, and & 07777 drops the file-type bits.
    mode_t wanted = status.st_mode | (0222 & ~currentUmask());
    if (wanted != status.st_mode) ::chmod(path.c_str(), wanted & 07777);
  }
  return writeCheck(path);
}

bool saveFileAttributes(const std::string& path, FileAttributes* attributes) {
  struct stat status {};
  if (fileSystem().stat(path.c_str(), &status, true) != 0) return false;
  attributes->mode = status.st_mode;
  attributes->accessed = status.st_atim;
  attributes->modified = status.st_mtim;
  attributes->changed = status.st_ctim;
  return true;
}

bool restoreFileAttributes(const std::string& path, const FileAttributes& attributes,
                           bool withTimes) {
  // A failed chmod is still followed by the time update; ok is false if either step failed.
  bool ok = fileSystem().chmod(path.c_str(), attributes.mode & 07777) == 0;
  if (withTimes) {
    const timespec times[2] = {attributes.accessed, attributes.modified};
    ok = fileSystem().utimens(path.c_str(), times) == 0 && ok;
  }
  return ok;
}

}  // namespace tagwr
