// Keeping a file's dates across a rewrite. Linux keeps an access and a
// modification time (with nanoseconds); they are captured from the original
// before it is rewritten and applied to the path afterwards. Creation and
// backup dates do not exist here and are left as the file system has them.
#pragma once

#include <ctime>
#include <string>

namespace tagwr {

struct FileDates {
  int status = -1;  // 0 when captured, else the system error number
  timespec accessed{};
  timespec modified{};

  bool captured() const { return status == 0; }
};

// Reads the dates of `path` (links followed).
FileDates captureFileDates(const std::string& path);

// Writes captured dates to `path`. Returns 0 on success; on failure logs
// "Failed to copy the file dates to the updated file '%s' (%d)" and returns
// the system error number. Dates that were not captured are not written and
// their capture status is returned.
int applyFileDates(const FileDates& dates, const std::string& path);

}  // namespace tagwr
