/*
 * Wraps a descriptor in File, which owns it, closes it when destroyed and keeps the error number
 * of its last failed call in error_. Every system call goes through fileSystem(). Reads and writes
 * loop in transferAll until all bytes have moved. The open variants open without blocking and then
 * check the file kind with fstat. openStream uses File to hand a checked descriptor to a stdio
 * stream.
 */
#include "support/file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "support/file_system.h"

namespace tagwr {
namespace {

enum class Direction { kRead, kWrite };

// Repeats `step(done)`, one system call that moves the bytes from `done` on,
// until `count` bytes have moved, retrying after EINTR. A read that returns 0
// has met the end of the file (error 0); a write that moves nothing is out of
// room (ENOSPC). `*error` receives the system error number, 0 when none.
template <typename Step>
std::size_t transferAll(std::size_t count, Direction direction, int* error, Step step) {
  // Example: count 10, where the first read returns 6 and the second returns 0, gives done 6 and
  // error 0, so the caller sees a short result at a clean end of file.
  std::size_t done = 0;
  *error = 0;
  while (done < count) {
    const ssize_t n = step(done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0) {
      *error = errno != 0 ? errno : EIO;
      break;
    } else {
      if (direction == Direction::kWrite) {
        // errno is set too, so a caller that reads errno sees the same cause as error_.
        errno = ENOSPC;
        *error = ENOSPC;
      }
      break;
    }
  }
  return done;
}

}  // namespace

File::~File() {
  if (fd_ >= 0) fileSystem().close(fd_);
}

// The source is left holding -1, so its destructor closes nothing; its error_ is copied over.
File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)), error_(other.error_) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // The descriptor held before is closed first; the self-assignment check keeps a descriptor
    // from being closed and then kept.
    if (fd_ >= 0) fileSystem().close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    error_ = other.error_;
  }
  return *this;
}

bool File::fail() {
  // Same EIO rule as transferAll, so a false result from here always comes with a nonzero error().
  error_ = errno != 0 ? errno : EIO;
  return false;
}

bool File::open(const std::string& path, int flags, mode_t mode) {
  if (fd_ >= 0) close();
  // Reset so that error() reflects only this open.
  error_ = 0;
  do {
    fd_ = fileSystem().open(path.c_str(), flags, mode);
  } while (fd_ < 0 && errno == EINTR);
  return fd_ >= 0 || fail();
}

bool File::openRegular(const std::string& path, int flags, mode_t mode) {
  return openOfKind(path, flags, mode, false);
}

bool File::openRegularOrDevice(const std::string& path, int flags, mode_t mode) {
  return openOfKind(path, flags, mode, true);
}

bool File::openOfKind(const std::string& path, int flags, mode_t mode, bool devices) {
  // O_NONBLOCK is always added for the open itself; it is cleared again below unless the caller
  // asked for it.
  if (!open(path, flags | O_NONBLOCK, mode)) return false;
  // The kind is judged on what was opened, not on an earlier stat of the
  // name, so a file swapped in between cannot slip through.
  struct stat status {};
  if (fileSystem().fstat(fd_, &status) != 0) {
    fail();
    close();
    return false;
  }
  if (!S_ISREG(status.st_mode) && !(devices && S_ISCHR(status.st_mode))) {
    // error_ and errno are set after close(), because a failing close() would otherwise leave its
    // own error in error_.
    const int error = S_ISDIR(status.st_mode) ? EISDIR : kNotRegularFile;
    close();
    error_ = error;
    errno = error;
    return false;
  }
  if ((flags & O_NONBLOCK) == 0) {
    // If F_GETFL fails, the descriptor stays non-blocking and the open still reports success.
    const int current = ::fcntl(fd_, F_GETFL);
    if (current >= 0) ::fcntl(fd_, F_SETFL, current & ~O_NONBLOCK);
  }
  return true;
}

std::FILE* openStream(const std::string& path, const char* mode, StreamTarget target) {
  // A null mode is treated as empty and so fails with EINVAL below.
  const std::string m = mode != nullptr ? mode : "";
  int flags = 0;
  if (m == "rb") {
    flags = O_RDONLY;
  } else if (m == "wb") {
    flags = O_WRONLY | O_CREAT | O_TRUNC;
  } else if (m == "wb+") {
    flags = O_RDWR | O_CREAT | O_TRUNC;
  } else if (m == "ab") {
    flags = O_WRONLY | O_CREAT | O_APPEND;
  } else if (m == "ab+") {
    flags = O_RDWR | O_CREAT | O_APPEND;
  } else {
    errno = EINVAL;
    return nullptr;
  }
  File file;
  // O_CLOEXEC keeps the descriptor out of programs started by exec.
  const bool opened = target == StreamTarget::kRegularFile
                          ? file.openRegular(path, flags | O_CLOEXEC, 0666)
                          : file.openRegularOrDevice(path, flags | O_CLOEXEC, 0666);
  if (!opened) {
    errno = file.error();
    return nullptr;
  }
  std::FILE* stream = ::fdopen(file.fd(), mode);
  // Ownership passes to the stream only once fdopen has succeeded; on failure `file` still owns
  // the descriptor and closes it on return.
  if (stream != nullptr) file.release();
  return stream;
}

bool File::close() {
  if (fd_ < 0) return true;
  // fd_ is cleared before the call, so the object no longer refers to the descriptor whatever
  // close returns.
  int fd = std::exchange(fd_, -1);
  // Linux releases the descriptor even when close fails, so no retry.
  return fileSystem().close(fd) == 0 || fail();
}

int File::release() { return std::exchange(fd_, -1); }

std::size_t File::read(void* buffer, std::size_t count) {
  return transferAll(count, Direction::kRead, &error_, [&](std::size_t done) {
    return fileSystem().read(fd_, static_cast<char*>(buffer) + done, count - done);
  });
}

std::size_t File::readAt(void* buffer, std::size_t count, std::uint64_t offset) {
  return transferAll(count, Direction::kRead, &error_, [&](std::size_t done) {
    // Each retry adds `done` to the offset, so a short pread continues where the last one ended
    // and the file position stays where it was.
    return fileSystem().pread(fd_, static_cast<char*>(buffer) + done, count - done,
                              static_cast<off_t>(offset + done));
  });
}

std::size_t File::write(const void* buffer, std::size_t count) {
  return transferAll(count, Direction::kWrite, &error_, [&](std::size_t done) {
    return fileSystem().write(fd_, static_cast<const char*>(buffer) + done, count - done);
  });
}

std::size_t File::writeAt(const void* buffer, std::size_t count, std::uint64_t offset) {
  return transferAll(count, Direction::kWrite, &error_, [&](std::size_t done) {
    return fileSystem().pwrite(fd_, static_cast<const char*>(buffer) + done, count - done,
                               static_cast<off_t>(offset + done));
  });
}

std::int64_t File::seek(std::int64_t offset, int whence) {
  // On failure lseek gives -1, which is returned after error_ has been set.
  off_t position = fileSystem().lseek(fd_, static_cast<off_t>(offset), whence);
  if (position < 0) fail();
  return position;
}

std::int64_t File::size() {
  struct stat status {};
  if (fileSystem().fstat(fd_, &status) != 0) {
    fail();
    return -1;
  }
  return status.st_size;
}

bool File::truncate(std::uint64_t length) {
  int result;
  do {
    // Only EINTR is retried; any other failure ends in fail().
    result = fileSystem().ftruncate(fd_, static_cast<off_t>(length));
  } while (result != 0 && errno == EINTR);
  return result == 0 || fail();
}

bool File::sync() { return fileSystem().fsync(fd_) == 0 || fail(); }

bool File::syncData() { return fileSystem().fdatasync(fd_) == 0 || fail(); }

}  // namespace tagwr
