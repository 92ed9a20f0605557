/*
 * Classifies a picture by comparing its first bytes with fixed signatures, and maps each resulting
 * type to its lower-case name.
 */
#include "exchange/picture_type.h"

#include <cstring>

namespace tagwr {

ImageType detectImageType(const std::uint8_t* bytes, std::size_t count) {
  // The 4-byte minimum covers the longest check, the PNG one at offsets 0 to 3, so every
  // comparison stays inside the buffer.
  if (bytes == nullptr || count < 4) return ImageType::kInvalid;
  if (bytes[0] == 0xFF && bytes[1] == 0xD8) return ImageType::kJpeg;
  if (std::memcmp(bytes, "GIF", 3) == 0) return ImageType::kGif;
  // Only the "MM" byte order is matched, so a picture starting with "II" falls through to
  // kInvalid.
  if (bytes[0] == 'M' && bytes[1] == 'M') return ImageType::kTiff;
  if (bytes[0] == 0x89 && std::memcmp(bytes + 1, "PNG", 3) == 0) return ImageType::kPng;
  return ImageType::kInvalid;
}

const char* imageTypeName(ImageType type) {
  switch (type) {
    case ImageType::kUnknown:
      return "unknown";
    case ImageType::kJpeg:
      return "jpeg";
    case ImageType::kGif:
      return "gif";
    case ImageType::kTiff:
      return "tiff";
    case ImageType::kPng:
      return "png";
    case ImageType::kInvalid:
      break;
  }
  return "";
}

}  // namespace tagwr
