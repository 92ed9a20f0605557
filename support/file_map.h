// A whole file mapped into memory, private and copy-on-write: the bytes can
// be read and changed in memory, and no change ever reaches the file. The
// mapping is followed by at least one page of zero bytes, so a parser that
// looks a few bytes past the end reads zeros instead of faulting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tagwr {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps `path` (any earlier mapping is released first). False, with error()
  // set, when the file cannot be opened, examined or mapped, and also for an
  // empty file (error() 0 then).
  bool map(const std::string& path);
  void unmap();

  bool isMapped() const { return base_ != nullptr; }
  // The file's bytes; size() of them belong to the file.
  std::uint8_t* data() const { return static_cast<std::uint8_t*>(base_); }
  std::uint64_t size() const { return size_; }
  int error() const { return error_; }

 private:
  void* base_ = nullptr;
  std::size_t length_ = 0;  // mapped bytes: whole pages, one spare page included
  std::uint64_t size_ = 0;
  int error_ = 0;
};

}  // namespace tagwr
