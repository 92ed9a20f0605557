// A read window over a ByteSource for the frame walk: reads are served from
// one buffer (64 KiB by default) that is refilled only when a request leaves
// it, so stepping from header to header within the window costs no system
// call. Offsets are absolute; the reader keeps no cursor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mpeg/byte_source.h"

namespace tagwr {

class BufferedReader {
 public:
  static constexpr std::size_t kDefaultWindowBytes = 64 * 1024;
  // byteAt results besides 0..255.
  static constexpr int kEnd = -1;
  static constexpr int kError = -2;

  // Borrows `source` for the lifetime of the reader. `windowBytes` > 0.
  explicit BufferedReader(ByteSource& source, std::size_t windowBytes = kDefaultWindowBytes);
  BufferedReader(const BufferedReader&) = delete;
  BufferedReader& operator=(const BufferedReader&) = delete;

  // Copies up to `count` bytes at `offset` into `dest`. Returns the number
  // copied, fewer than `count` only at the end of the data, or -1 on a read
  // error.
  std::int64_t read(std::uint64_t offset, std::uint8_t* dest, std::size_t count);

  // The byte at `offset`, kEnd past the end of the data, kError on a read
  // error.
  int byteAt(std::uint64_t offset) {
    if (offset >= start_ && offset - start_ < filled_) return window_[offset - start_];
    std::uint8_t byte = 0;
    std::int64_t got = read(offset, &byte, 1);
    if (got < 0) return kError;
    return got == 0 ? kEnd : byte;
  }

 private:
  // Refills the window from `offset`. Returns false on a read error.
  bool fill(std::uint64_t offset);

  ByteSource& source_;
  std::vector<std::uint8_t> window_;
  std::uint64_t start_ = 0;   // offset of window_[0]
  std::size_t filled_ = 0;    // valid bytes in the window
  bool endInWindow_ = false;  // the data ends at start_ + filled_
};

}  // namespace tagwr
