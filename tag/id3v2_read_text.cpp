/*
 * Handles ID3v2 frame text at the byte level: finds terminators for one- and two-byte encodings,
 * splits a text frame into its values, and decodes runs into UnicodeText or narrow strings. It
 * also checks encodings and makes identifiers printable for log lines. frameValues feeds
 * decodeValues, which falls back to decodeText when there is a single value.
 */
#include "tag/id3v2_read_text.h"

#include "support/log.h"
#include "tag/text_values.h"

namespace tagwr {

std::size_t findTerminator(const std::uint8_t* data, std::size_t size, std::size_t begin,
                           int encoding) {
  if (terminatorWidth(encoding) == 2) {
    // Stepping two bytes at a time from `begin` keeps a character's zero high byte from reading as
    // a terminator: in 41 00 00 00 the terminator is found at 2, not 1. The `size - i >= 2` test
    // keeps data[i + 1] inside the text.
    for (std::size_t i = begin; i < size && size - i >= 2; i += 2) {
      if (data[i] == 0 && data[i + 1] == 0) return i;
    }
    return kNoTerminator;
  }
  for (std::size_t i = begin; i < size; ++i) {
    if (data[i] == 0) return i;
  }
  return kNoTerminator;
}

UnicodeText decodeText(const FrameText& text, TextTarget target) {
  UnicodeText value;
  if (text.size > 0) setFromFrame(value, text.data, text.size, text.encoding, target);
  return value;
}

std::vector<FrameText> frameValues(const FrameText& text) {
  std::vector<FrameText> values;
  const std::size_t width = terminatorWidth(text.encoding);
  int encoding = text.encoding;
  std::size_t start = 0;
  while (start < text.size) {
    std::size_t end = findTerminator(text.data, text.size, start, text.encoding);
    // A last value without a terminator runs to the end of the text.
    if (end == kNoTerminator) end = text.size;
    FrameText value{text.data + start, end - start, encoding};
    if (text.encoding == kEncodingUtf16 && value.size >= 2) {
      const bool marked = (value.data[0] == 0xFF && value.data[1] == 0xFE) ||
                          (value.data[0] == 0xFE && value.data[1] == 0xFF);
      // A later value without a mark is in the order of the first.
      if (values.empty() && marked && value.data[0] == 0xFE) encoding = kEncodingUtf16BE;
      if (marked) value.encoding = kEncodingUtf16;
    }
    if (value.size > 0) values.push_back(value);
    // Example, ISO-8859-1 "a\0\0b": the values are "a" at 0..1, an empty one at 2 that is dropped,
    // and "b" at 3..4.
    start = end + width;
  }
  return values;
}

UnicodeText decodeValues(const FrameText& text, TextTarget target) {
  const std::vector<FrameText> parts = frameValues(text);
  if (parts.size() <= 1) return decodeText(text, target);
  std::vector<UnicodeText> decoded;
  for (const FrameText& part : parts) decoded.push_back(decodeText(part, target));
  return joinTexts(decoded);
}

std::string decodeNarrow(const FrameText& text, TextTarget target) {
  const UnicodeText value = decodeText(text, target);
  // A decoded text with no narrow data gives an empty string.
  if (value.narrow() == nullptr) return std::string();
  return std::string(value.narrow(), value.length);
}

void storeNarrow(OwnedText& field, const std::string& text) {
  if (text.empty()) {
    field.reset();
  } else {
    setText(field, text);
  }
}

bool acceptEncoding(int encoding, std::string_view id) {
  if (isKnownEncoding(encoding)) return true;
  logMessage(kLogError, "Unknown Unicode type %d found for frame ID %s", encoding,
             printableFrameId(id).c_str());
  return false;
}

std::string printableFrameId(std::string_view id) {
  std::string shown(id);
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte > 126) c = '?';
  }
  return shown;
}

}  // namespace tagwr
