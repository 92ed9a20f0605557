// Base64 encoding (RFC 4648 standard alphabet, '=' padding, no line breaks)
// into a caller's buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tagwr {

// The characters needed for `count` input bytes, without a terminator.
constexpr std::size_t base64Length(std::size_t count) { return (count + 2) / 3 * 4; }

// Encodes `count` bytes of `in` into `out` of `outSize` bytes and terminates
// it. Returns the number of characters written, or 0 (nothing written) when
// an argument is null or zero or the text and its terminator do not fit.
std::size_t base64Encode(char* out, std::size_t outSize, const std::uint8_t* in, std::size_t count);

}  // namespace tagwr
