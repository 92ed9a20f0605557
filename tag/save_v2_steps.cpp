#include "tag/save_v2_steps.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "support/big_endian.h"
#include "support/file.h"
#include "support/file_copy.h"
#include "support/file_system.h"
#include "support/log.h"

namespace tagwr {
namespace {

constexpr std::size_t kHeaderBytes = 10;
constexpr int kHighestVersion = 4;
constexpr std::uint8_t kFooterFlag = 0x10;

}  // namespace

std::string rewriteTarget(const std::string& path) {
  std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
  if (resolved == nullptr) return path;
  return resolved.get();
}

bool sameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat sa {};
  struct stat sb {};
  if (fileSystem().stat(a.c_str(), &sa, true) != 0 || fileSystem().stat(b.c_str(), &sb, true) != 0) {
    return false;
  }
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool mayRewrite(const std::string& path) {
  File probe;
  if (probe.open(path, O_RDWR)) return true;
  logMessage(kLogError, "Failed to open the file '%s' for writing (error: %s)", path.c_str(),
             std::strerror(probe.error()));
  return false;
}

std::int64_t v2TagEnd(File& source) {
  std::uint8_t header[kHeaderBytes];
  const std::size_t got = source.readAt(header, sizeof header, 0);
  if (got < sizeof header && source.error() != 0) return -1;
  if (source.seek(0) != 0) return -1;
  if (got < sizeof header || std::memcmp(header, "ID3", 3) != 0) return 0;
  if (header[3] > kHighestVersion) {
    logMessage(kLogError, "ID3 tag version 2.%d is incompatible (max 2.%d)", header[3],
               kHighestVersion);
  }
  const std::uint8_t flags = header[5];
  if (flags != 0 && (flags & (0x80 | 0x40 | 0x10)) == 0) return 0;
  std::int64_t end = static_cast<std::int64_t>(kHeaderBytes + readSynchsafe32(header + 6));
  // A version 4 footer repeats the header after the frames; it belongs to
  // the tag, not to the audio behind it.
  if (header[3] >= kHighestVersion && (flags & kFooterFlag) != 0) {
    std::uint8_t footer[3];
    if (source.readAt(footer, sizeof footer, static_cast<std::uint64_t>(end)) == sizeof footer &&
        std::memcmp(footer, "3DI", 3) == 0) {
      end += kHeaderBytes;
    }
  }
  return end;
}

bool copyRest(File& source, File& destination, std::int64_t from) {
  const std::int64_t size = source.size();
  if (size < 0 || from < 0 || from > size) return false;
  if (source.seek(from) != from) return false;
  const std::uint64_t want = static_cast<std::uint64_t>(size - from);
  if (want == 0) return true;
  int error = 0;
  return copyStream(source, destination, want, &error) == want && error == 0;
}

}  // namespace tagwr
