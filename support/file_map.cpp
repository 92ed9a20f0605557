/*
 * Maps a file privately into a page-rounded anonymous reservation, so that at least one zero page
 * follows its bytes. map opens the file through File, sizes the reservation, lays the file over
 * its start with MAP_FIXED, and records base, length and size. unmap releases the whole
 * reservation and clears all three. Both map and move assignment call it before taking on a new
 * mapping.
 */
#include "support/file_map.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <utility>

#include "support/file.h"

namespace tagwr {

MappedFile::~MappedFile() { unmap(); }

// The source is left empty so that its destructor unmaps nothing; its error number is copied, not
// cleared.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : base_(std::exchange(other.base_, nullptr)),
      length_(std::exchange(other.length_, 0)),
      size_(std::exchange(other.size_, 0)),
      error_(other.error_) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    unmap();
    base_ = std::exchange(other.base_, nullptr);
    length_ = std::exchange(other.length_, 0);
    size_ = std::exchange(other.size_, 0);
    error_ = other.error_;
  }
  return *this;
}

void MappedFile::unmap() {
  if (base_ != nullptr) munmap(base_, length_);
  base_ = nullptr;
  length_ = 0;
  size_ = 0;
}

bool MappedFile::map(const std::string& path) {
  unmap();
  error_ = 0;
  File file;
  if (!file.openRegular(path, O_RDONLY)) {
    error_ = file.error();
    return false;
  }
  std::int64_t size = file.size();
  if (size < 0) {
    error_ = file.error();
    return false;
  }
  // An empty file fails with error() still 0, since it was reset above.
  if (size == 0) return false;

  const std::uint64_t page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  // Pages to cover the file, plus one spare: 5000 bytes with 4096-byte pages give 2 + 1 = 3 pages
  // (12288 bytes), and exactly 4096 bytes give 1 + 1 = 2 pages.
  const std::uint64_t pages = (static_cast<std::uint64_t>(size) + page - 1) / page + 1;
  // Keeps pages * page within size_t before the multiplication is done.
  if (pages > std::numeric_limits<std::size_t>::max() / page) {
    error_ = ENOMEM;
    return false;
  }
  const std::size_t length = static_cast<std::size_t>(pages * page);

  // Reserve the whole range as zero pages, then lay the file over its start:
  // the spare page stays zero even when the size is a multiple of the page.
  void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) {
    error_ = errno;
    return false;
  }
  const std::size_t fileLength = static_cast<std::size_t>(size);
  if (mmap(base, fileLength, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, file.fd(), 0) ==
      MAP_FAILED) {
    error_ = errno;
    // The whole reservation is released, not just the part the file was meant to cover.
    munmap(base, length);
    return false;
  }
  base_ = base;
  length_ = length;
  size_ = static_cast<std::uint64_t>(size);
  return true;
}

}  // namespace tagwr
