/*
 * Formats printf-style text into a string, then writes it to the caller's stream either as a whole
 * line with a level prefix and a flush, or as a bare fragment.
 */
#include "mpeg/stream_messages.h"

#include <cstdarg>
#include <cstdio>
#include <ostream>
#include <string>

namespace tagwr {
namespace {

std::string formatText(const char* format, va_list args) {
  va_list measure;
  va_copy(measure, args);
  // The first pass only measures the text. It works on a copy because vsnprintf consumes the
  // va_list, which the second pass still needs.
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  // A format error (negative length) and empty text both produce an empty string.
  if (length <= 0) return std::string();
  // The extra byte holds the terminator that vsnprintf writes; pop_back removes it again.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.pop_back();
  return text;
}

const char* prefix(int level) {
  switch (level) {
    case kStreamError:
      return "Error: ";
    case kStreamWarning:
      return "Warning: ";
    case kStreamInfo:
      return "Info: ";
    default:
      return "";
  }
}

}  // namespace

void streamMessage(std::ostream& out, int level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string line = prefix(level) + formatText(format, args) + "\n";
  va_end(args);
  out << line << std::flush;
}

void streamPrint(std::ostream& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  out << formatText(format, args);
  va_end(args);
}

}  // namespace tagwr
