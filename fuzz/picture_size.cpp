// Picture headers come from tags of any origin: measuring must never read
// outside the bytes it is given, whatever they hold.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "exchange/picture_size.h"
#include "exchange/picture_type.h"
#include "support/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tagwr::logSetLevelLimit(0);
  // An exact-size copy, so that the sanitizer sees any read past the end.
  std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size > 0 ? size : 1]);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = data[i];
  tagwr::PictureDimensions dimensions;
  tagwr::pictureDimensions(bytes.get(), size, &dimensions);
  tagwr::detectImageType(bytes.get(), size);
  return 0;
}
