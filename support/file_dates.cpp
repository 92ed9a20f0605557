/*
 * Captures a path's access and modification times through fileSystem().stat, then writes them back
 * with utimens after a rewrite; FileDates.status records whether the capture worked.
 */
#include "support/file_dates.h"

#include <sys/stat.h>

#include <cerrno>

#include "support/file_system.h"
#include "support/log.h"

namespace tagwr {

FileDates captureFileDates(const std::string& path) {
  FileDates dates;
  struct stat status {};
  if (fileSystem().stat(path.c_str(), &status, true) != 0) {
    dates.status = errno != 0 ? errno : EIO;
    return dates;
  }
  dates.status = 0;
  dates.accessed = status.st_atim;
  dates.modified = status.st_mtim;
  return dates;
}

int applyFileDates(const FileDates& dates, const std::string& path) {
  // A failed capture is passed through unchanged, so the caller gets the original error (or -1 for
  // default-built dates) and nothing is written.
  if (!dates.captured()) return dates.status;
  const timespec times[2] = {dates.accessed, dates.modified};
  if (fileSystem().utimens(path.c_str(), times) == 0) return 0;
  int error = errno != 0 ? errno : EIO;
  logMessage(kLogError, "Failed to copy the file dates to the updated file '%s' (%d)", path.c_str(),
             error);
  return error;
}

}  // namespace tagwr
