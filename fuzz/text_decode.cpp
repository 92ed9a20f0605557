// Feeds arbitrary bytes to the text decoders: the first byte picks the
// ID3v2 encoding and the target kind, the rest is frame text. Checks that a
// stored value keeps its invariants and that well-formed UTF-8 survives a
// round trip through UTF-16.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/text_convert.h"
#include "support/text_value.h"
#include "support/unicode_text.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void checkInvariants(const tagwr::UnicodeText& text) {
  if (text.data == nullptr) {
    check(text.bytes == 0 && text.length == 0);
    return;
  }
  check(text.length > 0);
  if (text.unicode == 0) {
    check(text.bytes == text.length + 1);
    check(text.narrow()[text.length] == 0);
  } else {
    check(text.bytes == (text.length + 2) * 2);
    check(text.units()[0] == tagwr::kByteOrderMark);
    check(text.units()[text.length + 1] == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int encoding = data[0] & 0x03;
  const auto target = static_cast<tagwr::TextTarget>((data[0] >> 2) % 3);
  const std::uint8_t* body = data + 1;
  const std::size_t bodySize = size - 1;

  tagwr::UnicodeText text;
  tagwr::setFromFrame(text, body, bodySize, encoding, target);
  checkInvariants(text);
  if (target != tagwr::TextTarget::kKeep) check(text.unicode == 0);
  tagwr::TextValue value(text, true);
  const std::string utf8 = value.utf8();
  check(tagwr::isWellFormedUtf8(utf8.c_str(), utf8.size()) || text.unicode != 0);
  value.ascii();
  tagwr::TextValue other(text);
  other.trim();
  checkInvariants(other.text());
  check(value.compare(other, true) == 0);

  // Strict UTF-8 <-> UTF-16 round trip, with a deliberately small output.
  const char* chars = reinterpret_cast<const char*>(body);
  std::vector<std::uint16_t> wide(bodySize + 1);
  const int units = tagwr::utf8ToUtf16(chars, bodySize, wide.data(), wide.size());
  if (units > 0) {
    const std::size_t n = strnlen(chars, bodySize);
    std::vector<char> back(bodySize + 1);
    const int bytes = tagwr::utf16ToUtf8(wide.data(), wide.size(), back.data(), back.size());
    check(bytes == static_cast<int>(n + 1));
    check(std::memcmp(back.data(), chars, n) == 0);
  }
  std::uint16_t small[3];
  tagwr::utf8ToUtf16(chars, bodySize, small, 3);
  char tiny[4];
  tagwr::utf16ToUtf8(wide.data(), wide.size(), tiny, sizeof tiny);

  tagwr::setFromCommandLine(text, std::string(chars, bodySize).c_str());
  checkInvariants(text);
  return 0;
}
