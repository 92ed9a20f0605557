// Arbitrary bytes through the stream checker: a check pass with its summary,
// then a repair pass into memory, then a check of the repaired bytes. Any
// input must end without a fault, an overread or a hang.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>

#include "mpeg/stream_check.h"
#include "mpeg/stream_output.h"

namespace {

// Swallows the checker's messages (formatting still runs).
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  NullBuffer buffer;
  std::ostream sink(&buffer);

  tagwr::StreamCheckState state;
  tagwr::analyseStream(data, size, state, sink, nullptr);
  tagwr::printStreamSummary(state, sink);

  tagwr::MemoryRepairOutput output;
  tagwr::analyseStream(data, size, state, sink, &output);

  const std::vector<std::uint8_t>& repaired = output.bytes();
  tagwr::analyseStream(repaired.data(), repaired.size(), state, sink, nullptr);
  tagwr::printStreamSummary(state, sink);
  return 0;
}
