// Recognising the kind of an image from its first bytes. The type is never
// taken from a file name: pictures loaded from files get the type word that
// their magic bytes give, and the same words name the picture's `format` in
// a track's picture list.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tagwr {

// Image types that a picture file may be loaded as. The values are the
// indices of the type-name table; kInvalid is everything else.
enum class ImageType : int {
  kInvalid = -1,
  kUnknown = 0,  // never produced by detection
  kJpeg = 1,     // FF D8
  kGif = 2,      // "GIF"
  kTiff = 3,     // "MM" (big-endian TIFF only)
  kPng = 4,      // 89 "PNG"
};

// The type of a picture from its first bytes. Fewer than 4 bytes (or null)
// give kInvalid, and so does a little-endian TIFF ("II").
ImageType detectImageType(const std::uint8_t* bytes, std::size_t count);

// "unknown", "jpeg", "gif", "tiff" or "png"; "" for kInvalid.
const char* imageTypeName(ImageType type);

}  // namespace tagwr
