// Runs the track-information scan over arbitrary bytes, in full and in quick
// mode, and checks what a successful scan promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "mpeg/byte_source.h"
#include "mpeg/track_info.h"
#include "support/log.h"

namespace {

// Passed as the scan's progress callback; it ignores both arguments and returns true on every
// call.
bool ignoreProgress(const char*, int) { return true; }

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    tagwr::logSetLevelLimit(0);
    return true;
  }();
  (void)quiet;
  // Each input is scanned twice, once with mode 0 and once in quick mode, each time with a fresh
  // source and info so the first pass leaves nothing behind for the second.
  for (int mode : {0, tagwr::kQuickScanMode}) {
    tagwr::MemoryByteSource source(data, size);
    tagwr::MpegAudioInfo info;
    if (!tagwr::scanMpegAudio(source, 0, mode, ignoreProgress, "fuzz.mp3", &info)) continue;
    // The first frame's 4-byte header must lie wholly inside the input.
    check(info.firstframe >= 0 && static_cast<std::uint64_t>(info.firstframe) + 4 <= size);
    check(info.kbps > 0 && info.kbps <= 448);
    check(info.frames >= 1);
    check(info.layer == 0 || info.layer == 2);
    // With kbps 128, lengthDivisor is 128000; for a 1000-byte input with firstframe 100,
    // lengthTotal is 7200 bits.
    check(info.lengthDivisor == std::uint64_t{info.kbps} * 1000);
    check(info.lengthTotal == (size - static_cast<std::uint64_t>(info.firstframe)) * 8);
    check(!info.bitratetext.empty() && info.bitratetext.size() <= 63);
    check(info.encoderinfo.size() <= 255);
    // Only the quick mode may report an estimated result.
    check(mode == tagwr::kQuickScanMode || !info.estimated);
  }
  return 0;
}
