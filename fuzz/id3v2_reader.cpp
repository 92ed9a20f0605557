// Fuzz target: the ID3v2 reader on arbitrary tag bytes. The revision byte of
// the header, which the reader ignores, chooses `tagtype` (0..2) and whether
// Unicode text is kept, so that every path is reachable from one input.
#include <cstddef>
#include <cstdint>

#include "support/log.h"
#include "tag/id3_tag.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool logReady = [] {
    tagwr::LogSettings settings;
    settings.levelLimit = 6;
    return tagwr::logOpen("/dev/null", settings);
  }();
  (void)logReady;
  tagwr::ID3Tag tag;
  const std::uint8_t options = size > 4 ? data[4] : 0;
  tag.tagtype = options % 3;
  tag.readV2(data, size, (options & 4) == 0);
  return 0;
}
