// Text inside ID3v2 frames as the reader sees it: a run of bytes in one of
// the four ID3v2 encodings, always followed in the reader's buffer by at
// least kFrameSlackBytes zero bytes so that any text ends in a terminator.
// These helpers decode such runs into the model's text forms and find the
// terminators that end descriptors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/unicode_text.h"
#include "tag/tag_data.h"

namespace tagwr {

// Zero bytes the reader keeps after every frame's data.
inline constexpr std::size_t kFrameSlackBytes = 5;

// Returned by findTerminator when there is none.
inline constexpr std::size_t kNoTerminator = static_cast<std::size_t>(-1);

// Bytes of text in one encoding (0 ISO-8859-1, 1 UTF-16 with a byte-order
// mark, 2 UTF-16 big-endian, 3 UTF-8).
struct FrameText {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  int encoding = kEncodingLatin1;

  // The bytes from `offset` on (none when `offset` is past the end).
  FrameText from(std::size_t offset) const {
    return offset < size ? FrameText{data + offset, size - offset, encoding}
                         : FrameText{data, 0, encoding};
  }
};

// True for the encodings 0..3.
inline bool isKnownEncoding(int encoding) {
  return encoding >= kEncodingLatin1 && encoding <= kEncodingUtf8;
}

// Width of a string terminator: two zero bytes for UTF-16, else one.
inline std::size_t terminatorWidth(int encoding) {
  return encoding == kEncodingUtf16 || encoding == kEncodingUtf16BE ? 2 : 1;
}

// Offset of the terminator of the string that starts at `begin` in the first
// `size` bytes of `data`; UTF-16 terminators are looked for on unit
// boundaries counted from `begin`. kNoTerminator when the frame holds none.
std::size_t findTerminator(const std::uint8_t* data, std::size_t size, std::size_t begin,
                           int encoding);

// Conversion T: Unicode kept when allowed, otherwise reduced to 32..207.
inline TextTarget textConversion(bool allowUnicode) {
  return allowUnicode ? TextTarget::kKeep : TextTarget::kEightBit;
}

// The text decoded with `target`; absent when it is empty.
UnicodeText decodeText(const FrameText& text, TextTarget target);

// The values of a text frame: the text split at its terminators (zero
// characters), empty values left out. A UTF-16 value after the first that
// has no byte-order mark of its own keeps the byte order of the first.
std::vector<FrameText> frameValues(const FrameText& text);

// The values of the text decoded with `target` and joined with the value
// separator of tag/text_values.h; absent when there is none. A text with one
// value reads as decodeText does.
UnicodeText decodeValues(const FrameText& text, TextTarget target);

// The text reduced to 8-bit (TextTarget::kEightBit or kAscii) as a string.
std::string decodeNarrow(const FrameText& text, TextTarget target);

// Stores the narrow text in `field`, or clears it when the text is empty.
void storeNarrow(OwnedText& field, const std::string& text);

// The data of one frame: its identifier as read (up to its first zero
// byte) and its bytes after the header, with the data length indicator and
// unsynchronisation already removed.
struct FrameData {
  std::string_view id;
  const std::uint8_t* data = nullptr;  // followed by kFrameSlackBytes zero bytes
  std::size_t size = 0;
};

// True for a known encoding; otherwise logs "Unknown Unicode type %d found
// for frame ID %s" and returns false (the frame is then skipped).
bool acceptEncoding(int encoding, std::string_view id);

// `id` for a log line: bytes outside 32..126 are shown as "?".
std::string printableFrameId(std::string_view id);

}  // namespace tagwr
