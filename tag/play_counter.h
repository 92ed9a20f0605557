// The play counter of a popularimeter (POPM) frame: a big-endian unsigned
// number of at least four bytes that the frame may grow without limit. The
// model holds it as decimal text (PopularityData::counter), so that a counter
// of any width survives a save unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tagwr {

// The decimal text of the `size` big-endian bytes at `data`; "" for none.
std::string playCounterText(const std::uint8_t* data, std::size_t size);

// The big-endian bytes of a decimal counter text, at least four of them.
// Empty when `decimal` is null, empty or holds anything but digits.
std::vector<std::uint8_t> playCounterBytes(const char* decimal);

}  // namespace tagwr
