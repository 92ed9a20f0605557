/*
 * Implements the repair output twice: once as a growing byte vector and once as a borrowed file.
 * Both keep their own write position, which write advances, rewind lowers and truncate uses as the
 * new end.
 */
#include "mpeg/stream_output.h"

#include <algorithm>

#include "support/file.h"

namespace tagwr {

bool MemoryRepairOutput::write(const std::uint8_t* data, std::size_t count) {
  const std::size_t at = static_cast<std::size_t>(position_);
  // After a rewind, a write overwrites the bytes already there and grows the vector only past its
  // end.
  if (bytes_.size() < at + count) bytes_.resize(at + count);
  std::copy(data, data + count, bytes_.begin() + static_cast<std::ptrdiff_t>(at));
  position_ += count;
  return true;
}

bool MemoryRepairOutput::rewind(std::uint64_t position) {
  // Rewind only moves backwards; a target beyond the current position is refused.
  if (position > position_) return false;
  position_ = position;
  return true;
}

bool MemoryRepairOutput::patch(std::uint64_t offset, const std::uint8_t* data, std::size_t count) {
  // The check is written as a subtraction so that a huge offset plus count cannot wrap around and
  // pass.
  if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
  std::copy(data, data + count, bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
  return true;
}

bool MemoryRepairOutput::truncate() {
  bytes_.resize(static_cast<std::size_t>(position_));
  return true;
}

FileRepairOutput::FileRepairOutput(File& file) : file_(file) {
  const std::int64_t start = file_.tell();
  // When tell fails, the start is unknown, and every later write, rewind, patch and truncate
  // returns false.
  positionKnown_ = start >= 0;
  position_ = positionKnown_ ? static_cast<std::uint64_t>(start) : 0;
}

bool FileRepairOutput::write(const std::uint8_t* data, std::size_t count) {
  if (!positionKnown_) return false;
  const std::size_t written = file_.write(data, count);
  // On a short write the position still advances by the bytes actually written, but the call
  // reports failure.
  position_ += written;
  return written == count;
}

bool FileRepairOutput::rewind(std::uint64_t position) {
  if (!positionKnown_ || position > position_) return false;
  if (file_.seek(static_cast<std::int64_t>(position)) < 0) return false;
  position_ = position;
  return true;
}

bool FileRepairOutput::patch(std::uint64_t offset, const std::uint8_t* data, std::size_t count) {
  return positionKnown_ && file_.writeAllAt(data, count, offset);
}

bool FileRepairOutput::truncate() { return positionKnown_ && file_.truncate(position_); }

}  // namespace tagwr
