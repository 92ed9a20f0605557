#include "support/track_lock.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <utility>

#include "support/file_system.h"
#include "support/log.h"
#include "support/strings.h"

namespace tagwr {
namespace {

// A track replaced again and again by other processes while this one waits
// is given up on after so many rounds rather than waited for without end.
constexpr int kLockAttempts = 1000;

std::mutex& registryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<TrackLock*>& registry() {
  static std::vector<TrackLock*> locks;
  return locks;
}

// flock(2) waiting for the lock; false with errno on failure.
bool lockExclusive(int fd) {
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool flockUnsupported(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL || error == ENOSYS;
}

}  // namespace

TrackLock::TrackLock(const std::string& path) {
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    File file;
    if (!file.openRegular(path, O_RDONLY | O_CLOEXEC)) {
      error_ = file.error();
      return;
    }
    if (!lockExclusive(file.fd())) {
      error_ = errno;
      if (flockUnsupported(error_)) {
        // Nothing to wait for on such a file system; the work goes on
        // unguarded, as it would without this lock.
        locked_ = true;
        error_ = 0;
      } else {
        logMessage(kLogError, "Failed to lock the file '%s' (error: %s)", path.c_str(),
                   systemErrorText(error_).c_str());
      }
      return;
    }
    struct stat locked {};
    struct stat named {};
    if (fileSystem().fstat(file.fd(), &locked) != 0) {
      error_ = errno;
      return;
    }
    if (fileSystem().stat(path.c_str(), &named, true) != 0) {
      // Renamed or removed while this process waited: the next open tells.
      continue;
    }
    if (named.st_dev != locked.st_dev || named.st_ino != locked.st_ino) continue;
    device_ = locked.st_dev;
    inode_ = locked.st_ino;
    held_.push_back(std::move(file));
    locked_ = true;
    std::lock_guard<std::mutex> guard(registryMutex());
    registry().push_back(this);
    registered_ = true;
    return;
  }
  error_ = EAGAIN;
  logMessage(kLogError, "Failed to lock the file '%s' (error: %s)", path.c_str(),
             systemErrorText(error_).c_str());
}

TrackLock::~TrackLock() {
  if (!registered_) return;
  std::lock_guard<std::mutex> guard(registryMutex());
  std::vector<TrackLock*>& locks = registry();
  locks.erase(std::remove(locks.begin(), locks.end(), this), locks.end());
  // held_ closes its descriptors after this, releasing the locks.
}

void keepReplacementLocked(dev_t oldDevice, ino_t oldInode, File locked) {
  if (!locked.isOpen()) return;
  struct stat status {};
  if (fileSystem().fstat(locked.fd(), &status) != 0) return;
  std::lock_guard<std::mutex> guard(registryMutex());
  for (TrackLock* lock : registry()) {
    if (lock->device_ == oldDevice && lock->inode_ == oldInode) {
      lock->device_ = status.st_dev;
      lock->inode_ = status.st_ino;
      lock->held_.push_back(std::move(locked));
      return;
    }
  }
}

bool trackLockHeld(dev_t device, ino_t inode) {
  std::lock_guard<std::mutex> guard(registryMutex());
  for (const TrackLock* lock : registry()) {
    if (lock->device_ == device && lock->inode_ == inode) return true;
  }
  return false;
}

}  // namespace tagwr
