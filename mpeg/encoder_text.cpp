/*
 * Reads LAME version texts: each extractor requires the case-insensitive "LAME" prefix and then
 * chooses how many bytes to keep. The version parser sets that count behind a VBR header, and a
 * backward scan finds the signature inside frame data. A kept text is copied byte by byte until a
 * zero byte, the count or the end of the buffer.
 */
#include "mpeg/encoder_text.h"

#include "support/strings.h"

namespace tagwr {
namespace {

bool isDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// Keeps up to `count` bytes, ending at the first zero byte.
std::string keepText(const std::uint8_t* bytes, std::size_t size, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count && i < size && bytes[i] != 0; ++i) {
    text.push_back(static_cast<char>(bytes[i]));
  }
  return text;
}

}  // namespace

bool startsWithLame(const std::uint8_t* bytes, std::size_t size) {
  return size >= 4 && compareIgnoreCaseN(reinterpret_cast<const char*>(bytes), "LAME", 4) == 0;
}

bool lameVersionAtLeast390(const std::uint8_t* bytes, std::size_t size) {
  std::size_t i = 0;
  while (i < size && (bytes[i] == ' ' || (bytes[i] >= '\t' && bytes[i] <= '\r'))) ++i;
  if (i < size && bytes[i] == '+') ++i;
  std::size_t majorStart = i;
  while (i < size && bytes[i] == '0') ++i;  // leading zeros do not count
  std::size_t significant = 0;
  unsigned major = 0;
  for (; i < size && isDigit(bytes[i]); ++i, ++significant) {
    // Only the first three significant digits are accumulated, so a long digit run cannot overflow
    // major, while significant still counts every digit.
    if (significant < 3) major = major * 10 + (bytes[i] - '0');
  }
  bool sawMajor = i > majorStart;
  // For "10.0", significant is 2 and the result is true before any minor is read, while "3.98" has
  // one significant digit and major 3 and goes on.
  if (significant > 1 || major > 3) return true;  // 4 and later, or two-digit majors
  if (i >= size || bytes[i] != '.') return false;
  ++i;
  std::size_t minorStart = i;
  while (i < size && isDigit(bytes[i])) ++i;
  std::size_t minorDigits = i - minorStart;
  if (!sawMajor && minorDigits == 0) return false;  // not a number
  if (major < 3) return false;
  if (minorDigits >= 3) return true;  // 3.100 and later
  // With one or two minor digits only the first one matters: "3.9" and "3.98" pass, and "3.89"
  // fails.
  return minorDigits > 0 && bytes[minorStart] == '9';
}

std::string encoderTextBehindVbrHeader(const std::uint8_t* bytes, std::size_t size) {
  if (!startsWithLame(bytes, size)) return {};
  // size - 4 cannot wrap here because startsWithLame required size >= 4.
  if (!lameVersionAtLeast390(bytes + 4, size - 4)) return keepText(bytes, size, 20);
  std::size_t count = (size > 8 && bytes[8] == '.') ? 8 : 9;
  return keepText(bytes, size, count);
}

std::string encoderTextAtSignature(const std::uint8_t* bytes, std::size_t size) {
  if (!startsWithLame(bytes, size)) return {};
  std::size_t count = (size > 8 && isDigit(bytes[8])) ? 9 : 8;
  return keepText(bytes, size, count);
}

std::string findEncoderTextInFrame(const std::uint8_t* body, std::size_t size) {
  if (size < 9) return {};
  // i starts at size - 9, the last place where 9 bytes still fit, and the post-decrement test ends
  // the loop after index 0 without wrapping.
  for (std::size_t i = size - 9 + 1; i-- > 0;) {
    std::uint8_t c = body[i];
    if (c == 0) continue;
    if (c < 0x20 || c > 0x7F) break;
    if (c == 'L' || c == 'l') return encoderTextAtSignature(body + i, size - i);
  }
  return {};
}

}  // namespace tagwr
