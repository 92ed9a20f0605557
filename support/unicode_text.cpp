/*
 * Each setter decodes its input into host-order 16-bit units or plain bytes and passes them to
 * storeNarrow or storeWide, the only places that allocate. Both first clear the value and cap
 * over-long input. They store an empty input, or a failed allocation, as absent. Otherwise they
 * lay the data out as the header's invariants require. trimText edits a stored value in place, and
 * toUtf8 and toAscii read it back, skipping the mark of wide text.
 */
#include "support/unicode_text.h"

#include <cstring>
#include <new>
#include <vector>

#include "support/text_convert.h"

namespace tagwr {
namespace {

// Largest text length whose byte count still fits the 32-bit `bytes` field.
constexpr std::size_t kMaxWideUnits = 0x7FFFFFF0;
constexpr std::size_t kMaxNarrowBytes = 0xFFFFFFF0;

constexpr std::uint16_t kAsciiLast = 126;
constexpr std::uint16_t kEightBitLast = 207;
constexpr std::uint16_t kPrintableFirst = 32;

std::uint16_t swapped(std::uint16_t unit) {
  // The unit is promoted to int, so the left shift moves the low byte up and the cast drops the
  // old high byte pushed above bit 15: 0xFEFF becomes 0xFFFE.
  return static_cast<std::uint16_t>((unit << 8) | (unit >> 8));
}

void storeNarrow(UnicodeText& text, const void* bytes, std::size_t length) {
  text.clear();
  if (length == 0) return;
  // Longer input is cut to the cap rather than refused; a failed nothrow allocation below leaves
  // the value absent, as clear() left it.
  if (length > kMaxNarrowBytes) length = kMaxNarrowBytes;
  std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[length + 1]);
  if (data == nullptr) return;
  std::memcpy(data.get(), bytes, length);
  data[length] = 0;
  text.data = std::move(data);
  text.bytes = static_cast<std::uint32_t>(length + 1);
  text.length = static_cast<std::uint32_t>(length);
  text.unicode = 0;
}

void storeWide(UnicodeText& text, const std::uint16_t* units, std::size_t count) {
  text.clear();
  if (count == 0) return;
  if (count > kMaxWideUnits) count = kMaxWideUnits;
  // Two units more than the text, one for the mark and one for the terminator: 3 units take (3 +
  // 2) * 2 = 10 bytes.
  const std::size_t bytes = (count + 2) * sizeof(std::uint16_t);
  std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[bytes]);
  if (data == nullptr) return;
  const std::uint16_t mark = kByteOrderMark;
  const std::uint16_t zero = 0;
  std::memcpy(data.get(), &mark, 2);
  std::memcpy(data.get() + 2, units, count * 2);
  std::memcpy(data.get() + 2 + count * 2, &zero, 2);
  text.data = std::move(data);
  text.bytes = static_cast<std::uint32_t>(bytes);
  text.length = static_cast<std::uint32_t>(count);
  text.unicode = 1;
}

// Stores host-order units either wide or reduced to the target's range.
void storeUnits(UnicodeText& text, const std::vector<std::uint16_t>& units, TextTarget target) {
  if (target == TextTarget::kKeep) {
    storeWide(text, units.data(), units.size());
    return;
  }
  // Reduction drops units outside 32..last and does not replace them: with kAscii, "é" (233), tab
  // and line feed vanish while "A" (65) stays.
  const std::uint16_t last = target == TextTarget::kAscii ? kAsciiLast : kEightBitLast;
  std::string narrow;
  narrow.reserve(units.size());
  for (std::uint16_t unit : units) {
    if (unit >= kPrintableFirst && unit <= last) narrow.push_back(static_cast<char>(unit));
  }
  storeNarrow(text, narrow.data(), narrow.size());
}

// Tab, line feed, carriage return and space; vertical tab and form feed are
// kept.
bool isTrimmedSpace(std::uint16_t c) { return c == 9 || c == 10 || c == 13 || c == 32; }

enum class ByteOrder { kLittle, kBig };

// Reads UTF-16 bytes in `order` into host-order units up to the first zero
// unit, dropping a leading byte-order mark. An odd last byte is paired with
// a zero byte.
std::vector<std::uint16_t> readUtf16(const std::uint8_t* data, std::size_t size, ByteOrder order) {
  std::vector<std::uint16_t> units;
  units.reserve(size / 2 + 1);
  // An odd size leaves a last byte whose partner is taken as 0: the bytes 41 00 42 in
  // little-endian order give 0x0041 and 0x0042.
  for (std::size_t i = 0; i < size; i += 2) {
    const std::uint8_t first = data[i];
    const std::uint8_t second = i + 1 < size ? data[i + 1] : 0;
    const auto unit = static_cast<std::uint16_t>(order == ByteOrder::kBig ? (first << 8) | second
                                                                          : (second << 8) | first);
    if (unit == 0) break;
    // Only a mark in the first unit is dropped, once it has been read in the chosen order; a later
    // one is kept as a character.
    if (i == 0 && unit == kByteOrderMark) continue;
    units.push_back(unit);
  }
  return units;
}

// The byte order of UTF-16 data with an optional mark: FE = big-endian with a
// mark, FF = little-endian with a mark, 00 = big-endian without a mark (a
// Latin character), anything else little-endian.
ByteOrder detectOrder(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return ByteOrder::kLittle;
  return data[0] == 0xFE || data[0] == 0x00 ? ByteOrder::kBig : ByteOrder::kLittle;
}

// UTF-8 when well-formed, else ISO-8859-1, as host-order units.
std::vector<std::uint16_t> decodeUtf8OrLatin1(const char* text, std::size_t length) {
  // Well-formed UTF-8 never gives more units than bytes, so length + 1 holds every unit and the
  // terminator that utf8ToUtf16 writes.
  std::vector<std::uint16_t> units(length + 1);
  if (isWellFormedUtf8(text, length)) {
    const int n = utf8ToUtf16(text, length, units.data(), units.size());
    // The converter counts the terminator in its result, so n - 1 units are kept; 0 or a negative
    // code leaves no units.
    units.resize(n > 0 ? static_cast<std::size_t>(n - 1) : 0);
    return units;
  }
  // Each byte widens to the character of the same number, as ISO-8859-1 maps bytes 0-255 to
  // U+0000-U+00FF.
  for (std::size_t i = 0; i < length; ++i) units[i] = static_cast<std::uint8_t>(text[i]);
  units.resize(length);
  return units;
}

}  // namespace

void UnicodeText::clear() {
  data.reset();
  bytes = 0;
  length = 0;
  unicode = 0;
}

UnicodeText UnicodeText::clone() const {
  UnicodeText copy;
  // An absent value, or one with no stored bytes, is cloned as absent; a failed allocation also
  // gives an absent copy.
  if (data == nullptr || bytes == 0) return copy;
  copy.data.reset(new (std::nothrow) std::uint8_t[bytes]);
  if (copy.data == nullptr) return UnicodeText();
  std::memcpy(copy.data.get(), data.get(), bytes);
  copy.bytes = bytes;
  copy.length = length;
  copy.unicode = unicode;
  return copy;
}

bool setFromFrame(UnicodeText& text, const std::uint8_t* data, std::size_t size, int encoding,
                  TextTarget target) {
  text.clear();
  if (data == nullptr) return false;
  switch (encoding) {
    case kEncodingLatin1:
      // strnlen stops at the first zero byte but never reads past size.
      storeNarrow(text, data, strnlen(reinterpret_cast<const char*>(data), size));
      return true;
    case kEncodingUtf16:
      // Encoding 1 takes its order from the first byte, encoding 2 is always big-endian; both drop
      // a leading mark.
      storeUnits(text, readUtf16(data, size, detectOrder(data, size)), target);
      return true;
    case kEncodingUtf16BE:
      storeUnits(text, readUtf16(data, size, ByteOrder::kBig), target);
      return true;
    case kEncodingUtf8: {
      const auto* chars = reinterpret_cast<const char*>(data);
      storeUnits(text, decodeUtf8OrLatin1(chars, strnlen(chars, size)), target);
      return true;
    }
    default:
      return false;
  }
}

void setFromCommandLine(UnicodeText& text, const char* utf8) {
  text.clear();
  if (utf8 == nullptr) return;
  const std::vector<std::uint16_t> units = decodeUtf8OrLatin1(utf8, std::strlen(utf8));
  for (std::uint16_t unit : units) {
    // One unit of 256 or above makes the whole text wide; otherwise every unit fits a byte. "café"
    // is stored narrow, "€" (U+20AC) wide.
    if (unit >= 256) {
      storeWide(text, units.data(), units.size());
      return;
    }
  }
  std::string narrow(units.begin(), units.end());
  storeNarrow(text, narrow.data(), narrow.size());
}

void setFromBuffer(UnicodeText& text, const void* data, bool wide) {
  text.clear();
  if (data == nullptr) return;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (!wide) {
    storeNarrow(text, bytes, std::strlen(static_cast<const char*>(data)));
    return;
  }
  // A mark read as FFFE means the units are in the other byte order.
  std::uint16_t first;
  std::memcpy(&first, bytes, sizeof first);
  // The order is chosen once from the first unit and applied to every unit; the zero check comes
  // before the swap because a zero unit is zero in both orders.
  const bool swap = first == swapped(kByteOrderMark);
  std::vector<std::uint16_t> units;
  // No length is given, so the loop relies on the buffer holding a zero unit.
  for (std::size_t i = 0;; ++i) {
    std::uint16_t unit;
    std::memcpy(&unit, bytes + 2 * i, sizeof unit);
    if (unit == 0) break;
    if (swap) unit = swapped(unit);
    // The mark is compared after swapping, so it is dropped in either order; storeWide puts one
    // back at the front.
    if (i == 0 && unit == kByteOrderMark) continue;
    units.push_back(unit);
  }
  storeWide(text, units.data(), units.size());
}

void setNarrow(UnicodeText& text, std::string_view latin1) {
  storeNarrow(text, latin1.data(), strnlen(latin1.data(), latin1.size()));
}

void setWide(UnicodeText& text, std::u16string_view units) {
  std::vector<std::uint16_t> copy;
  copy.reserve(units.size());
  for (std::size_t i = 0; i < units.size() && units[i] != 0; ++i) {
    if (i == 0 && units[i] == kByteOrderMark) continue;
    copy.push_back(units[i]);
  }
  storeWide(text, copy.data(), copy.size());
}

void trimText(UnicodeText& text) {
  if (text.data == nullptr) return;
  if (text.unicode == 0) {
    char* chars = reinterpret_cast<char*>(text.data.get());
    std::size_t begin = 0;
    std::size_t end = text.length;
    while (begin < end && isTrimmedSpace(static_cast<std::uint8_t>(chars[begin]))) ++begin;
    while (end > begin && isTrimmedSpace(static_cast<std::uint8_t>(chars[end - 1]))) --end;
    const std::size_t length = end - begin;
    // Text made only of whitespace leaves nothing, and an empty value is stored as absent to keep
    // the invariant.
    if (length == 0) {
      text.clear();
      return;
    }
    // The kept characters move to the start of the same buffer, which is not shrunk; bytes records
    // the used part, so clone() copies only that. " ab\t" gives begin 1, end 3, length 2 and bytes
    // 3.
    std::memmove(chars, chars + begin, length);
    chars[length] = 0;
    text.length = static_cast<std::uint32_t>(length);
    text.bytes = static_cast<std::uint32_t>(length + 1);
    return;
  }
  std::uint16_t* units = text.units() + 1;  // after the mark
  std::size_t begin = 0;
  std::size_t end = text.length;
  while (begin < end && isTrimmedSpace(units[begin])) ++begin;
  while (end > begin && isTrimmedSpace(units[end - 1])) --end;
  const std::size_t length = end - begin;
  if (length == 0) {
    text.clear();
    return;
  }
  std::memmove(units, units + begin, length * 2);
  units[length] = 0;
  text.length = static_cast<std::uint32_t>(length);
  // The mark stays in unit 0: the same " ab\t" gives length 2 and bytes (2 + 2) * 2 = 8.
  text.bytes = static_cast<std::uint32_t>((length + 2) * 2);
}

std::string toUtf8(const UnicodeText& text) {
  if (text.data == nullptr) return std::string();
  if (text.unicode == 0) return latin1ToUtf8(std::string_view(text.narrow(), text.length));
  // The mark is skipped, so the UTF-8 result carries no byte-order mark.
  return utf16ToUtf8(text.units() + 1, text.length);
}

std::string toAscii(const UnicodeText& text) {
  std::string result;
  if (text.data == nullptr) return result;
  if (text.unicode == 0) {
    for (std::uint32_t i = 0; i < text.length; ++i) {
      const auto c = static_cast<std::uint8_t>(text.data[i]);
      // Bytes outside 32..126, all of 0x80-0xFF included, are dropped rather than replaced.
      if (c >= kPrintableFirst && c <= kAsciiLast) result.push_back(static_cast<char>(c));
    }
    return result;
  }
  const std::uint16_t* units = text.units() + 1;
  for (std::uint32_t i = 0; i < text.length; ++i) {
    if (units[i] >= kPrintableFirst && units[i] <= kAsciiLast) {
      result.push_back(static_cast<char>(units[i]));
    }
  }
  return result;
}

}  // namespace tagwr
