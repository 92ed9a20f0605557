// An open file descriptor that closes itself, with the read, write, seek and
// truncate steps the engine needs. Every call goes through fileSystem(), so a
// test can make any of them fail. Offsets and sizes are 64-bit.
//
// Reads and writes continue after short transfers and after EINTR; a result
// shorter than asked means end of file (reads) or an error, and error() then
// holds the system error number (0 at a clean end of file).
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace tagwr {

// The error number File::openRegular gives for a FIFO, device or socket.
// Linux has no error of its own for "not a regular file"; EINVAL is what
// other calls answer for an object of the wrong kind.
inline constexpr int kNotRegularFile = EINVAL;

class File {
 public:
  File() = default;
  // Takes ownership of an open descriptor.
  explicit File(int fd) : fd_(fd) {}
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens `path` with open(2) flags; closes any descriptor held before.
  // Returns true on success; on failure error() holds errno.
  bool open(const std::string& path, int flags, mode_t mode = 0666);

  // Opens `path` like open() but only when it names a regular file (or a
  // symbolic link to one). The open itself never blocks: a FIFO, a device or
  // a socket under a track's name would otherwise hang the process in
  // open(2) or in the first read. Such a file is closed again at once and
  // refused with error() EISDIR for a folder and kNotRegularFile otherwise.
  // The descriptor returned is in blocking mode.
  bool openRegular(const std::string& path, int flags, mode_t mode = 0666);
  // Like openRegular, but a character device (/dev/null, a terminal) is
  // accepted too: for files the process writes out, not for tracks.
  bool openRegularOrDevice(const std::string& path, int flags, mode_t mode = 0666);

  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // The system error number of the last failed call, 0 when none failed.
  int error() const { return error_; }

  // Closes the descriptor. Returns false when close(2) reported an error (a
  // write may not have reached the disk); the descriptor is released anyway.
  bool close();
  // Gives up ownership without closing.
  int release();

  // Reads up to `count` bytes at the current position.
  std::size_t read(void* buffer, std::size_t count);
  // Reads up to `count` bytes at `offset`; the position does not move.
  std::size_t readAt(void* buffer, std::size_t count, std::uint64_t offset);
  // Writes at the current position; returns the number of bytes written.
  std::size_t write(const void* buffer, std::size_t count);
  bool writeAll(const void* buffer, std::size_t count) { return write(buffer, count) == count; }
  // Writes at `offset`; the position does not move. Returns the number of
  // bytes written.
  std::size_t writeAt(const void* buffer, std::size_t count, std::uint64_t offset);
  bool writeAllAt(const void* buffer, std::size_t count, std::uint64_t offset) {
    return writeAt(buffer, count, offset) == count;
  }

  // lseek(2); returns the new position or -1.
  std::int64_t seek(std::int64_t offset, int whence = SEEK_SET);
  std::int64_t tell() { return seek(0, SEEK_CUR); }
  // Size from fstat(2), or -1.
  std::int64_t size();

  bool truncate(std::uint64_t length);
  bool sync();
  // fdatasync(2): enough for bytes overwritten in place, where neither the
  // size nor the blocks change and the times need not survive a crash.
  bool syncData();

 private:
  bool fail();  // records errno, returns false
  bool openOfKind(const std::string& path, int flags, mode_t mode, bool devices);

  int fd_ = -1;
  int error_ = 0;
};

// Which kinds of file openStream accepts.
enum class StreamTarget {
  kRegularFile,      // File::openRegular: what is read as a picture or a track
  kRegularOrDevice,  // File::openRegularOrDevice: what an export writes
};

// fopen(3) for "rb", "wb", "wb+", "ab" or "ab+" (other modes fail with
// EINVAL) that never blocks in the open and refuses a FIFO, socket or folder
// (and a device, unless `target` allows one) with errno set: an export to a
// FIFO would fill a pipe nobody reads and then wait for ever.
std::FILE* openStream(const std::string& path, const char* mode, StreamTarget target);

}  // namespace tagwr
