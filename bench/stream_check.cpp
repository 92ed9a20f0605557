// Checks MP3 files with the stream checker (check pass and summary, no
// repair) and reports the throughput. Usage: stream_check FILE...
// The checker's messages are discarded; the last line is
// "check <files> files <MiB> MiB <seconds> s <MB/s> MB/s".
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <streambuf>

#include "mpeg/stream_check.h"
#include "support/file_info.h"

namespace {

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE...\n", argv[0]);
    return 2;
  }
  NullBuffer buffer;
  std::ostream sink(&buffer);
  std::uint64_t bytes = 0;
  int problems = 0;
  const auto begin = std::chrono::steady_clock::now();
  for (int i = 1; i < argc; ++i) {
    bytes += tagwr::fileSize(argv[i]);
    const int result = tagwr::checkMpegStream(argv[i], false, sink);
    if (result != 0) ++problems;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  if (problems > 0) std::fprintf(stderr, "%d files reported problems\n", problems);
  std::printf("check %6d files %8.1f MiB %8.3f s %10.1f MB/s\n", argc - 1, bytes / 1048576.0,
              seconds, bytes / 1e6 / seconds);
  return 0;
}
