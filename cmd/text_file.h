// Reading the text files of -cf (comment) and -ly (lyrics): UTF-8 or
// ISO-8859-1 bytes, or UTF-16 with a byte-order mark, delivered as one
// zero-free narrow text (UTF-16 is converted to UTF-8).
#pragma once

#include <cstddef>
#include <string>

namespace tagwr {

enum class TextFileStatus {
  kOk,
  kOpenFailed,  // the file could not be opened; `error` holds errno
  kReadFailed,  // reading failed or the file is too large; `error` holds errno
};

struct TextFile {
  TextFileStatus status = TextFileStatus::kOk;
  int error = 0;
  std::string text;  // valid only with kOk
};

// Largest text accepted: the largest ID3v2 tag (28-bit size).
constexpr std::size_t kMaxTextFileBytes = std::size_t{1} << 28;

// Reads the whole file at `path`. FF FE or FE FF as its first two bytes mark
// UTF-16 (little- or big-endian) text, which is converted to UTF-8; a trailing
// odd byte is dropped. Other contents are taken as they are, less a UTF-8
// byte-order mark. The text ends at its first zero byte or unit.
TextFile readTextFile(const std::string& path);

// Turns raw file contents into the text as readTextFile does.
std::string decodeTextFileBytes(const std::string& bytes);

}  // namespace tagwr
