/*
 * Rewrites the backslash escapes of a comment argument in one left-to-right pass and copies every
 * other character unchanged.
 */
#include "cmd/comment_escape.h"

#include <cstddef>

namespace tagwr {

std::string unescapeComment(std::string_view value) {
  std::string result;
  result.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    // A backslash that is the last character has nothing to pair with, so it is copied as plain
    // text.
    if (c != '\\' || i + 1 == value.size()) {
      result += c;
      continue;
    }
    char next = value[++i];
    switch (next) {
      case '\\':
        result += '\\';
        break;
      case 'n':
        result += '\n';
        break;
      case 'r':
        result += '\r';
        break;
      case 't':
        result += '\t';
        break;
      // An unknown escape keeps both characters, so "\x" stays two characters.
      default:
        result += '\\';
        result += next;
        break;
    }
  }
  return result;
}

}  // namespace tagwr
