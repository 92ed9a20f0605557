// Copying bytes between open files and copying or moving whole files. Audio
// data passes through these without being held in memory: the kernel copies
// it (copy_file_range, which may also share the blocks) where it can, else a
// read/write loop over 64 KiB blocks does.
#pragma once

#include <cstdint>
#include <string>

namespace tagwr {

class File;

// Result of copyFile and moveFile on success; any other value is a system
// error number, and kCopyMissingPath (ENOENT) also stands for an empty path.
inline constexpr int kCopyDone = -1;
inline constexpr int kCopyMissingPath = 2;

// Copies `count` bytes (0: everything up to the end of the source) from the
// current position of `from` to the current position of `to`; both positions
// advance. Stops early at the end of the source or at the first failed read
// or write. Returns the number of bytes copied; `error` (optional) receives
// the system error number of a failure, 0 when none occurred.
std::uint64_t copyStream(File& from, File& to, std::uint64_t count, int* error = nullptr);

// Copies the file `source` to `destination`, which is created (mode 0666 less
// the umask) or truncated. Returns kCopyDone, a system error number (the
// destination then holds what was written), or kCopyMissingPath when either
// path is empty.
int copyFile(const std::string& source, const std::string& destination);

// Renames `source` to `destination`; when that fails (as across file
// systems) copies it and, once the copy succeeded, deletes the source.
// Returns kCopyDone or the copy's error number.
int moveFile(const std::string& source, const std::string& destination);

}  // namespace tagwr
