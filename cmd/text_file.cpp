#include "cmd/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "support/text_convert.h"

namespace tagwr {
namespace {

// Closes the descriptor it owns.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string utf16FileToUtf8(const std::string& bytes, bool bigEndian) {
  std::size_t unitCount = (bytes.size() - 2) / 2;
  if (unitCount == 0) return "";
  std::vector<std::uint16_t> units(unitCount);
  for (std::size_t i = 0; i < unitCount; ++i) {
    auto first = static_cast<unsigned char>(bytes[2 + 2 * i]);
    auto second = static_cast<unsigned char>(bytes[3 + 2 * i]);
    units[i] =
        static_cast<std::uint16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  // One unit gives at most three UTF-8 bytes (a surrogate pair gives four),
  // plus the terminator.
  std::vector<char> utf8(unitCount * 3 + 1, '\0');
  // A negative result still leaves a terminated partial text: keep what was
  // converted up to the fault (a high surrogate at the very end, say).
  utf16ToUtf8(units.data(), unitCount, utf8.data(), utf8.size());
  return std::string(utf8.data());
}

}  // namespace

std::string decodeTextFileBytes(const std::string& bytes) {
  if (bytes.size() >= 2) {
    auto first = static_cast<unsigned char>(bytes[0]);
    auto second = static_cast<unsigned char>(bytes[1]);
    if (first == 0xFF && second == 0xFE) return utf16FileToUtf8(bytes, false);
    if (first == 0xFE && second == 0xFF) return utf16FileToUtf8(bytes, true);
  }
  std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  std::size_t end = bytes.find('\0', start);
  return bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TextFile readTextFile(const std::string& path) {
  TextFile result;
  FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    result.status = TextFileStatus::kOpenFailed;
    result.error = errno;
    return result;
  }
  // Read to the end rather than trusting the size from stat: a pipe such as
  // /dev/stdin reports 0, and a file may change while it is read.
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.status = TextFileStatus::kReadFailed;
      result.error = errno;
      return result;
    }
    if (got == 0) break;
    if (bytes.size() + static_cast<std::size_t>(got) > kMaxTextFileBytes) {
      result.status = TextFileStatus::kReadFailed;
      result.error = EFBIG;
      return result;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  result.text = decodeTextFileBytes(bytes);
  return result;
}

}  // namespace tagwr
