/*
 * Serves reads from a single window that fill reloads from the ByteSource. read copies from the
 * window when the request fits or the data is known to end inside it. Otherwise it refills at the
 * requested offset, or bypasses the window for requests larger than it.
 */
#include "mpeg/buffered_reader.h"

#include <cstring>

namespace tagwr {

BufferedReader::BufferedReader(ByteSource& source, std::size_t windowBytes)
    : source_(source), window_(windowBytes > 0 ? windowBytes : 1) {}

bool BufferedReader::fill(std::uint64_t offset) {
  std::int64_t got = source_.readAt(offset, window_.data(), window_.size());
  if (got < 0) {
    filled_ = 0;
    endInWindow_ = false;
    return false;
  }
  start_ = offset;
  filled_ = static_cast<std::size_t>(got);
  // A short fill marks the end of the data, so later reads past windowEnd return 0 without
  // touching the source.
  endInWindow_ = filled_ < window_.size();
  return true;
}

std::int64_t BufferedReader::read(std::uint64_t offset, std::uint8_t* dest, std::size_t count) {
  if (count == 0) return 0;
  const std::uint64_t windowEnd = start_ + filled_;
  const bool startsInWindow = offset >= start_ && offset < windowEnd;
  // With start_ 0, filled_ 100 and the end in the window, read(90, dest, 20) copies 10 bytes.
  if (startsInWindow && (count <= windowEnd - offset || endInWindow_)) {
    std::size_t n = static_cast<std::size_t>(windowEnd - offset);
    if (count < n) n = count;
    std::memcpy(dest, window_.data() + (offset - start_), n);
    return static_cast<std::int64_t>(n);
  }
  if (endInWindow_ && offset >= windowEnd) return 0;
  if (count > window_.size()) return source_.readAt(offset, dest, count);
  if (!fill(offset)) return -1;
  std::size_t n = count < filled_ ? count : filled_;
  if (n > 0) std::memcpy(dest, window_.data(), n);
  return static_cast<std::int64_t>(n);
}

}  // namespace tagwr
