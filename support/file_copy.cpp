/*
 * Copies file contents through File descriptors. copyStream first asks the kernel's
 * copy_file_range for chunks of up to 16 MiB, and switches for good to a 64 KiB read/write loop
 * once the kernel reports that it cannot serve this pair of files. copyFile opens both files as
 * regular files and streams the whole source; moveFile tries a rename and falls back on copyFile.
 */
#include "support/file_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "support/file.h"
#include "support/file_system.h"

namespace tagwr {
namespace {

constexpr std::size_t kBlockBytes = 65536;
// Larger requests let the kernel share whole extents.
constexpr std::size_t kKernelCopyBytes = 16u << 20;

// Errors after which copy_file_range cannot serve these two files at all and
// the read/write loop takes over.
bool kernelCopyUnsupported(int error) {
  return error == ENOSYS || error == EXDEV || error == EINVAL || error == EOPNOTSUPP ||
         error == EBADF || error == ETXTBSY;
}

}  // namespace

std::uint64_t copyStream(File& from, File& to, std::uint64_t count, int* error) {
  // count 0 means copy to the end: `left` is then a full chunk every round, and only a zero-byte
  // kernel copy, a short read or a failure ends the loop.
  const bool toEnd = count == 0;
  std::uint64_t copied = 0;
  int failure = 0;
  bool kernelCopy = true;
  std::vector<char> buffer;

  while (toEnd || copied < count) {
    std::uint64_t left = toEnd ? kKernelCopyBytes : count - copied;
    if (kernelCopy) {
      std::size_t ask = left < kKernelCopyBytes ? static_cast<std::size_t>(left) : kKernelCopyBytes;
      ssize_t n = fileSystem().copyFileRange(from.fd(), to.fd(), ask);
      if (n > 0) {
        copied += static_cast<std::uint64_t>(n);
        continue;
      }
      if (n == 0) break;  // end of the source
      if (errno == EINTR) continue;
      // Any other error is a real failure and ends the copy instead of retrying with read/write.
      if (!kernelCopyUnsupported(errno)) {
        failure = errno;
        break;
      }
      kernelCopy = false;
    }

    if (buffer.empty()) buffer.resize(kBlockBytes);
    // Example: count 100000 with the read/write loop in use asks 65536 bytes, then 34464. A read
    // shorter than asked ends the loop with from.error(), which is 0 at a clean end of file.
    std::size_t ask = left < kBlockBytes ? static_cast<std::size_t>(left) : kBlockBytes;
    std::size_t got = from.read(buffer.data(), ask);
    std::size_t written = got > 0 ? to.write(buffer.data(), got) : 0;
    copied += written;
    if (written < got) {
      failure = to.error();
      break;
    }
    if (got < ask) {
      failure = from.error();
      break;
    }
  }
  if (error != nullptr) *error = failure;
  return copied;
}

int copyFile(const std::string& source, const std::string& destination) {
  if (source.empty() || destination.empty()) return kCopyMissingPath;
  File from;
  if (!from.openRegular(source, O_RDONLY)) return from.error();
  File to;
  if (!to.openRegular(destination, O_WRONLY | O_CREAT | O_TRUNC, 0666)) return to.error();
  int error = 0;
  copyStream(from, to, 0, &error);
  if (error != 0) return error;
  // The close result is checked because close can report a write that did not reach the disk.
  if (!to.close()) return to.error();
  return kCopyDone;
}

int moveFile(const std::string& source, const std::string& destination) {
  if (source.empty() || destination.empty()) return kCopyMissingPath;
  if (fileSystem().rename(source.c_str(), destination.c_str()) == 0) return kCopyDone;
  int result = copyFile(source, destination);
  // The source is removed only after a complete copy; the result of unlink does not change the
  // return value.
  if (result == kCopyDone) fileSystem().unlink(source.c_str());
  return result;
}

}  // namespace tagwr
