/*
 * Routes each call of the real FileSystem straight to the POSIX or Linux call of the same meaning,
 * and picks on every call which implementation fileSystem() hands out. A thread-local pointer is
 * consulted first, then a process-wide atomic pointer, then the single real instance. The two
 * scope classes each swap one of these pointers in and put the saved one back on destruction, so
 * nested scopes unwind in reverse order.
 */
#include "support/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace tagwr {
namespace {

class RealFileSystem final : public FileSystem {
 public:
  // O_CLOEXEC is added to every open, so descriptors are not inherited across exec.
  int open(const char* path, int flags, mode_t mode) override {
    return ::open(path, flags | O_CLOEXEC, mode);
  }
  int close(int fd) override { return ::close(fd); }
  ssize_t read(int fd, void* buffer, std::size_t count) override {
    return ::read(fd, buffer, count);
  }
  ssize_t write(int fd, const void* buffer, std::size_t count) override {
    return ::write(fd, buffer, count);
  }
  ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override {
    return ::pread(fd, buffer, count, offset);
  }
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    return ::pwrite(fd, buffer, count, offset);
  }
  off_t lseek(int fd, off_t offset, int whence) override { return ::lseek(fd, offset, whence); }
  int fstat(int fd, struct stat* status) override { return ::fstat(fd, status); }
  int stat(const char* path, struct stat* status, bool follow) override {
    return follow ? ::stat(path, status) : ::lstat(path, status);
  }
  int ftruncate(int fd, off_t length) override { return ::ftruncate(fd, length); }
  int fsync(int fd) override { return ::fsync(fd); }
  int fdatasync(int fd) override { return ::fdatasync(fd); }
  int syncfs(int fd) override { return ::syncfs(fd); }
  int fchmod(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
  int chmod(const char* path, mode_t mode) override { return ::chmod(path, mode); }
  int fchown(int fd, uid_t owner, gid_t group) override { return ::fchown(fd, owner, group); }
  int rename(const char* from, const char* to) override { return ::rename(from, to); }
  int unlink(const char* path) override { return ::unlink(path); }
  int mkdir(const char* path, mode_t mode) override { return ::mkdir(path, mode); }
  // Null offsets make the kernel use and advance the current positions of both descriptors.
  ssize_t copyFileRange(int from, int to, std::size_t count) override {
    return ::copy_file_range(from, nullptr, to, nullptr, count, 0);
  }
  int utimens(const char* path, const struct timespec times[2]) override {
    return ::utimensat(AT_FDCWD, path, times, 0);
  }
};

// Written with release or acq_rel and read with acquire, so a thread that sees a replacement also
// sees the writes made before it was installed.
std::atomic<FileSystem*> installed{nullptr};
thread_local FileSystem* installedForThread = nullptr;

}  // namespace

FileSystem& realFileSystem() {
  // A function-local static, built once on first use; its initialisation is thread-safe.
  static RealFileSystem instance;
  return instance;
}

FileSystem& fileSystem() {
  // The thread's own pointer needs no synchronisation, since only this thread ever writes it.
  if (installedForThread != nullptr) return *installedForThread;
  FileSystem* replacement = installed.load(std::memory_order_acquire);
  return replacement != nullptr ? *replacement : realFileSystem();
}

ThreadFileSystem::ThreadFileSystem(FileSystem& replacement) : previous_(installedForThread) {
  installedForThread = &replacement;
}

ThreadFileSystem::~ThreadFileSystem() { installedForThread = previous_; }

// exchange returns the pointer that was installed before, and the destructor puts it back, so
// scopes must end in the reverse order of their creation.
ScopedFileSystem::ScopedFileSystem(FileSystem& replacement)
    : previous_(installed.exchange(&replacement, std::memory_order_acq_rel)) {}

ScopedFileSystem::~ScopedFileSystem() { installed.store(previous_, std::memory_order_release); }

}  // namespace tagwr
