/*
 * Reads bytes at absolute offsets, either from a descriptor, looping until the request is filled
 * or the file ends, or from a caller-owned buffer, where the request is clamped to what remains.
 */
#include "mpeg/byte_source.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace tagwr {

std::int64_t FileByteSource::size() {
  struct stat info {};
  if (fstat(fd_, &info) != 0) return -1;
  return static_cast<std::int64_t>(info.st_size);
}

std::int64_t FileByteSource::readAt(std::uint64_t offset, std::uint8_t* dest, std::size_t count) {
  // The sum offset + done must stay within off_t, and the test at the loop head compares by
  // subtraction so that the sum itself never wraps.
  constexpr auto kMaxOffset = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
  std::size_t done = 0;
  while (done < count) {
    if (offset > kMaxOffset - done) break;  // beyond any file: nothing more to read
    ssize_t got = pread(fd_, dest + done, count - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      // An interrupted call moved no bytes, so the same read is retried.
      if (errno == EINTR) continue;
      return -1;
    }
    // Zero means end of file, so the bytes copied so far are returned as a short count.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<std::int64_t>(done);
}

std::int64_t MemoryByteSource::readAt(std::uint64_t offset, std::uint8_t* dest, std::size_t count) {
  if (offset >= size_) return 0;
  std::size_t available = size_ - static_cast<std::size_t>(offset);
  std::size_t n = count < available ? count : available;
  if (n > 0) std::memcpy(dest, data_ + offset, n);
  return static_cast<std::int64_t>(n);
}

}  // namespace tagwr
