// The alert that reports the paths a list of opens could not open: one
// failure shows its own description, several are listed by name (all of
// them up to five, else the first three and "(And others)").
#pragma once

#include <vector>

#include <QString>

#include "app/dialogs.h"

namespace tagwr::app {

// One path that could not be opened and why (empty when unknown).
struct OpenFailure {
  QString path;
  QString reason;
};

// The reasons the application gives.
inline constexpr char kNoSuchFile[] = "no such file or folder";
inline constexpr char kNotATrack[] = "not a readable MP3 or AIFF track";

// The name a path is shown by: its last component, else the whole path.
QString displayNameOfPath(const QString& path);

// "The file 'NAME' could not be opened: REASON." (without the reason when
// there is none).
QString describeOpenFailure(const OpenFailure& failure);

// The alert for `failures` (at least one); `someSucceeded` when other paths
// of the same list did open.
Question openFailureQuestion(const std::vector<OpenFailure>& failures, bool someSucceeded);

}  // namespace tagwr::app
