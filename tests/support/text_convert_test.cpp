/*
 * Checks the text conversions in support/text_convert.h: strict UTF-8 to UTF-16, UTF-16 to UTF-8
 * that keeps unpaired surrogates, Latin-1 to UTF-8 and to wide text, wide to Latin-1 in place, and
 * small wide-text helpers. The converters return the count of units or bytes written including the
 * terminator, 0 for empty input, or one of the kConvert codes. On an error or lack of room, the
 * output still holds a terminated prefix of what was converted.
 */
#include "support/text_convert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tagwr {
namespace {

// Reads units up to the first zero, so each comparison also checks where the converter put its
// terminator.
std::u16string toU16(const std::uint16_t* units) {
  std::u16string s;
  while (*units) s.push_back(static_cast<char16_t>(*units++));
  return s;
}

struct Utf8Case {
  const char* name;
  std::string input;
  int result;
  std::u16string output;  // expected (possibly partial) output
};

TEST(Utf8ToUtf16, ConvertsWellFormedAndRejectsIllFormed) {
  // Counts include the terminator: "Caf\xC3\xA9" becomes four units plus one, 5, and a four-byte
  // sequence becomes a surrogate pair plus one, 3. A cut-off sequence whose bytes so far are valid
  // reports kConvertInputEndsInSequence, while "\xE0\x80" at the end is already overlong and
  // reports kConvertIllegalInput.
  const Utf8Case cases[] = {
      {"empty", "", 0, u""},
      {"ascii", "abc", 4, u"abc"},
      {"two byte", "Caf\xC3\xA9", 5, u"Caf\u00E9"},
      {"three byte", "\xE2\x82\xAC", 2, u"\u20AC"},
      {"four byte becomes pair", "\xF0\x9F\x8E\xB5", 3, u"\U0001F3B5"},
      {"highest code point", "\xF4\x8F\xBF\xBF", 3, u"\U0010FFFF"},
      {"stops at zero byte", std::string("ab\0cd", 5), 3, u"ab"},
      {"lone continuation", "a\x80", kConvertIllegalInput, u"a"},
      {"overlong C0", "\xC0\xAF", kConvertIllegalInput, u""},
      {"overlong C1", "\xC1\xBF", kConvertIllegalInput, u""},
      {"overlong E0", "\xE0\x80\xAF", kConvertIllegalInput, u""},
      {"overlong F0", "\xF0\x80\x80\xAF", kConvertIllegalInput, u""},
      {"surrogate code point", "\xED\xA0\x80", kConvertIllegalInput, u""},
      {"above U+10FFFF", "\xF4\x90\x80\x80", kConvertIllegalInput, u""},
      {"lead F5", "\xF5\x80\x80\x80", kConvertIllegalInput, u""},
      {"five byte form", "\xF8\x88\x80\x80\x80", kConvertIllegalInput, u""},
      {"bad trailing byte", "\xC3\x41", kConvertIllegalInput, u""},
      {"lone E9", "\xE9", kConvertInputEndsInSequence, u""},
      {"ends inside four", "x\xF0\x9F\x8E", kConvertInputEndsInSequence, u"x"},
      {"ill-formed prefix at end", "\xE0\x80", kConvertIllegalInput, u""},
  };
  for (const auto& c : cases) {
    std::uint16_t out[16];
    // 0xAAAA marks units the converter did not write.
    std::fill(std::begin(out), std::end(out), 0xAAAA);
    EXPECT_EQ(c.result, utf8ToUtf16(c.input.data(), c.input.size(), out, 16)) << c.name;
    EXPECT_EQ(c.output, toU16(out)) << c.name;
  }
}

TEST(Utf8ToUtf16, OutputTooSmallLeavesTerminatedPrefix) {
  std::uint16_t out[3] = {9, 9, 9};
  // Three units hold two characters and the terminator, so "ab" is kept and the rest dropped.
  EXPECT_EQ(kConvertOutputTooSmall, utf8ToUtf16("abcd", 4, out, 3));
  EXPECT_EQ(u"ab", toU16(out));
  // A surrogate pair is never split.
  std::uint16_t pair[3] = {9, 9, 9};
  // "a", the pair and the terminator would need four units, so only "a" is kept.
  EXPECT_EQ(kConvertOutputTooSmall, utf8ToUtf16("a\xF0\x9F\x8E\xB5", 5, pair, 3));
  EXPECT_EQ(u"a", toU16(pair));
  // Exactly enough room.
  std::uint16_t exact[3];
  // The pair and the terminator fill all three units.
  EXPECT_EQ(3, utf8ToUtf16("\xF0\x9F\x8E\xB5", 4, exact, 3));
}

TEST(Utf8ToUtf16, NullArguments) {
  std::uint16_t out[4] = {7};
  // Even with null input, the output gets a terminator at index 0.
  EXPECT_EQ(kConvertIllegalInput, utf8ToUtf16(nullptr, 3, out, 4));
  EXPECT_EQ(0, out[0]);
  EXPECT_EQ(kConvertNullOutput, utf8ToUtf16("a", 1, nullptr, 4));
  // With zero room, the size is reported before the null output is noticed.
  EXPECT_EQ(kConvertOutputTooSmall, utf8ToUtf16("a", 1, nullptr, 0));
}

struct Utf16Case {
  const char* name;
  std::u16string input;
  int result;
  std::string output;
};

TEST(Utf16ToUtf8, ConvertsPairsAndUnpairedSurrogates) {
  // Unpaired surrogates are written as three-byte sequences rather than refused: "a", three bytes
  // and "b" give 5 bytes plus the terminator, 6. Only a high surrogate as the last unit is
  // reported, as kConvertInputEndsInSequence.
  const Utf16Case cases[] = {
      {"empty", u"", 0, ""},
      {"ascii", u"abc", 4, "abc"},
      {"latin", u"\u00E9", 3, "\xC3\xA9"},
      {"bmp", u"\u20AC", 4, "\xE2\x82\xAC"},
      {"pair", u"\U0001F3B5", 5, "\xF0\x9F\x8E\xB5"},
      {"lone low surrogate",
       u"a\xDC00"
       u"b",
       6,
       "a\xED\xB0\x80"
       "b"},
      {"high then non-low",
       u"\xD800"
       u"b",
       5,
       "\xED\xA0\x80"
       "b"},
      {"high as last unit", u"ab\xD800", kConvertInputEndsInSequence, "ab"},
  };
  for (const auto& c : cases) {
    // A zero is appended after the units; the string overload is given in.size(), which counts
    // that zero, and the expected output shows no byte is produced for it.
    std::vector<std::uint16_t> in(c.input.begin(), c.input.end());
    in.push_back(0);
    char out[32];
    std::fill(std::begin(out), std::end(out), 'Z');
    EXPECT_EQ(c.result, utf16ToUtf8(in.data(), c.input.size(), out, sizeof out)) << c.name;
    EXPECT_EQ(c.output, std::string(out)) << c.name;
    if (c.result != kConvertInputEndsInSequence) {
      EXPECT_EQ(c.output, utf16ToUtf8(in.data(), in.size())) << c.name;
    }
  }
}

TEST(Utf16ToUtf8, KeepsOneByteForTheTerminator) {
  const std::uint16_t in[] = {0xE9, 'x', 0};
  char out[3];
  // The two bytes of U+00E9 and the terminator fill all three bytes, leaving no room for 'x'.
  EXPECT_EQ(kConvertOutputTooSmall, utf16ToUtf8(in, 2, out, 3));
  EXPECT_STREQ("\xC3\xA9", out);
  char fits[4];
  EXPECT_EQ(4, utf16ToUtf8(in, 2, fits, 4));
  EXPECT_STREQ("\xC3\xA9x", fits);
  // The unit count bounds the input even without a terminator.
  char one[8];
  // A count of 1 converts only 0xE9: two bytes plus the terminator.
  EXPECT_EQ(3, utf16ToUtf8(in, 1, one, sizeof one));
  EXPECT_EQ(kConvertIllegalInput, utf16ToUtf8(nullptr, 1, one, sizeof one));
  EXPECT_EQ(kConvertNullOutput, utf16ToUtf8(in, 2, nullptr, 8));
}

TEST(Latin1ToUtf8, HighBytesBecomeTwoBytes) {
  char out[8];
  // Each byte above 0x7F takes two bytes: 1+2+2+1 = 6, plus the terminator, gives 7.
  EXPECT_EQ(7, latin1ToUtf8("a\xE9\xFFz", 4, out, sizeof out));
  EXPECT_STREQ("a\xC3\xA9\xC3\xBFz", out);
  EXPECT_EQ(0, latin1ToUtf8("", 0, out, sizeof out));
  char small[3];
  EXPECT_EQ(kConvertOutputTooSmall, latin1ToUtf8("a\xE9", 2, small, sizeof small));
  // "a", two bytes and a terminator need 4 bytes, more than 3, so only "a" remains.
  EXPECT_STREQ("a", small);
  EXPECT_EQ("Caf\xC3\xA9", latin1ToUtf8(std::string_view("Caf\xE9")));
}

TEST(Latin1ToWide, WidensAtMostCountMinusOne) {
  std::uint16_t out[4] = {1, 1, 1, 1};
  // A count of 4 leaves room for three units and a terminator.
  EXPECT_EQ(3u, latin1ToWide("\xE9"
                             "bcdef",
                             out, 4));
  EXPECT_EQ(u"\u00E9bc", toU16(out));
  EXPECT_EQ(0u, latin1ToWide(nullptr, out, 4));
  EXPECT_EQ(0u, latin1ToWide("x", out, 0));
}

TEST(WideToLatin1, DropsUnitsAbove255AndTheMark) {
  std::uint16_t text[] = {0xFEFF, 'a', 0x20AC, 0xE9, 0x100, 'z', 0};
  // 0xFEFF, 0x20AC and 0x100 are dropped, leaving three bytes written over the start of the same
  // buffer and terminated.
  EXPECT_EQ(3u, wideToLatin1InPlace(text));
  EXPECT_STREQ("a\xE9z", reinterpret_cast<const char*>(text));
  EXPECT_EQ(0u, wideToLatin1InPlace(nullptr));
}

TEST(WideCharacterClass, ReportsWidestCharacter) {
  const std::uint16_t ascii[] = {'a', 'b', 0};
  const std::uint16_t latin[] = {'a', 0xE9, 0};
  const std::uint16_t ydiaeresis[] = {0xFF, 0};
  const std::uint16_t wide[] = {0xE9, 0x20AC, 0};
  // The result is 1 when every unit is below 0x80, 2 when the widest is at most 0xFF, and 3 beyond
  // that.
  EXPECT_EQ(1, wideCharacterClass(ascii, 10));
  EXPECT_EQ(2, wideCharacterClass(latin, 10));
  EXPECT_EQ(2, wideCharacterClass(ydiaeresis, 10));
  EXPECT_EQ(3, wideCharacterClass(wide, 10));
  EXPECT_EQ(2, wideCharacterClass(wide, 1));  // bounded by the count
  EXPECT_EQ(1, wideCharacterClass(nullptr, 10));
}

TEST(ByteSwap, SwapsByCountOrToTerminator) {
  std::uint16_t text[] = {0xFFFE, 0x4100, 0x0042, 0};
  // Swaps up to the terminator and returns the count swapped, 3.
  EXPECT_EQ(3u, byteSwapWide(text));
  EXPECT_EQ(0xFEFF, text[0]);
  EXPECT_EQ(0x0041, text[1]);
  EXPECT_EQ(0x4200, text[2]);
  // Swaps only the first unit; text[1] keeps its earlier swap.
  byteSwapUnits(text, 1);
  EXPECT_EQ(0xFFFE, text[0]);
  EXPECT_EQ(0x0041, text[1]);
}

TEST(IsWellFormedUtf8, AcceptsOnlyStrictUtf8) {
  EXPECT_TRUE(isWellFormedUtf8("Caf\xC3\xA9", 5));
  EXPECT_TRUE(isWellFormedUtf8("", 0));
  EXPECT_FALSE(isWellFormedUtf8("\xE9", 1));
  // Bytes for a surrogate code point are refused here, as they are in utf8ToUtf16.
  EXPECT_FALSE(isWellFormedUtf8("\xED\xA0\x80", 3));
  EXPECT_FALSE(isWellFormedUtf8(nullptr, 0));
}

}  // namespace
}  // namespace tagwr
