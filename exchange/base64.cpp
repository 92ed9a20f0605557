/*
 * Encodes bytes as standard Base64 into a caller's buffer: each full three-byte group yields four
 * alphabet characters, and a last one or two bytes yield four characters padded with '='.
 */
#include "exchange/base64.h"

namespace tagwr {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}  // namespace

std::size_t base64Encode(char* out, std::size_t outSize, const std::uint8_t* in,
                         std::size_t count) {
  if (out == nullptr || outSize == 0 || in == nullptr || count == 0) return 0;
  const std::size_t length = base64Length(count);
  // Rejects counts whose length would overflow, and needs room for the terminator: 5 bytes give 8
  // characters, so outSize must be at least 9.
  if (count > (SIZE_MAX - 3) / 4 * 3 || length >= outSize) return 0;
  char* p = out;
  std::size_t i = 0;
  for (; i + 3 <= count; i += 3) {
    const std::uint32_t v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
    *p++ = kAlphabet[v >> 18];
    *p++ = kAlphabet[(v >> 12) & 63];
    *p++ = kAlphabet[(v >> 6) & 63];
    *p++ = kAlphabet[v & 63];
  }
  if (i < count) {
    const bool two = i + 1 < count;
    const std::uint32_t v = (in[i] << 16) | (two ? in[i + 1] << 8 : 0);
    *p++ = kAlphabet[v >> 18];
    *p++ = kAlphabet[(v >> 12) & 63];
    *p++ = two ? kAlphabet[(v >> 6) & 63] : '=';
    *p++ = '=';
  }
  *p = '\0';
  return length;
}

}  // namespace tagwr
