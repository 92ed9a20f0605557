// Makes a folder refuse new entries, or a file refuse writing, for the life
// of the object. Tests run as root here, and root ignores permission bits,
// so the immutable attribute is used where the process may set it; mode
// 0555/0444 otherwise.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace tagwr::testing {

// Sets or clears FS_IMMUTABLE_FL; false where the file system or the
// process's rights do not allow it.
inline bool setImmutable(const std::string& path, bool on) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return ok;
}

class ReadOnlyPath {
 public:
  explicit ReadOnlyPath(const std::string& path) : path_(path) {
    struct stat info {};
    stat(path_.c_str(), &info);
    folder_ = S_ISDIR(info.st_mode);
    mode_ = info.st_mode & 07777;
    immutable_ = setImmutable(path_, true);
    if (!immutable_) chmod(path_.c_str(), folder_ ? 0555 : 0444);
  }
  ~ReadOnlyPath() {
    if (immutable_) setImmutable(path_, false);
    chmod(path_.c_str(), mode_);
  }
  ReadOnlyPath(const ReadOnlyPath&) = delete;
  ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;

  // False when neither way works (root on a file system without the flag).
  bool effective() const {
    if (!folder_) {
      int fd = open(path_.c_str(), O_WRONLY);
      if (fd < 0) return true;
      close(fd);
      return false;
    }
    std::string probe = path_ + "/.probe";
    int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return true;
    close(fd);
    unlink(probe.c_str());
    return false;
  }

 private:
  std::string path_;
  bool folder_ = false;
  mode_t mode_ = 0;
  bool immutable_ = false;
};

}  // namespace tagwr::testing
