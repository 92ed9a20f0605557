// Putting a rewritten copy of a file in the place of the original. The copy
// is flushed to disk, given the original's permission bits (and owner and
// group where the process may), and renamed over the original: rename(2) is
// atomic, so at no moment is the original missing or partly written, whatever
// fails or however the process dies.
#pragma once

#include <string>

namespace tagwr {

// Replaces `original` by the complete, closed file `temporary` (which must
// lie on the same file system, as a temporary file beside it does). With
// `moveToTrash` a copy of the original goes to the user's trash first; a
// failure there logs "Error moving the original to the trash (%d)" and the
// replacement goes on.
//
// Returns true when `temporary` now stands under the name `original`. On
// failure logs "Failed to replace the temporary file from '%s' to '%s' (%d)"
// and returns false; `original` is then untouched and `temporary` remains
// (the caller removes it).
bool replaceOriginal(const std::string& temporary, const std::string& original, bool moveToTrash);

}  // namespace tagwr
