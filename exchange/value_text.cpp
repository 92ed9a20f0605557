/*
 * Turns raw tag fields into UTF-8 display texts: 8-bit text goes through latin1ToUtf8, and fields
 * of fixed or stored size are read only within that size.
 */
#include "exchange/value_text.h"

#include <cstring>
#include <string_view>

#include "support/format.h"
#include "support/text_convert.h"

namespace tagwr {

std::string latin1Text(const char* text, std::size_t maxBytes) {
  if (text == nullptr) return {};
  // strnlen stops at the first zero byte or at maxBytes, whichever comes first, so an unterminated
  // fixed-size field is never read past its end.
  return latin1ToUtf8(std::string_view(text, strnlen(text, maxBytes)));
}

std::string advisoryText(int advisory) {
  switch (advisory) {
    case 1:
      return "Explicit lyrics";
    case 2:
      return "Clean lyrics";
    default:
      return {};
  }
}

std::string ufidOwnerText(const UniqueFileID& id) {
  if (id.owner == nullptr || id.owner[0] == '\0') return "Default";
  return latin1Text(id.owner.get());
}

std::string ufidDataText(const UniqueFileID& id) {
  // A zero or negative datasize gives an empty text, and anything above 64 is cut to 64 bytes.
  std::size_t size = id.datasize > 0 ? static_cast<std::size_t>(id.datasize) : 0;
  if (size > 64) size = 64;
  return latin1Text(reinterpret_cast<const char*>(id.data), size);
}

std::string timestampValueText(const char* stored) {
  return latin1ToUtf8(timestampDisplay(stored));
}

}  // namespace tagwr
