// A FileSystem for tests: passes every call to the real system and makes the
// Nth call of a chosen kind fail with a chosen error number, optionally
// after moving part of the bytes (a short transfer) and optionally failing
// every later call of that kind too. It counts the calls of each kind, so a
// test can run an operation once cleanly and then fail each of its steps in
// turn. Not thread-safe: install it with ThreadFileSystem for a test whose
// other threads must keep the real calls.
#pragma once

#include <array>
#include <cerrno>
#include <vector>

#include "support/file_system.h"

namespace tagwr {

enum class FsCall {
  kOpen,
  kClose,
  kRead,
  kWrite,
  kPread,
  kPwrite,
  kLseek,
  kFstat,
  kStat,
  kFtruncate,
  kFsync,
  kFchmod,
  kChmod,
  kFchown,
  kRename,
  kUnlink,
  kMkdir,
  kCopyFileRange,
  kUtimens,
};
inline constexpr int kFsCallKinds = static_cast<int>(FsCall::kUtimens) + 1;

// "open", "write", ... for test messages.
const char* fsCallName(FsCall kind);

class FaultFileSystem : public FileSystem {
 public:
  struct Fault {
    FsCall kind = FsCall::kOpen;
    int nth = 1;           // 1-based number of the call of `kind` that fails
    int error = EIO;       // errno set by the failing call
    bool partial = false;  // transfers: move half of the bytes, then fail the next call
    bool sticky = false;   // every later call of `kind` fails as well
  };

  // Arms one fault (replacing any earlier ones) and resets the call counts.
  void arm(const Fault& fault);
  // Arms one more fault, of another kind than those armed.
  void add(const Fault& fault);
  // No fault; counts are reset.
  void disarm();

  // Calls of `kind` since the last arm/disarm.
  int calls(FsCall kind) const { return counts_[static_cast<int>(kind)]; }
  // True once an armed fault has struck.
  bool fired() const { return fired_; }

  int open(const char* path, int flags, mode_t mode) override;
  int close(int fd) override;
  ssize_t read(int fd, void* buffer, std::size_t count) override;
  ssize_t write(int fd, const void* buffer, std::size_t count) override;
  ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override;
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override;
  off_t lseek(int fd, off_t offset, int whence) override;
  int fstat(int fd, struct stat* status) override;
  int stat(const char* path, struct stat* status, bool follow) override;
  int ftruncate(int fd, off_t length) override;
  int fsync(int fd) override;
  int fchmod(int fd, mode_t mode) override;
  int chmod(const char* path, mode_t mode) override;
  int fchown(int fd, uid_t owner, gid_t group) override;
  int rename(const char* from, const char* to) override;
  int unlink(const char* path) override;
  int mkdir(const char* path, mode_t mode) override;
  ssize_t copyFileRange(int from, int to, std::size_t count) override;
  int utimens(const char* path, const struct timespec times[2]) override;

 private:
  enum class Verdict { kPass, kFail, kPartial };
  // Counts the call and decides its fate; kFail sets errno.
  Verdict next(FsCall kind);
  // next() for a transfer of `count` bytes: false (errno set) when the call
  // fails, which a partial verdict on fewer than 2 bytes also does; otherwise
  // `count` becomes the bytes to pass on, half of them for a partial verdict.
  bool nextTransfer(FsCall kind, std::size_t& count);

  std::array<int, kFsCallKinds> counts_{};
  std::vector<Fault> faults_;
  int error_ = EIO;  // errno of the last fault that struck
  bool fired_ = false;
};

}  // namespace tagwr
