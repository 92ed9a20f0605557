/*
 * Computes the MPEG audio CRC with a 256-entry table built at compile time, folding in one data
 * byte per step.
 */
#include "mpeg/crc16.h"

#include <array>

namespace tagwr {
namespace {

constexpr std::uint16_t kPolynomial = 0x8005;

// The register change caused by each value of the top byte.
constexpr std::array<std::uint16_t, 256> makeTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    // The byte enters the top of the register, and each of the eight shifts applies the polynomial
    // when a 1 leaves bit 15.
    std::uint16_t crc = static_cast<std::uint16_t>(byte << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ kPolynomial)
                           : static_cast<std::uint16_t>(crc << 1);
    }
    table[byte] = crc;
  }
  return table;
}

constexpr std::array<std::uint16_t, 256> kTable = makeTable();

}  // namespace

std::uint16_t mpegCrc16(const std::uint8_t* data, std::size_t count, std::uint16_t crc) {
  for (std::size_t i = 0; i < count; ++i) {
    // The top register byte XOR the data byte picks the entry, and the low byte shifts up to be
    // XORed with it.
    crc = static_cast<std::uint16_t>((crc << 8) ^ kTable[((crc >> 8) ^ data[i]) & 0xFF]);
  }
  return crc;
}

}  // namespace tagwr
