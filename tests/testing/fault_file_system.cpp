/*
 * Wraps the real file system for tests and fails chosen calls by kind and ordinal. Each override
 * first asks next() for a verdict, which counts the call and matches it against the armed faults.
 * On a pass the call goes on to realFileSystem(); on a fail the override returns -1, and next()
 * has already set errno. Transfer calls go through nextTransfer() instead, which can also shrink
 * the byte count to half for a short transfer. The counts and faults are members shared by every
 * call, and arm() and disarm() reset them together, so a fault's nth refers to calls made after
 * the last arm.
 */
#include "tests/testing/fault_file_system.h"

#include <cerrno>

namespace tagwr {

const char* fsCallName(FsCall kind) {
  // The names follow the declaration order of FsCall, so a new kind must go into the same place in
  // both; any index outside the range yields "?".
  static const char* const kNames[kFsCallKinds] = {
      "open",   "close",  "read",      "write",           "pread",    "pwrite", "lseek",
      "fstat",  "stat",   "ftruncate", "fsync",           "fchmod",   "chmod",  "fchown",
      "rename", "unlink", "mkdir",     "copy_file_range", "utimensat"};
  int index = static_cast<int>(kind);
  return index >= 0 && index < kFsCallKinds ? kNames[index] : "?";
}

void FaultFileSystem::arm(const Fault& fault) {
  // Disarming first drops earlier faults and zeroes the counts, so the new fault's nth counts from
  // here.
  disarm();
  faults_.push_back(fault);
}

// Unlike arm, this keeps the faults and counts already in place.
void FaultFileSystem::add(const Fault& fault) { faults_.push_back(fault); }

void FaultFileSystem::disarm() {
  counts_.fill(0);
  faults_.clear();
  fired_ = false;
}

FaultFileSystem::Verdict FaultFileSystem::next(FsCall kind) {
  // The count is raised before matching, which makes nth 1-based, and the first matching fault
  // decides. A partial fault gives kPartial on its nth call and fails the call after it; a sticky
  // one fails every later call. Example with nth 2 and partial: call 1 passes, call 2 is short,
  // call 3 fails and call 4 passes again.
  int count = ++counts_[static_cast<int>(kind)];
  for (const Fault& fault : faults_) {
    if (fault.kind != kind) continue;
    bool strikes = count == fault.nth;
    bool repeats = (count > fault.nth && fault.sticky) || (count == fault.nth + 1 && fault.partial);
    if (!strikes && !repeats) continue;
    fired_ = true;
    error_ = fault.error;
    errno = fault.error;
    return strikes && fault.partial ? Verdict::kPartial : Verdict::kFail;
  }
  return Verdict::kPass;
}

bool FaultFileSystem::nextTransfer(FsCall kind, std::size_t& count) {
  const Verdict verdict = next(kind);
  // Half of fewer than 2 bytes would be nothing, so such a short transfer fails instead; for a
  // count of 5, a partial verdict forwards 2.
  if (verdict == Verdict::kFail || (verdict == Verdict::kPartial && count < 2)) {
    errno = error_;
    return false;
  }
  if (verdict == Verdict::kPartial) count /= 2;
  return true;
}

int FaultFileSystem::open(const char* path, int flags, mode_t mode) {
  // A failing call never reaches the real system, so nothing is opened and errno holds the fault's
  // error.
  if (next(FsCall::kOpen) != Verdict::kPass) return -1;
  return realFileSystem().open(path, flags, mode);
}

int FaultFileSystem::close(int fd) {
  if (next(FsCall::kClose) != Verdict::kPass) {
    // A failing close still releases the descriptor, as on Linux.
    int saved = errno;
    realFileSystem().close(fd);
    errno = saved;
    return -1;
  }
  return realFileSystem().close(fd);
}

ssize_t FaultFileSystem::read(int fd, void* buffer, std::size_t count) {
  if (!nextTransfer(FsCall::kRead, count)) return -1;
  return realFileSystem().read(fd, buffer, count);
}

ssize_t FaultFileSystem::write(int fd, const void* buffer, std::size_t count) {
  if (!nextTransfer(FsCall::kWrite, count)) return -1;
  return realFileSystem().write(fd, buffer, count);
}

ssize_t FaultFileSystem::pread(int fd, void* buffer, std::size_t count, off_t offset) {
  if (!nextTransfer(FsCall::kPread, count)) return -1;
  return realFileSystem().pread(fd, buffer, count, offset);
}

ssize_t FaultFileSystem::pwrite(int fd, const void* buffer, std::size_t count, off_t offset) {
  if (!nextTransfer(FsCall::kPwrite, count)) return -1;
  return realFileSystem().pwrite(fd, buffer, count, offset);
}

off_t FaultFileSystem::lseek(int fd, off_t offset, int whence) {
  if (next(FsCall::kLseek) != Verdict::kPass) return -1;
  return realFileSystem().lseek(fd, offset, whence);
}

int FaultFileSystem::fstat(int fd, struct stat* status) {
  if (next(FsCall::kFstat) != Verdict::kPass) return -1;
  return realFileSystem().fstat(fd, status);
}

int FaultFileSystem::stat(const char* path, struct stat* status, bool follow) {
  if (next(FsCall::kStat) != Verdict::kPass) return -1;
  return realFileSystem().stat(path, status, follow);
}

int FaultFileSystem::ftruncate(int fd, off_t length) {
  if (next(FsCall::kFtruncate) != Verdict::kPass) return -1;
  return realFileSystem().ftruncate(fd, length);
}

int FaultFileSystem::fsync(int fd) {
  if (next(FsCall::kFsync) != Verdict::kPass) return -1;
  return realFileSystem().fsync(fd);
}

int FaultFileSystem::fchmod(int fd, mode_t mode) {
  if (next(FsCall::kFchmod) != Verdict::kPass) return -1;
  return realFileSystem().fchmod(fd, mode);
}

int FaultFileSystem::chmod(const char* path, mode_t mode) {
  if (next(FsCall::kChmod) != Verdict::kPass) return -1;
  return realFileSystem().chmod(path, mode);
}

int FaultFileSystem::fchown(int fd, uid_t owner, gid_t group) {
  if (next(FsCall::kFchown) != Verdict::kPass) return -1;
  return realFileSystem().fchown(fd, owner, group);
}

int FaultFileSystem::rename(const char* from, const char* to) {
  if (next(FsCall::kRename) != Verdict::kPass) return -1;
  return realFileSystem().rename(from, to);
}

int FaultFileSystem::unlink(const char* path) {
  if (next(FsCall::kUnlink) != Verdict::kPass) return -1;
  return realFileSystem().unlink(path);
}

int FaultFileSystem::mkdir(const char* path, mode_t mode) {
  if (next(FsCall::kMkdir) != Verdict::kPass) return -1;
  return realFileSystem().mkdir(path, mode);
}

// copy_file_range gets the same short-transfer handling as the reads and writes.
ssize_t FaultFileSystem::copyFileRange(int from, int to, std::size_t count) {
  if (!nextTransfer(FsCall::kCopyFileRange, count)) return -1;
  return realFileSystem().copyFileRange(from, to, count);
}

int FaultFileSystem::utimens(const char* path, const struct timespec times[2]) {
  if (next(FsCall::kUtimens) != Verdict::kPass) return -1;
  return realFileSystem().utimens(path, times);
}

}  // namespace tagwr
