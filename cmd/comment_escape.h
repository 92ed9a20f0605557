// Escape processing of the -co comment: lets a shell user put line breaks and
// tabs into a comment.
#pragma once

#include <string>
#include <string_view>

namespace tagwr {

// Returns `value` with "\\", "\n", "\r" and "\t" replaced by a backslash, line
// feed, carriage return and tab. Any other backslash is kept together with the
// character after it, and a backslash at the end is kept. The result is never
// longer than `value`.
std::string unescapeComment(std::string_view value);

}  // namespace tagwr
