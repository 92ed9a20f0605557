#include "support/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "support/file.h"
#include "support/file_copy.h"
#include "support/file_system.h"
#include "support/log.h"
#include "support/path.h"
#include "support/trash.h"

namespace tagwr {
namespace {

constexpr useconds_t kRetryPause = 500;

bool fail(const std::string& temporary, const std::string& original, int error) {
  logMessage(kLogError, "Failed to replace the temporary file from '%s' to '%s' (%d)",
             temporary.c_str(), original.c_str(), error);
  return false;
}

// Hands the original's owner, group and permission bits to the copy. Owner
// and group are given where the process may (normally only root may give a
// file away); a failure there is not an error. Failing to copy the permission
// bits is: the copy would reach the track's name with the default bits, which
// may be wider than the original's (a private 0600 track readable by all).
// Returns 0, or the error number of the failed fchmod.
int copyOwnership(File& copy, const struct stat& status, const std::string& original) {
  struct stat own {};
  if (fileSystem().fstat(copy.fd(), &own) == 0 &&
      (own.st_uid != status.st_uid || own.st_gid != status.st_gid)) {
    if (fileSystem().fchown(copy.fd(), status.st_uid, status.st_gid) != 0) {
      // Keep at least the group where the process belongs to it.
      fileSystem().fchown(copy.fd(), static_cast<uid_t>(-1), status.st_gid);
    }
  }
  // After fchown, which may have cleared the set-id bits.
  if (fileSystem().fchmod(copy.fd(), status.st_mode & 07777) != 0) {
    int error = errno;
    logMessage(kLogError,
               "Failed to give the updated file '%s' the permissions of the original (%d)",
               original.c_str(), error);
    return error;
  }
  return 0;
}

// Makes the rename itself durable; a failure here changes nothing on disk.
void syncFolder(const std::string& path) {
  File folder;
  if (folder.open(pathDirectory(path), O_RDONLY | O_DIRECTORY)) folder.sync();
}

}  // namespace

bool replaceOriginal(const std::string& temporary, const std::string& original, bool moveToTrash) {
  if (moveToTrash) {
    int result = copyToTrash(original);
    if (result != kCopyDone)
      logMessage(kLogError, "Error moving the original to the trash (%d)", result);
  }

  File copy;
  if (!copy.open(temporary, O_RDONLY)) return fail(temporary, original, copy.error());
  // A missing original is simply created; one that cannot be examined is not
  // replaced, since its permissions would be lost.
  struct stat status {};
  if (fileSystem().stat(original.c_str(), &status, true) == 0) {
    if (int error = copyOwnership(copy, status, original); error != 0) {
      return fail(temporary, original, error);
    }
  } else if (errno != ENOENT) {
    return fail(temporary, original, errno);
  }
  if (!copy.sync()) return fail(temporary, original, copy.error());
  if (!copy.close()) return fail(temporary, original, copy.error());

  if (fileSystem().rename(temporary.c_str(), original.c_str()) != 0) {
    usleep(kRetryPause);
    if (fileSystem().rename(temporary.c_str(), original.c_str()) != 0) {
      return fail(temporary, original, errno);
    }
  }
  syncFolder(original);
  return true;
}

}  // namespace tagwr
