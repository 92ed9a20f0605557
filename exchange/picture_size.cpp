#include "exchange/picture_size.h"

#include <strings.h>
#include <cstring>

#include "support/byte_order.h"
#include "support/log.h"

namespace tagwr {
namespace {

// How a header reading ended.
enum class Measure { kFound, kSilent, kInvalid };

// BMP: BITMAPINFOHEADER fields, little-endian. A negative height marks a
// top-down bitmap; its size is the magnitude.
Measure measureBmp(const std::uint8_t* b, std::size_t n, PictureDimensions* d) {
  if (n < 30) return Measure::kSilent;
  const auto width = static_cast<std::int32_t>(readLE32(b + 18));
  const auto height = static_cast<std::int32_t>(readLE32(b + 22));
  d->width = width;
  d->height = height < 0 && height != INT32_MIN ? -height : height;
  d->bitsPerPixel = static_cast<std::int32_t>(readLE16(b + 28));
  return Measure::kFound;
}

// GIF: logical screen width and height, little-endian.
Measure measureGif(const std::uint8_t* b, std::size_t n, PictureDimensions* d) {
  if (n < 10) return Measure::kSilent;
  d->width = static_cast<std::int32_t>(readLE16(b + 6));
  d->height = static_cast<std::int32_t>(readLE16(b + 8));
  return Measure::kFound;
}

// PNG: the IHDR chunk must come first; bits per pixel from bit depth and
// colour type (2 RGB and 3 palette count three samples, 6 RGBA four, 4 grey
// with alpha two, grey one).
Measure measurePng(const std::uint8_t* b, std::size_t n, PictureDimensions* d) {
  if (n < 26 || strncasecmp(reinterpret_cast<const char*>(b + 12), "IHDR", 4) != 0) {
    return Measure::kSilent;
  }
  d->width = static_cast<std::int32_t>(readBE32(b + 16));
  d->height = static_cast<std::int32_t>(readBE32(b + 20));
  int samples = 1;
  switch (b[25]) {
    case 2:
    case 3:
      samples = 3;
      break;
    case 6:
      samples = 4;
      break;
    case 4:
      samples = 2;
      break;
    default:
      break;
  }
  d->bitsPerPixel = b[24] * samples;
  return Measure::kFound;
}

// JPEG: walks the marker segments after SOI, each "FF xx" followed by a
// big-endian length that counts itself, until the baseline start-of-frame
// segment C0: precision at +4, height at +5, width at +7, components at +9.
Measure measureJpeg(const std::uint8_t* b, std::size_t n, PictureDimensions* d) {
  if (n < 22) return Measure::kSilent;
  std::size_t pos = 2;
  while (pos + 4 <= n && b[pos] == 0xFF) {
    if (b[pos + 1] == 0xC0) {
      if (pos + 10 > n) break;
      d->height = static_cast<std::int32_t>(readBE16(b + pos + 5));
      d->width = static_cast<std::int32_t>(readBE16(b + pos + 7));
      d->bitsPerPixel = b[pos + 4] * b[pos + 9];
      return Measure::kFound;
    }
    pos += readBE16(b + pos + 2) + 2;
  }
  return Measure::kInvalid;
}

// TIFF: the first image file directory, whose offset is at 4. Each entry is
// 12 bytes: tag, type, count, then the value field, all in the file's byte
// order. A SHORT value (type 3) sits in the first two bytes of the value
// field, a LONG (type 4) fills it.
Measure measureTiff(const std::uint8_t* b, std::size_t n, PictureDimensions* d) {
  if (n < 8) return Measure::kSilent;
  const bool big = b[0] == 'M';
  auto u16 = [big](const std::uint8_t* p) { return big ? readBE16(p) : readLE16(p); };
  auto u32 = [big](const std::uint8_t* p) { return big ? readBE32(p) : readLE32(p); };
  const std::uint64_t directory = u32(b + 4);
  if (directory + 8 > n) return Measure::kSilent;
  const std::uint32_t entries = u16(b + directory);
  std::int64_t width = -1;
  std::int64_t height = -1;
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::uint64_t entry = directory + 2 + 12ull * i;
    if (entry + 12 > n) break;
    const std::uint32_t tag = u16(b + entry);
    if (tag != 256 && tag != 257) continue;
    const std::uint32_t type = u16(b + entry + 2);
    std::uint32_t value = 0;
    if (type == 3) {
      value = u16(b + entry + 8);
    } else if (type == 4) {
      value = u32(b + entry + 8);
    } else {
      continue;
    }
    (tag == 256 ? width : height) = value;
  }
  if (width < 0 || height < 0 || width > INT32_MAX || height > INT32_MAX) {
    return Measure::kInvalid;
  }
  d->width = static_cast<std::int32_t>(width);
  d->height = static_cast<std::int32_t>(height);
  return Measure::kFound;
}

}  // namespace

bool pictureDimensions(const std::uint8_t* bytes, std::size_t count,
                       PictureDimensions* dimensions) {
  PictureDimensions found;
  if (dimensions != nullptr) *dimensions = found;
  if (bytes == nullptr || count < 4) return false;
  Measure result = Measure::kInvalid;
  if (bytes[0] == 'B' && bytes[1] == 'M') {
    result = measureBmp(bytes, count, &found);
  } else if (std::memcmp(bytes, "GIF", 3) == 0) {
    result = measureGif(bytes, count, &found);
  } else if (bytes[0] == 0x89 && std::memcmp(bytes + 1, "PNG", 3) == 0) {
    result = measurePng(bytes, count, &found);
  } else if (bytes[0] == 0xFF && bytes[1] == 0xD8) {
    result = measureJpeg(bytes, count, &found);
  } else if ((bytes[0] == 'I' && bytes[1] == 'I') || (bytes[0] == 'M' && bytes[1] == 'M')) {
    result = measureTiff(bytes, count, &found);
  }
  if (result == Measure::kInvalid) logMessage(kLogWarning, "Invalid picture header for size");
  if (result != Measure::kFound) return false;
  if (dimensions != nullptr) *dimensions = found;
  return true;
}

}  // namespace tagwr
