// One text value of a tag: either ISO-8859-1 text or UTF-16 text in host
// byte order that begins with the byte-order mark U+FEFF. The functions here
// bring text into that form (from ID3v2 frame bytes, from command-line UTF-8,
// from a raw buffer) and out of it (UTF-8, printable ASCII).
//
// Invariants of a value that is set (`data` not null):
//   unicode 0: `data` holds `length` bytes and one zero byte; bytes = length + 1.
//   unicode 1: `data` holds the mark, `length` units and one zero unit;
//              bytes = (length + 2) * 2.
// An absent value has null `data` and zero sizes. The functions below never
// produce a set value whose length is 0: an empty text is stored as absent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tagwr {

struct UnicodeText {
  std::unique_ptr<std::uint8_t[]> data;
  std::uint32_t bytes = 0;
  std::uint32_t length = 0;
  std::int32_t unicode = 0;

  // True when the value is absent or holds no character.
  bool empty() const { return data == nullptr || length == 0; }
  bool isWide() const { return data != nullptr && unicode != 0; }

  // The ISO-8859-1 text; null when absent or wide.
  const char* narrow() const {
    return data != nullptr && unicode == 0 ? reinterpret_cast<const char*>(data.get()) : nullptr;
  }
  // The wide text starting with its byte-order mark; null when absent or narrow.
  const std::uint16_t* units() const {
    return isWide() ? reinterpret_cast<const std::uint16_t*>(data.get()) : nullptr;
  }
  std::uint16_t* units() {
    return isWide() ? reinterpret_cast<std::uint16_t*>(data.get()) : nullptr;
  }
  const char16_t* wide() const {
    return isWide() ? reinterpret_cast<const char16_t*>(data.get()) : nullptr;
  }

  // Releases the text; the value becomes absent.
  void clear();

  // An owned deep copy.
  UnicodeText clone() const;
};

// How frame text is stored (the target kind).
enum class TextTarget : int {
  kKeep = 0,      // keep Unicode as UTF-16 with the mark
  kAscii = 1,     // reduce Unicode to the characters 32..126
  kEightBit = 2,  // reduce Unicode to the characters 32..207
};

// ID3v2 text encoding bytes.
enum TextEncoding : int {
  kEncodingLatin1 = 0,
  kEncodingUtf16 = 1,    // UTF-16 with a byte-order mark
  kEncodingUtf16BE = 2,  // UTF-16 big-endian without a mark
  kEncodingUtf8 = 3,
};

// Replaces `text` by the text of `size` frame bytes in ID3v2 `encoding`.
// Reads no byte beyond `size`; the text ends at its first zero unit (zero
// byte for encodings 0 and 3). ISO-8859-1 input is kept as it is. Unicode
// input is kept wide (unicode 1) with TextTarget::kKeep: UTF-16 is brought
// into host order (a first byte FE means big-endian with a mark, 00
// big-endian without one; encoding 2 is always big-endian) and given the
// mark; UTF-8 is decoded, or widened as ISO-8859-1 when it is not
// well-formed. With the other targets Unicode input is reduced to 8-bit text
// keeping only the characters of the target's range. Returns false (and
// leaves `text` absent) for null data or an unknown encoding.
bool setFromFrame(UnicodeText& text, const std::uint8_t* data, std::size_t size, int encoding,
                  TextTarget target);

// Replaces `text` by command-line text (UTF-8 expected; bytes that are not
// well-formed UTF-8 are taken as ISO-8859-1). The value is stored narrow
// unless a character is U+0100 or above. Null or "" makes it absent.
void setFromCommandLine(UnicodeText& text, const char* utf8);

// Replaces `text` by an owned copy of a buffer of its own kind: for `wide`
// the zero-terminated host-order units (a mark is added when missing; a
// first byte FE means big-endian and is swapped to host order), otherwise
// the zero-terminated ISO-8859-1 bytes. Null or empty makes it absent.
void setFromBuffer(UnicodeText& text, const void* data, bool wide);

// Replaces `text` by the ISO-8859-1 bytes of `latin1` (up to a zero byte).
void setNarrow(UnicodeText& text, std::string_view latin1);

// Replaces `text` by the host-order units of `units` (no mark; stops at a
// zero unit), stored wide with the mark.
void setWide(UnicodeText& text, std::u16string_view units);

// Removes tab, line feed, carriage return and space at both ends, in place
// (a wide value keeps its mark). A value that becomes empty becomes absent.
void trimText(UnicodeText& text);

// The text as UTF-8; "" when absent.
std::string toUtf8(const UnicodeText& text);

// The text reduced to the characters 32..126; "" when absent.
std::string toAscii(const UnicodeText& text);

}  // namespace tagwr
