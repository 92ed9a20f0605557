// Width, height and colour depth of a picture, read from the header of its
// bytes: BMP, GIF, PNG, baseline JPEG (the C0 start-of-frame segment) and
// TIFF in either byte order. Nothing is decoded beyond the header, and no
// byte outside the given buffer is read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tagwr {

struct PictureDimensions {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t bitsPerPixel = 0;  // 0 when the format does not say (GIF, TIFF)
};

// Measures the picture of `count` bytes at `bytes`. Returns true and fills
// `*dimensions` when the header yields the values; otherwise returns false
// and leaves all three values 0. Data too short for its format, a PNG without
// its IHDR chunk and a TIFF whose first directory lies outside the data fail
// silently; any other failure logs the warning "Invalid picture header for
// size".
bool pictureDimensions(const std::uint8_t* bytes, std::size_t count, PictureDimensions* dimensions);

}  // namespace tagwr
