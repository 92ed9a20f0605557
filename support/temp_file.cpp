#include "support/temp_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "support/file_replace.h"
#include "support/file_system.h"
#include "support/log.h"
#include "support/track_lock.h"

namespace tagwr {
namespace {

constexpr int kSideNames = 100;
constexpr char kOwnerAttribute[] = "user.tagwright.temp";

std::string sideName(const std::string& path, int number) {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".t%d", number);
  return path + suffix;
}

// Marks a new temporary file as this process's: the lock says that someone
// is at work on it, the attribute that it is the project's own file.
void markAsOwn(int fd) {
  ::flock(fd, LOCK_EX | LOCK_NB);
  const std::string pid = std::to_string(::getpid());
  ::fsetxattr(fd, kOwnerAttribute, pid.data(), pid.size(), 0);
}

// Removes `name` when it is a temporary file of this project that no process
// holds: a leftover of a process that was killed while it saved.
void removeIfStale(const std::string& name) {
  File file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (!file.isOpen()) return;
  struct stat opened {};
  if (::fstat(file.fd(), &opened) != 0 || !S_ISREG(opened.st_mode)) return;
  char owner[32];
  if (::fgetxattr(file.fd(), kOwnerAttribute, owner, sizeof owner) < 0) return;
  // Held: its maker is still writing it.
  if (::flock(file.fd(), LOCK_EX | LOCK_NB) != 0) return;
  struct stat named {};
  if (::lstat(name.c_str(), &named) != 0 || named.st_dev != opened.st_dev ||
      named.st_ino != opened.st_ino) {
    return;
  }
  if (fileSystem().unlink(name.c_str()) == 0) {
    logMessage(kLogStatus, "Removed the stale temporary file '%s'", name.c_str());
  }
}

void removeStaleTemporaries(const std::string& path) {
  for (int number = 0; number < kSideNames; ++number) {
    const std::string name = sideName(path, number);
    struct stat status {};
    if (::lstat(name.c_str(), &status) == 0) removeIfStale(name);
  }
}

constexpr int kTmpAttempts = 100;

// Six characters for a mkstemp-style suffix.
std::string randomSuffix() {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6] = {};
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    static unsigned counter = 0;
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(++counter * 131u + getpid());
  }
  std::string suffix;
  for (unsigned char b : bytes) suffix += kChars[b % (sizeof kChars - 1)];
  return suffix;
}

// Creates and opens `file` (O_EXCL) under the first of the names
// `nameFor(0)` .. `nameFor(attempts - 1)` not taken yet. Returns that name,
// or "" with `*error` holding the system error number when all were taken
// (EEXIST) or another error ended the search.
template <typename NameFor>
std::string openFirstFree(File& file, int attempts, mode_t mode, int* error, NameFor nameFor) {
  for (int attempt = 0; attempt < attempts; ++attempt) {
    std::string name = nameFor(attempt);
    if (file.open(name, O_RDWR | O_CREAT | O_EXCL, mode)) {
      *error = 0;
      return name;
    }
    *error = file.error();
    if (*error != EEXIST) break;
  }
  return std::string();
}

}  // namespace

TempFile TempFile::createBeside(const std::string& path) {
  removeStaleTemporaries(path);
  TempFile temp;
  temp.path_ = openFirstFree(temp.file_, kSideNames, 0666, &temp.error_,
                             [&](int number) { return sideName(path, number); });
  if (temp.isOpen()) markAsOwn(temp.file_.fd());
  return temp;
}

TempFile TempFile::createInTmp(const std::string& stem) {
  const std::string base = "/tmp/" + (stem.empty() ? std::string("tmp") : stem) + ".";
  TempFile temp;
  temp.path_ = openFirstFree(temp.file_, kTmpAttempts, 0600, &temp.error_,
                             [&](int) { return base + randomSuffix(); });
  return temp;
}

TempFile::~TempFile() { discard(); }

TempFile::TempFile(TempFile&& other) noexcept
    : file_(std::move(other.file_)),
      path_(std::exchange(other.path_, std::string())),
      error_(other.error_),
      committed_(other.committed_) {}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
  if (this != &other) {
    discard();
    file_ = std::move(other.file_);
    path_ = std::exchange(other.path_, std::string());
    error_ = other.error_;
    committed_ = other.committed_;
  }
  return *this;
}

void TempFile::discard() {
  file_.close();
  if (!path_.empty() && !committed_) fileSystem().unlink(path_.c_str());
  path_.clear();
}

bool TempFile::close() {
  if (file_.close()) return true;
  error_ = file_.error();
  return false;
}

bool TempFile::replace(const std::string& original, bool moveToTrash) {
  // A second descriptor keeps this file's lock once it is closed and renamed.
  File lockHolder(file_.isOpen() ? ::fcntl(file_.fd(), F_DUPFD_CLOEXEC, 0) : -1);
  // The mark of a temporary file has no business on the track it becomes.
  if (file_.isOpen()) ::fremovexattr(file_.fd(), kOwnerAttribute);
  struct stat replaced {};
  const bool hadOriginal = ::stat(original.c_str(), &replaced) == 0;
  if (!close()) {
    logMessage(kLogError, "Failed to replace the temporary file from '%s' to '%s' (%d)",
               path_.c_str(), original.c_str(), error_);
    return false;
  }
  if (!replaceOriginal(path_, original, moveToTrash)) return false;
  commit();
  if (hadOriginal) keepReplacementLocked(replaced.st_dev, replaced.st_ino, std::move(lockHolder));
  return true;
}

}  // namespace tagwr
