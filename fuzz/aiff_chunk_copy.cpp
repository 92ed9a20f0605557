// Fuzz target: the AIFF chunk copy that saving and removing the ID3v2 tag
// use, on input bytes as the source file. The first input byte chooses the
// options (ignore corruption, stop after or start after the sound chunk).
// Whenever the copy succeeds, the copy must be a well-formed form: its size
// field equals its length - 8, and its chunks fill it exactly.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "support/byte_order.h"
#include "support/file.h"
#include "support/log.h"
#include "tag/aiff_write.h"

namespace {

std::vector<std::uint8_t> contents(tagwr::File& file) {
  const std::int64_t size = file.size();
  std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
  if (!bytes.empty() && file.readAt(bytes.data(), bytes.size(), 0) != bytes.size()) std::abort();
  return bytes;
}

void checkForm(const std::vector<std::uint8_t>& out, bool headerCopied) {
  if (!headerCopied) return;
  if (out.size() < 12 || tagwr::readBE32(out.data() + 4) != out.size() - 8) std::abort();
  std::size_t pos = 12;
  while (pos + 8 <= out.size()) {
    const std::uint32_t size = tagwr::readBE32(out.data() + pos + 4);
    pos += 8 + size + size % 2;
  }
  if (pos != out.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    tagwr::LogSettings settings;
    settings.levelLimit = 6;
    return tagwr::logOpen("/dev/null", settings);
  }();
  (void)quiet;
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  tagwr::File source(memfd_create("source", MFD_CLOEXEC));
  tagwr::File destination(memfd_create("destination", MFD_CLOEXEC));
  if (!source.isOpen() || !destination.isOpen()) return 0;
  if (!source.writeAll(data + 1, size - 1)) return 0;

  tagwr::AiffCopyOptions options;
  options.ignoreCorruption = (mode & 1) != 0;
  if ((mode & 6) == 2) options.stopAfter = "SSND";
  if ((mode & 6) == 4) options.startAfter = "SSND";
  if (tagwr::copyAiffChunks(source, destination, options) == tagwr::kAiffCopied) {
    checkForm(contents(destination), options.startAfter == nullptr);
  }
  return 0;
}
