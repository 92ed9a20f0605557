// The usage text of tagwrcmd (-h, -?, --help, or no arguments at all).
#pragma once

#include <string>

namespace tagwr {

// From "Usage: tagwrcmd [options] file [file]..." to the empty line after the
// trailer. The options of the option table stand under their group's heading
// in the table's order; each entry's text starts at column 25 and its
// continuation lines are indented by 25 spaces.
std::string usageText();

}  // namespace tagwr
