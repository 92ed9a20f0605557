// Opens MP3 files as the editor does (both tags, the audio scan) and reports
// files per second. Usage: open_tracks full|quick FILE...
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "mpeg/track_info.h"
#include "support/log.h"
#include "tag/id3_tag.h"

int main(int argc, char** argv) {
  if (argc < 3 || (std::strcmp(argv[1], "full") != 0 && std::strcmp(argv[1], "quick") != 0)) {
    std::fprintf(stderr, "usage: %s full|quick FILE...\n", argv[0]);
    return 2;
  }
  tagwr::logSetLevelLimit(0);
  const int mode = std::strcmp(argv[1], "quick") == 0 ? tagwr::kQuickScanMode : 0;
  int scanned = 0;
  std::uint64_t frames = 0;
  const auto begin = std::chrono::steady_clock::now();
  for (int i = 2; i < argc; ++i) {
    tagwr::ID3Tag track;
    if (track.open(argv[i], mode, nullptr, false)) {
      ++scanned;
      frames += track.frames;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::printf("%-6s %6d files %10llu frames %8.3f s %10.1f files/s\n", argv[1], scanned,
              static_cast<unsigned long long>(frames), seconds,
              seconds > 0 ? scanned / seconds : 0.0);
  return scanned == argc - 2 ? 0 : 1;
}
