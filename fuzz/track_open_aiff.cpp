// Fuzz target: opening an AIFF track whose bytes are the input. The bytes
// are written to a file with the ".aif" extension in a private temporary
// folder, then opened as a track with a full scan; an even input length
// tolerates AIFF size inconsistencies, an odd one does not.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/log.h"
#include "tag/id3_tag.h"

namespace {

std::string trackPath() {
  char pattern[] = "/tmp/tagwr-fuzz-aiff-XXXXXX";
  const char* folder = mkdtemp(pattern);
  return folder != nullptr ? std::string(folder) + "/track.aif" : std::string();
}

bool writeAll(const std::string& path, const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return done == size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    tagwr::LogSettings settings;
    settings.levelLimit = 6;
    tagwr::logOpen("/dev/null", settings);
    return trackPath();
  }();
  if (path.empty() || !writeAll(path, data, size)) return 0;
  tagwr::ID3Tag tag;
  tag.ignoreaiffcorruption = size % 2 == 0;
  tag.open(path.c_str(), 0, nullptr, false);
  return 0;
}
