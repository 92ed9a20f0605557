// Copying text into the fixed character arrays of the tag records and the
// track object (ID3v1 fields, the year, audio description texts). Every
// array stays terminated, and the bytes behind the text are zero so that a
// whole field can be written to a file as it is.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace tagwr {

// Copies `text` up to its first zero byte, at most `maxChars` characters and
// never more than N - 1, into `dst` and zero-fills the rest. Null empties
// `dst`. `text` need not be terminated when `maxChars` bounds it.
template <std::size_t N>
void copyToField(char (&dst)[N], const char* text, std::size_t maxChars = N - 1) {
  static_assert(N > 0);
  std::memset(dst, 0, N);
  if (text == nullptr) return;
  std::memcpy(dst, text, strnlen(text, maxChars < N - 1 ? maxChars : N - 1));
}

template <std::size_t N>
void copyToField(char (&dst)[N], const std::string& text) {
  copyToField(dst, text.c_str());
}

}  // namespace tagwr
