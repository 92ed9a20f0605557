// Scans MP3 files with the track-information scan and reports files per
// second. Usage: open_tracks full|quick FILE...
// The scan starts behind an ID3v2 tag when the file has one, as the track
// opener does.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "mpeg/track_info.h"
#include "support/log.h"

namespace {

std::uint64_t id3v2Size(int fd) {
  unsigned char h[10];
  if (pread(fd, h, sizeof h, 0) != 10 || std::memcmp(h, "ID3", 3) != 0) return 0;
  std::uint64_t size = 0;
  for (int i = 6; i < 10; ++i) size = (size << 7) | (h[i] & 0x7F);
  return size + 10;
}

}  // namespace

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
    int fd = open(argv[i], O_RDONLY);
    if (fd < 0) continue;
    tagwr::MpegAudioInfo info;
    if (tagwr::scanMpegAudio(fd, id3v2Size(fd), mode, nullptr, argv[i], &info)) {
      ++scanned;
      frames += info.frames;
    }
    close(fd);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::printf("%-6s %6d files %10llu frames %8.3f s %10.1f files/s\n", argv[1], scanned,
              static_cast<unsigned long long>(frames), seconds,
              seconds > 0 ? scanned / seconds : 0.0);
  return scanned == argc - 2 ? 0 : 1;
}
