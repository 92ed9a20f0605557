// The system calls through which the file utilities and the save paths of the
// engine touch the disk. Production code uses the real calls; tests install a
// replacement (see tests/testing/fault_file_system.h) that fails a chosen
// call, so that every step of a save can be made to fail in turn.
//
// A replacement is installed either for the calling thread alone
// (ThreadFileSystem: one save on one thread fails while other threads keep
// the real calls) or for the whole process (ScopedFileSystem). The thread's
// own replacement wins.
//
// Every function follows the POSIX convention of the call it stands for: -1
// (or a negative count) with errno set on failure.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <ctime>

namespace tagwr {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual int open(const char* path, int flags, mode_t mode) = 0;
  virtual int close(int fd) = 0;
  virtual ssize_t read(int fd, void* buffer, std::size_t count) = 0;
  virtual ssize_t write(int fd, const void* buffer, std::size_t count) = 0;
  virtual ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) = 0;
  virtual ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) = 0;
  virtual off_t lseek(int fd, off_t offset, int whence) = 0;
  virtual int fstat(int fd, struct stat* status) = 0;
  // Follows symbolic links when `follow` is true (stat), else lstat.
  virtual int stat(const char* path, struct stat* status, bool follow) = 0;
  virtual int ftruncate(int fd, off_t length) = 0;
  virtual int fsync(int fd) = 0;
  // fdatasync(2): the data and only the metadata needed to read it back.
  // A replacement that does not tell the two apart gets an fsync, which is
  // at least as strong, and so sees (and fails) it as one.
  virtual int fdatasync(int fd) { return fsync(fd); }
  // syncfs(2): every file of the file system `fd` is on. A replacement
  // gets an fsync of that one file unless it knows better.
  virtual int syncfs(int fd) { return fsync(fd); }
  virtual int fchmod(int fd, mode_t mode) = 0;
  virtual int chmod(const char* path, mode_t mode) = 0;
  virtual int fchown(int fd, uid_t owner, gid_t group) = 0;
  virtual int rename(const char* from, const char* to) = 0;
  virtual int unlink(const char* path) = 0;
  virtual int mkdir(const char* path, mode_t mode) = 0;
  // copy_file_range(2) between the current positions of both descriptors.
  virtual ssize_t copyFileRange(int from, int to, std::size_t count) = 0;
  // utimensat(2) relative to the working folder, following links.
  virtual int utimens(const char* path, const struct timespec times[2]) = 0;
};

// The plain system calls.
FileSystem& realFileSystem();

// The file system in use on the calling thread: the one a ThreadFileSystem
// installed on this thread, else the one a ScopedFileSystem installed, else
// the real one. Safe to call from any thread.
FileSystem& fileSystem();

// Installs a replacement for the calling thread for its own lifetime and
// restores the previous one. Create and destroy it on the same thread; the
// replacement is only used by that thread (it needs no locking of its own).
class ThreadFileSystem {
 public:
  explicit ThreadFileSystem(FileSystem& replacement);
  ~ThreadFileSystem();
  ThreadFileSystem(const ThreadFileSystem&) = delete;
  ThreadFileSystem& operator=(const ThreadFileSystem&) = delete;

 private:
  FileSystem* previous_;
};

// Installs a replacement for every thread for its own lifetime and restores
// the previous one. The replacement must then be safe to call from every
// thread that touches files meanwhile.
class ScopedFileSystem {
 public:
  explicit ScopedFileSystem(FileSystem& replacement);
  ~ScopedFileSystem();
  ScopedFileSystem(const ScopedFileSystem&) = delete;
  ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

 private:
  FileSystem* previous_;
};

}  // namespace tagwr
