/*
 * Checks that BufferedReader answers reads and single-byte lookups from a fixed-size window over a
 * ByteSource, and refills that window only when a request falls outside it. CountingSource counts
 * every read that reaches the source, so the tests can see which calls were served from memory.
 * The tests also cover the end of the data and source errors. A final test checks that
 * FileByteSource reads by offset without moving the descriptor's file position, and that a -1
 * descriptor reports -1.
 */
#include "mpeg/buffered_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mpeg/byte_source.h"

namespace tagwr {
namespace {

// Bytes 0..255 repeated; counts the reads that reach it and fails from a
// given offset on.
class CountingSource : public ByteSource {
 public:
  // The default limit of UINT64_MAX means no read in these tests reaches the failing region.
  explicit CountingSource(std::size_t size, std::uint64_t failFrom = UINT64_MAX)
      : failFrom_(failFrom) {
    // The byte at each offset is the offset modulo 256, so with 100 bytes every expected value
    // equals its offset.
    for (std::size_t i = 0; i < size; ++i) bytes_.push_back(static_cast<std::uint8_t>(i));
  }
  std::int64_t size() override { return static_cast<std::int64_t>(bytes_.size()); }
  std::int64_t readAt(std::uint64_t offset, std::uint8_t* dest, std::size_t count) override {
    ++reads;
    // The whole request fails once its end passes failFrom_, even if it starts below it: 40 + 16 =
    // 56 > 50.
    if (offset + count > failFrom_) return -1;
    // MemoryByteSource over the vector handles short reads at the end of the data.
    return MemoryByteSource(bytes_.data(), bytes_.size()).readAt(offset, dest, count);
  }
  int reads = 0;

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint64_t failFrom_;
};

TEST(BufferedReader, ServesReadsFromTheWindow) {
  CountingSource source(100);
  BufferedReader reader(source, 16);
  std::uint8_t buf[40];
  // This first call fills the 16-byte window from offset 10, covering [10, 26).
  ASSERT_EQ(reader.read(10, buf, 4), 4);
  EXPECT_EQ(buf[0], 10);
  EXPECT_EQ(buf[3], 13);
  EXPECT_EQ(reader.byteAt(25), 25);  // window [10, 26)
  EXPECT_EQ(source.reads, 1);
  // A read that leaves the window refills it from its own offset.
  ASSERT_EQ(reader.read(24, buf, 4), 4);
  // 24 + 4 = 28 passes 26, so the window is refilled as [24, 40).
  EXPECT_EQ(buf[0], 24);
  EXPECT_EQ(buf[3], 27);
  EXPECT_EQ(source.reads, 2);
  // Backwards, before the window.
  EXPECT_EQ(reader.byteAt(3), 3);
  EXPECT_EQ(source.reads, 3);
  // Larger than the window: read directly.
  ASSERT_EQ(reader.read(50, buf, 40), 40);
  EXPECT_EQ(buf[39], 89);
}

TEST(BufferedReader, EndOfData) {
  CountingSource source(100);
  BufferedReader reader(source, 16);
  std::uint8_t buf[8];
  // Only 4 of the 8 bytes exist, since 96 + 4 reaches the 100-byte end.
  EXPECT_EQ(reader.read(96, buf, 8), 4);
  EXPECT_EQ(buf[3], 99);
  EXPECT_EQ(reader.byteAt(99), 99);
  const int reads = source.reads;
  EXPECT_EQ(reader.byteAt(100), BufferedReader::kEnd);
  EXPECT_EQ(reader.read(150, buf, 8), 0);
  EXPECT_EQ(source.reads, reads);  // the end is known from the last fill
  EXPECT_EQ(reader.read(0, buf, 0), 0);
}

TEST(BufferedReader, ReadErrors) {
  CountingSource source(100, 50);
  BufferedReader reader(source, 16);
  EXPECT_EQ(reader.byteAt(20), 20);
  // Filling the window at 40 asks for [40, 56), which crosses the limit of 50, so the lookup
  // reports kError.
  EXPECT_EQ(reader.byteAt(40), BufferedReader::kError);
  std::uint8_t buf[4];
  EXPECT_EQ(reader.read(60, buf, 4), -1);
  // Still good before the failing region.
  EXPECT_EQ(reader.byteAt(5), 5);
}

TEST(FileByteSource, ReadsByOffsetAndLeavesThePositionAlone) {
  std::string path = ::testing::TempDir() + "tagwr-bytes-" + std::to_string(getpid());
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("0123456789", f);
  std::fclose(f);
  FILE* in = std::fopen(path.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  std::fseek(in, 3, SEEK_SET);
  FileByteSource source(fileno(in));
  EXPECT_EQ(source.size(), 10);
  std::uint8_t buf[8] = {};
  EXPECT_EQ(source.readAt(6, buf, 8), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 4), "6789");
  EXPECT_EQ(source.readAt(10, buf, 8), 0);
  // offset + 8 wraps past UINT64_MAX, but the read still returns 0.
  EXPECT_EQ(source.readAt(UINT64_MAX - 2, buf, 8), 0);
  // The fseek to 3 must still hold after the readAt calls.
  EXPECT_EQ(std::ftell(in), 3);
  std::fclose(in);
  std::remove(path.c_str());

  FileByteSource closed(-1);
  EXPECT_EQ(closed.size(), -1);
  EXPECT_EQ(closed.readAt(0, buf, 1), -1);
}

}  // namespace
}  // namespace tagwr
