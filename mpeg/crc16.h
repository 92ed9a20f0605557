// The CRC-16 that protects MPEG audio frames (ISO/IEC 11172-3, 2.4.3.1):
// generator polynomial 0x8005, register preset to 0xFFFF, bits taken most
// significant first, no final inversion. For Layer III it covers header
// bytes 2 and 3 and the side information that follows the CRC word.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tagwr {

inline constexpr std::uint16_t kMpegCrcInit = 0xFFFF;

// The CRC of `count` bytes at `data`, continuing from the register value
// `crc` (kMpegCrcInit to start), so a CRC over separate pieces is two calls.
std::uint16_t mpegCrc16(const std::uint8_t* data, std::size_t count,
                        std::uint16_t crc = kMpegCrcInit);

}  // namespace tagwr
