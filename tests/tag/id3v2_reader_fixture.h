// Helpers for the ID3v2 reader tests: tags assembled byte by byte, UTF-16
// text in either byte order and a one-call reader.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tag/id3_tag.h"

namespace tagwr::testing {

using Bytes = std::string;  // raw bytes; may hold zeros

inline Bytes bigEndian(std::uint32_t value, int bytes) {
  Bytes out;
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return out;
}

inline Bytes synchsafe(std::uint32_t value) {
  Bytes out;
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>((value >> (7 * i)) & 0x7F));
  return out;
}

// UTF-16 text without terminator; `mark` puts the byte-order mark in front.
inline Bytes utf16(std::u16string_view text, bool bigEndianOrder, bool mark) {
  Bytes out;
  auto put = [&](char16_t unit) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out.push_back(bigEndianOrder ? high : low);
    out.push_back(bigEndianOrder ? low : high);
  };
  if (mark) put(0xFEFF);
  for (char16_t unit : text) put(unit);
  return out;
}
inline Bytes utf16le(std::u16string_view text) { return utf16(text, false, true); }
inline Bytes utf16be(std::u16string_view text) { return utf16(text, true, true); }

// Inserts a zero byte after every 0xFF that is followed by 0x00 or a byte
// of 0xE0 and above, or that ends the data (ID3v2 unsynchronisation).
inline Bytes unsynchronise(const Bytes& data) {
  Bytes out;
  for (std::size_t i = 0; i < data.size(); ++i) {
    out.push_back(data[i]);
    if (static_cast<std::uint8_t>(data[i]) != 0xFF) continue;
    if (i + 1 == data.size() || static_cast<std::uint8_t>(data[i + 1]) >= 0xE0 ||
        data[i + 1] == 0) {
      out.push_back('\0');
    }
  }
  return out;
}

// An ID3v2 tag assembled frame by frame.
class TagBuilder {
 public:
  explicit TagBuilder(int version, std::uint8_t flags = 0) : version_(version), flags_(flags) {}

  // A frame with its size field computed from `data`.
  TagBuilder& frame(std::string_view id, const Bytes& data, std::uint16_t flags = 0) {
    return frameWithSize(id, data, static_cast<std::uint32_t>(data.size()), flags);
  }
  // A frame whose size field says `size`, whatever `data` holds.
  TagBuilder& frameWithSize(std::string_view id, const Bytes& data, std::uint32_t size,
                            std::uint16_t flags = 0) {
    body_ += id;
    if (version_ <= 2) {
      body_ += bigEndian(size, 3);
    } else {
      body_ += version_ == 3 ? bigEndian(size, 4) : synchsafe(size);
      body_ += bigEndian(flags, 2);
    }
    body_ += data;
    return *this;
  }
  // A frame whose four size bytes are given as they stand.
  TagBuilder& frameWithSizeBytes(std::string_view id, const Bytes& sizeBytes, const Bytes& data) {
    body_ += id;
    body_ += sizeBytes;
    body_ += Bytes(2, '\0');
    body_ += data;
    return *this;
  }
  TagBuilder& raw(const Bytes& bytes) {
    body_ += bytes;
    return *this;
  }
  TagBuilder& padding(std::size_t n) { return raw(Bytes(n, '\0')); }

  const Bytes& body() const { return body_; }

  // Header and body; `body` replaces the assembled one (for example an
  // unsynchronised copy of it).
  std::vector<std::uint8_t> bytes() const { return bytesWithBody(body_); }
  std::vector<std::uint8_t> bytesWithBody(const Bytes& body) const {
    Bytes all = "ID3";
    all.push_back(static_cast<char>(version_));
    all.push_back('\0');
    all.push_back(static_cast<char>(flags_));
    all += synchsafe(static_cast<std::uint32_t>(body.size()));
    all += body;
    return std::vector<std::uint8_t>(all.begin(), all.end());
  }

 private:
  int version_;
  std::uint8_t flags_;
  Bytes body_;
};

// Encoding byte and text: the data of a text frame.
inline Bytes text(char encoding, const Bytes& content) { return Bytes(1, encoding) + content; }

inline std::unique_ptr<ID3Tag> readTag(const std::vector<std::uint8_t>& bytes, int tagtype = 1,
                                       bool allowUnicode = true) {
  auto tag = std::make_unique<ID3Tag>();
  tag->tagtype = tagtype;
  EXPECT_TRUE(tag->readV2(bytes.data(), bytes.size(), allowUnicode));
  return tag;
}

}  // namespace tagwr::testing
