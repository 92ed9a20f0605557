/*
 * Table-driven checks of the routines that pick LAME encoder text out of MPEG data. The first
 * decides whether a version string is 3.90 or later. The others cut the text that follows a VBR
 * header or a signature, and search a frame body backwards for it. Each case feeds bytes built
 * from a string and compares the result with the text expected to be kept.
 */
#include "mpeg/encoder_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tagwr {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& s, std::size_t size) {
  std::vector<std::uint8_t> bytes(size, 0);
  // The string is truncated to size, or zero-padded up to size.
  for (std::size_t i = 0; i < s.size() && i < size; ++i) bytes[i] = static_cast<std::uint8_t>(s[i]);
  return bytes;
}

TEST(EncoderText, LameVersionsFromThreeNinetyOn) {
  struct Case {
    const char* text;
    bool atLeast390;
  } cases[] = {
      {"3.90", true},         {"3.98r", true},     {"3.99.5", true}, {"3.9", true},
      {"3.100", true},        {"3.101", true},     {"4.0", true},    {"4", true},
      {"12.1", true},         {" 3.97", true},     {"03.95", true},  {"3.89", false},
      {"3.88 (beta)", false}, {"3.8", false},      {"3", false},     {"3.", false},
      {"2.99", false},        {"", false},         {"abc", false},   {".95", false},
      {"-4.0", false},        {"\x01\xaa", false},
  };
  for (const Case& c : cases) {
    std::string s = c.text;
    // Sized to the string exactly with no trailing zero, so the routine must stop at the given
    // length.
    auto bytes = bytesOf(s, s.size());
    EXPECT_EQ(lameVersionAtLeast390(bytes.data(), bytes.size()), c.atLeast390) << c.text;
  }
}

TEST(EncoderText, TextBehindVbrHeader) {
  struct Case {
    std::string bytes;
    std::string kept;
  } cases[] = {
      {"LAME3.98r\x04\xb9", "LAME3.98r"},
      {"LAME3.98.\x04", "LAME3.98"},
      {"lame3.97 \x01", "lame3.97 "},
      // LAME 3.100 writes "LAME3.100" followed by binary tag fields.
      {std::string("LAME3.100\x01\xaa\0\0", 13), "LAME3.100"},
      {"LAME3.88 (beta)ABCDEFGHIJ", "LAME3.88 (beta)ABCDE"},
      {"LAMEversionless text of any kind", "LAMEversionless text"},
      {std::string("LAME3.80\0abcdefghijkl", 21), "LAME3.80"},
      {"GOGO3.13", ""},
      {"LAM", ""},
  };
  for (const Case& c : cases) {
    // Padded with zeros to 255 bytes. The cases show the text stops at a zero or binary byte or a
    // trailing '.', and is cut to 20 characters. Without a "LAME" or "lame" start, the result is
    // empty.
    auto bytes = bytesOf(c.bytes, 255);
    EXPECT_EQ(encoderTextBehindVbrHeader(bytes.data(), bytes.size()), c.kept) << c.bytes;
  }
}

TEST(EncoderText, TextAtSignatureKeepsEightCharactersOrAThreeDigitMinor) {
  struct Case {
    std::string bytes;
    std::string kept;
  } cases[] = {
      {"LAME3.98rUUUU", "LAME3.98"},
      {"LAME3.100UUUU", "LAME3.100"},
      {"Lame3.97", "Lame3.97"},
      {"LAME3.9", "LAME3.9"},
      {"LAMB3.97", ""},
  };
  for (const Case& c : cases) {
    // The buffer is the exact string, so "LAME3.9" is only 7 bytes long and is kept whole.
    auto bytes = bytesOf(c.bytes, c.bytes.size());
    EXPECT_EQ(encoderTextAtSignature(bytes.data(), bytes.size()), c.kept) << c.bytes;
  }
}

TEST(EncoderText, BackwardSearchInFrameBody) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> body;
    std::string found;
  };
  // prefix is taken by value, so each call builds a fresh body: prefix, then the text, then the
  // given number of zeros.
  auto text = [](std::vector<std::uint8_t> prefix, const std::string& s, std::size_t zeros) {
    prefix.insert(prefix.end(), s.begin(), s.end());
    prefix.insert(prefix.end(), zeros, 0);
    return prefix;
  };
  // Three bytes that are not text stand in front of the encoder text as frame content.
  const std::vector<std::uint8_t> audio = {0x9C, 0x03, 0xF1};
  Case cases[] = {
      {"padding behind the text", text(audio, "LAME3.99rUUUUUUUUUUUU", 0), "LAME3.99"},
      {"zeros are skipped", text(audio, "LAME3.100UUU", 40), "LAME3.100"},
      {"zeros inside the text are skipped",
       text(audio, std::string("LAME3.97\0\0UUUUUUUUU", 19), 0), "LAME3.97"},
      {"binary byte stops the search", text(audio, "LAME3.98\x80UUUUUUUUUU", 0), ""},
      {"first L decides", text(audio, "LAME3.98 Lxyz UUUUUUUUU", 0), ""},
      {"lower case", text(audio, "lame3.96 UUUUUUUUU", 0), "lame3.96"},
      {"text in the last 8 bytes is not seen", text(audio, "LAME3.98", 0), ""},
      {"no text", text(audio, "", 30), ""},
      {"too short", text({}, "LAME3.98", 0), ""},
  };
  for (const Case& c : cases) {
    // Per the cases, the search goes backwards past zeros and stops at a byte that is not text.
    // The first 'L' it meets decides, which is why "Lxyz" hides the LAME text in front of it.
    EXPECT_EQ(findEncoderTextInFrame(c.body.data(), c.body.size()), c.found) << c.name;
  }
}

}  // namespace
}  // namespace tagwr
