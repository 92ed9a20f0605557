// The two commands of the tool that read the save journal instead of
// working on tags: "--undo FILE..." puts back the tags each file had before
// its last save, "--history FILE..." lists each file's recorded saves with
// their time and what they changed. Long options only, and only as the
// first argument; they are not part of the option table, so the help text
// stays as it is.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tagwr {

// Runs the command when `arguments` start with one and returns true with
// the exit status in `status` (0 when every file was undone or listed, 1
// otherwise); false when the arguments are an ordinary command line.
bool runJournalCommand(const std::vector<std::string>& arguments, std::FILE* out, int* status);

}  // namespace tagwr
