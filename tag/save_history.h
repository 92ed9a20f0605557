// What the saves recorded in the save journal changed, in words: for the
// history that the tool's --history prints and the desktop application
// will show. Reads the old and the new tag bytes of a record with the same
// readers that open a track.
#pragma once

#include <string>
#include <vector>

#include "support/save_journal.h"

namespace tagwr {

// One line per field whose value differs between the old and the new bytes
// of `record`, as "Title: 'old' -> 'new'" (UTF-8). Empty when no field
// differs (only the layout of the tag changed).
std::vector<std::string> describeJournalChange(const JournalRecord& record);

}  // namespace tagwr
