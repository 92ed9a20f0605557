// Saves a changed title into each MP3 file named on the command line, the
// way the command-line tool does (open with the write check, set the title,
// saveV2 with the automatic version, which rewrites the file through a
// temporary file and verifies it), and reports files per second.
// Usage: save_tracks TITLE FILE...
#include <chrono>
#include <cstdio>
#include <string>

#include "support/log.h"
#include "support/unicode_text.h"
#include "tag/id3_tag.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s TITLE FILE...\n", argv[0]);
    return 2;
  }
  tagwr::logSetLevelLimit(0);
  constexpr int kQuickScan = 2;
  int saved = 0;
  int failed = 0;
  const auto begin = std::chrono::steady_clock::now();
  for (int i = 2; i < argc; ++i) {
    tagwr::ID3Tag track;
    track.open(argv[i], kQuickScan, nullptr, true);
    if (track.path == nullptr) {
      ++failed;
      continue;
    }
    tagwr::setFromCommandLine(track.tagdata.title,
                              (std::string(argv[1]) + " " + std::to_string(i)).c_str());
    track.tagdata.enabled = true;
    if (track.saveV2({}) == 0) {
      ++saved;
    } else {
      ++failed;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::printf("%-8s %6d files %8.3f s %10.1f files/s%s\n", "tagwr", saved, seconds, saved / seconds,
              failed != 0 ? "  (some failed)" : "");
  return failed == 0 ? 0 : 1;
}
