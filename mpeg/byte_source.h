// Random-access byte input for the audio analysis: an open file descriptor
// read with pread, or a block of memory (tests and fuzzing). Offsets and sizes
// are 64-bit; nothing here changes the file position of a descriptor.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tagwr {

class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Size in bytes, or -1 when it cannot be determined.
  virtual std::int64_t size() = 0;

  // Copies up to `count` bytes starting at `offset` into `dest`. Returns the
  // number copied, fewer than `count` only at the end of the data (0 there),
  // or -1 on a read error.
  virtual std::int64_t readAt(std::uint64_t offset, std::uint8_t* dest, std::size_t count) = 0;
};

// Reads a descriptor the caller keeps open for the lifetime of this object.
class FileByteSource final : public ByteSource {
 public:
  explicit FileByteSource(int fd) : fd_(fd) {}
  FileByteSource(const FileByteSource&) = delete;
  FileByteSource& operator=(const FileByteSource&) = delete;

  // The size from fstat of the descriptor.
  std::int64_t size() override;
  // pread, repeated after interruptions and short transfers.
  std::int64_t readAt(std::uint64_t offset, std::uint8_t* dest, std::size_t count) override;

 private:
  int fd_;
};

// Reads bytes the caller keeps alive for the lifetime of this object.
class MemoryByteSource final : public ByteSource {
 public:
  MemoryByteSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::int64_t size() override { return static_cast<std::int64_t>(size_); }
  std::int64_t readAt(std::uint64_t offset, std::uint8_t* dest, std::size_t count) override;

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

}  // namespace tagwr
