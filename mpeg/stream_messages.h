// The stream checker's message operation. Its lines go to a stream given by
// the caller (standard error in the tool), never to the log: level 1 carries
// "Error: ", level 2 "Warning: ", level 3 "Info: ", level 0 no prefix; each
// message ends with a newline.
#pragma once

#include <iosfwd>

namespace tagwr {

enum StreamMessageLevel : int {
  kStreamPlain = 0,
  kStreamError = 1,
  kStreamWarning = 2,
  kStreamInfo = 3,
};

// Writes the level's prefix, the printf-style text and a newline to `out`.
void streamMessage(std::ostream& out, int level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// printf-style text alone: no prefix, no newline.
void streamPrint(std::ostream& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace tagwr
