/*
 * Converts a play counter between big-endian bytes and decimal text by long multiplication, so a
 * counter of any width survives a round trip without a fixed-size integer. playCounterText keeps a
 * little-endian array of decimal digits and multiplies it by 256 for each byte, while
 * playCounterBytes keeps a little-endian byte array, multiplies it by 10 for each digit, then pads
 * and reverses it.
 */
#include "tag/play_counter.h"

#include <algorithm>

namespace tagwr {
namespace {

// The shortest counter produced, so "7" becomes 00 00 00 07.
constexpr std::size_t kMinCounterBytes = 4;

}  // namespace

std::string playCounterText(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size == 0) return {};
  // Decimal digits, least significant first; each byte multiplies by 256.
  std::vector<std::uint8_t> digits{0};
  for (std::size_t i = 0; i < size; ++i) {
    unsigned carry = data[i];
    for (std::uint8_t& digit : digits) {
      // value is at most 9*256+255 = 2559, so it fits and carry stays below 256; bytes 01 00 give
      // {1}, then 256, which is digit 6 with carry 25, giving "256".
      const unsigned value = digit * 256u + carry;
      digit = static_cast<std::uint8_t>(value % 10);
      carry = value / 10;
    }
    while (carry > 0) {
      digits.push_back(static_cast<std::uint8_t>(carry % 10));
      carry /= 10;
    }
  }
  std::string text;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) text.push_back('0' + *it);
  const std::size_t first = text.find_first_not_of('0');
  // An all-zero counter yields "0", never "".
  return first == std::string::npos ? "0" : text.substr(first);
}

std::vector<std::uint8_t> playCounterBytes(const char* decimal) {
  if (decimal == nullptr || decimal[0] == 0) return {};
  // Bytes, least significant first; each digit multiplies by 10.
  std::vector<std::uint8_t> bytes{0};
  for (const char* c = decimal; *c != 0; ++c) {
    // Any non-digit, including a sign or a space, rejects the whole text.
    if (*c < '0' || *c > '9') return {};
    unsigned carry = static_cast<unsigned>(*c - '0');
    for (std::uint8_t& byte : bytes) {
      // value is at most 255*10+9 = 2559, so one pushed byte holds the carry; "300" ends as
      // {44,1}, padded and reversed to 00 00 01 2C.
      const unsigned value = byte * 10u + carry;
      byte = static_cast<std::uint8_t>(value & 0xFF);
      carry = value >> 8;
    }
    if (carry > 0) bytes.push_back(static_cast<std::uint8_t>(carry));
  }
  while (bytes.size() < kMinCounterBytes) bytes.push_back(0);
  std::reverse(bytes.begin(), bytes.end());
  return bytes;
}

}  // namespace tagwr
