/*
 * Tests the UnicodeText model and the converters around it. Text that comes from a command line,
 * from tag frame bytes or from a buffer is stored in one of two forms: narrow ISO-8859-1 bytes, or
 * a wide UTF-16 array that starts with a byte order mark. It is then read back as UTF-8 or ASCII.
 * Most tests read results through wideChars and narrowChars, which check the stored layout (mark,
 * terminator and byte count) before returning the characters, so those tests check these
 * invariants as well. TextValue sits on top of the model: it caches converted forms, copies a
 * borrowed source before trimming, and compares values by absence, then kind, then order.
 */
#include "support/unicode_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/text_convert.h"
#include "support/text_value.h"

namespace tagwr {
namespace {

// The characters of a wide value after its mark.
std::u16string wideChars(const UnicodeText& text) {
  // A narrow value returns a marker string instead of stopping the test, so comparing it with the
  // expected wide characters fails with a readable message.
  if (!text.isWide()) return u"<not wide>";
  // Wide layout: unit 0 is the mark, then length characters, then a zero unit, and bytes counts
  // all of them at two bytes each; for "ab" that is (2 + 2) * 2 = 8.
  EXPECT_EQ(kByteOrderMark, text.units()[0]);
  EXPECT_EQ(0, text.units()[text.length + 1]);
  EXPECT_EQ((text.length + 2) * 2, text.bytes);
  // The copy skips the mark and takes exactly length units, so a surrogate pair counts as two.
  return std::u16string(text.wide() + 1, text.length);
}

// Narrow layout: length bytes plus one zero terminator, so bytes is length + 1; "abc" gives 4.
std::string narrowChars(const UnicodeText& text) {
  if (text.narrow() == nullptr) return "<not narrow>";
  EXPECT_EQ(text.length + 1, text.bytes);
  EXPECT_EQ(0, text.narrow()[text.length]);
  return std::string(text.narrow(), text.length);
}

// Lets tests write bytes such as 0xFF as plain int literals; each value is narrowed to uint8_t.
std::vector<std::uint8_t> bytes(std::initializer_list<int> values) {
  return std::vector<std::uint8_t>(values.begin(), values.end());
}

// Command-line text is read as UTF-8, and the result is narrow when every character fits in
// ISO-8859-1 and wide otherwise.
TEST(CommandLineText, UnicodeOnlyWhenACharacterNeedsIt) {
  UnicodeText text;
  // U+00E9 fits in one byte, so the stored text is narrow.
  setFromCommandLine(text, "Caf\xC3\xA9");
  EXPECT_EQ(0, text.unicode);
  EXPECT_EQ("Caf\xE9", narrowChars(text));

  // The euro sign does not fit in one byte, so the whole value becomes wide, not just that
  // character.
  setFromCommandLine(text, "5 \xE2\x82\xAC");
  EXPECT_EQ(1, text.unicode);
  EXPECT_EQ(u"5 \u20AC", wideChars(text));

  setFromCommandLine(text, "\xF0\x9F\x8E\xB5");  // outside the BMP: a surrogate pair
  EXPECT_EQ(u"\U0001F3B5", wideChars(text));
  // length counts UTF-16 units, so one character above U+FFFF gives 2.
  EXPECT_EQ(2u, text.length);

  setFromCommandLine(text, "\xE9");  // not UTF-8: taken as ISO-8859-1
  EXPECT_EQ("\xE9", narrowChars(text));

  // An empty string and a null pointer both give absent text with no buffer, not an empty buffer.
  setFromCommandLine(text, "");
  EXPECT_EQ(nullptr, text.data);
  setFromCommandLine(text, nullptr);
  EXPECT_EQ(nullptr, text.data);
  EXPECT_EQ(0u, text.bytes);
}

// One row of the frame table: the raw frame bytes, the frame's encoding number and the target
// form, with the expected result given in wide or narrow depending on unicode.
struct FrameCase {
  const char* name;
  std::vector<std::uint8_t> data;
  int encoding;
  TextTarget target;
  int unicode;  // expected kind, -1 = absent
  std::u16string wide;
  std::string narrow;
};

TEST(FrameText, DecodesEveryEncodingIntoTheModel) {
  // From the case names: encoding 0 is ISO-8859-1, which no target ever reduces. Encoding 1 is
  // UTF-16 with or without a mark, 2 is big-endian UTF-16 without a mark, and 3 is UTF-8. kAscii
  // drops control and non-ASCII characters, and kEightBit keeps characters up to 207.
  const FrameCase cases[] = {
      {"latin1 kept", bytes({'A', 0xC4, 0}), 0, TextTarget::kKeep, 0, u"", "A\xC4"},
      {"latin1 never reduced", bytes({'A', 0x0A, 0xFF}), 0, TextTarget::kAscii, 0, u"", "A\n\xFF"},
      {"latin1 stops at zero", bytes({'A', 0, 'B'}), 0, TextTarget::kKeep, 0, u"", "A"},
      {"utf16 little-endian", bytes({0xFF, 0xFE, 'A', 0, 0xAC, 0x20, 0, 0}), 1, TextTarget::kKeep,
       1, u"A\u20AC", ""},
      {"utf16 big-endian mark", bytes({0xFE, 0xFF, 0, 'A', 0x20, 0xAC}), 1, TextTarget::kKeep, 1,
       u"A\u20AC", ""},
      {"utf16 stops at zero unit", bytes({0xFF, 0xFE, 'A', 0, 0, 0, 'B', 0}), 1, TextTarget::kKeep,
       1, u"A", ""},
      {"utf16 odd size", bytes({0xFF, 0xFE, 'A', 0, 'B'}), 1, TextTarget::kKeep, 1, u"AB", ""},
      {"utf16be without mark", bytes({0, 'h', 0x20, 0xAC}), 2, TextTarget::kKeep, 1, u"h\u20AC",
       ""},
      {"utf8", bytes({'C', 'a', 'f', 0xC3, 0xA9}), 3, TextTarget::kKeep, 1, u"Caf\u00E9", ""},
      {"utf8 ill-formed widened", bytes({'C', 0xE9, 'x'}), 3, TextTarget::kKeep, 1, u"C\u00E9x",
       ""},
      {"ascii drops control and wide", bytes({0xFF, 0xFE, 'A', 0, 0x0A, 0, 0xC4, 0, 0xAC, 0x20}), 1,
       TextTarget::kAscii, 0, u"", "A"},
      {"eight-bit keeps up to 207", bytes({0xFF, 0xFE, 0xC4, 0, 0xCF, 0, 0xD0, 0, 0xAC, 0x20}), 1,
       TextTarget::kEightBit, 0, u"", "\xC4\xCF"},
      {"big-endian reduced", bytes({0xFE, 0xFF, 0, 'O', 0, 'K'}), 1, TextTarget::kAscii, 0, u"",
       "OK"},
      {"big-endian without mark reduced", bytes({0, 'O', 0, 'K'}), 1, TextTarget::kAscii, 0, u"",
       "OK"},
      {"utf8 reduced", bytes({'a', 0xE2, 0x82, 0xAC, 'b'}), 3, TextTarget::kEightBit, 0, u"", "ab"},
      {"only a mark", bytes({0xFF, 0xFE, 0, 0}), 1, TextTarget::kKeep, -1, u"", ""},
      {"zero unit only", bytes({0, 0}), 1, TextTarget::kKeep, -1, u"", ""},
  };
  for (const auto& c : cases) {
    UnicodeText text;
    // Each case starts from a narrow value, so the test also shows that the old text is replaced,
    // even when the result is absent.
    setNarrow(text, "previous");
    EXPECT_TRUE(setFromFrame(text, c.data.data(), c.data.size(), c.encoding, c.target)) << c.name;
    // A mark alone or a single zero unit holds no characters and leaves the value absent.
    if (c.unicode < 0) {
      EXPECT_EQ(nullptr, text.data) << c.name;
    } else if (c.unicode == 1) {
      EXPECT_EQ(c.wide, wideChars(text)) << c.name;
    } else {
      EXPECT_EQ(c.narrow, narrowChars(text)) << c.name;
    }
  }
}

TEST(FrameText, RefusesUnknownEncodingAndNullData) {
  UnicodeText text;
  const std::uint8_t data[] = {'a'};
  // Encoding 4 is outside 0 to 3, so the call fails and leaves no data.
  EXPECT_FALSE(setFromFrame(text, data, 1, 4, TextTarget::kKeep));
  EXPECT_EQ(nullptr, text.data);
  // Null data with a nonzero size is refused.
  EXPECT_FALSE(setFromFrame(text, nullptr, 4, 0, TextTarget::kKeep));
  // A size of zero is accepted without reading any byte and gives absent text.
  EXPECT_TRUE(setFromFrame(text, data, 0, 3, TextTarget::kKeep));  // no byte read
  EXPECT_EQ(nullptr, text.data);
}

TEST(BufferText, CopiesNarrowAndWideBuffers) {
  UnicodeText text;
  setFromBuffer(text, "abc", false);
  EXPECT_EQ("abc", narrowChars(text));
  const std::uint16_t withMark[] = {0xFEFF, 'x', 0x100, 0};
  setFromBuffer(text, withMark, true);
  EXPECT_EQ(u"x\u0100", wideChars(text));
  // 0xFFFE as the first unit means the units are in the other byte order, so each one is swapped:
  // 0x7800 becomes 'x' and 0x0001 becomes 0x0100.
  const std::uint16_t swapped[] = {0xFFFE, 0x7800, 0x0001, 0};  // other byte order
  setFromBuffer(text, swapped, true);
  EXPECT_EQ(u"x\u0100", wideChars(text));
  const std::uint16_t noMark[] = {'y', 0};
  // Without a mark the units are taken as they are, and the stored value still gets its leading
  // mark.
  setFromBuffer(text, noMark, true);
  EXPECT_EQ(u"y", wideChars(text));
  setFromBuffer(text, "", false);
  EXPECT_EQ(nullptr, text.data);
  EXPECT_EQ(0u, text.length);
}

// Absent text converts to an empty string. toAscii drops every character above 127 and control
// characters such as the newline.
TEST(UnicodeTextOut, Utf8AndAscii) {
  UnicodeText text;
  EXPECT_EQ("", toUtf8(text));
  setNarrow(text, "Caf\xE9\n");
  EXPECT_EQ("Caf\xC3\xA9\n", toUtf8(text));
  EXPECT_EQ("Caf", toAscii(text));
  // Characters above 127 become two, three or four UTF-8 bytes, and the surrogate pair for U+1F3B5
  // becomes one four-byte sequence.
  setWide(text, u"\u00C4 \u20AC\U0001F3B5~");
  EXPECT_EQ("\xC3\x84 \xE2\x82\xAC\xF0\x9F\x8E\xB5~", toUtf8(text));
  EXPECT_EQ(" ~", toAscii(text));
}

TEST(UnicodeTextCopy, CloneIsDeepAndClearMakesAbsent) {
  UnicodeText text;
  setWide(text, u"ab");
  UnicodeText copy = text.clone();
  ASSERT_NE(nullptr, copy.data);
  // The two buffers are different, so the copy is deep and clearing the source below leaves the
  // copy as it was.
  EXPECT_NE(text.data.get(), copy.data.get());
  EXPECT_EQ(u"ab", wideChars(copy));
  text.clear();
  EXPECT_EQ(nullptr, text.data);
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(u"ab", wideChars(copy));
  // Cloning absent text gives absent text.
  EXPECT_EQ(nullptr, UnicodeText().clone().data);
}

TEST(TrimText, NarrowAndWide) {
  UnicodeText text;
  setNarrow(text, " \t a b\r\n");
  trimText(text);
  EXPECT_EQ("a b", narrowChars(text));
  setWide(text, u"  \u20AC\v ");
  trimText(text);
  EXPECT_EQ(u"\u20AC\v", wideChars(text));  // vertical tab is not white space
  // A value made only of white space is left absent after trimming.
  setWide(text, u"   ");
  trimText(text);
  EXPECT_EQ(nullptr, text.data);
}

TEST(TextValue, CachesConvertedForms) {
  UnicodeText source;
  setWide(source, u" \u00C4\u20AC ");
  TextValue value(source);
  EXPECT_STREQ(" \xC3\x84\xE2\x82\xAC ", value.utf8());
  // The ASCII form drops both non-ASCII characters and keeps the two spaces.
  EXPECT_STREQ("  ", value.ascii());
  // trim works on the value's own text, and the UTF-8 form read after it reflects the trimmed
  // text.
  value.trim();
  EXPECT_STREQ("\xC3\x84\xE2\x82\xAC", value.utf8());
  EXPECT_EQ(u" \u00C4\u20AC ", wideChars(source));  // the source is not changed

  // A default value is absent and still yields an empty C string, not a null pointer.
  TextValue empty;
  EXPECT_STREQ("", empty.utf8());
  EXPECT_TRUE(empty.absent());
  // A null C string makes the value absent. A non-null one is read as ISO-8859-1, so 0xE9 comes
  // out as two UTF-8 bytes.
  value = static_cast<const char*>(nullptr);
  EXPECT_TRUE(value.absent());
  value = "x\xE9";
  EXPECT_STREQ("x\xC3\xA9", value.utf8());
}

TEST(TextValue, BorrowedValueIsCopiedBeforeTrimming) {
  UnicodeText source;
  setNarrow(source, "  a  ");
  TextValue value(source, true);
  // With true as the second argument, the value shares the source's buffer instead of copying it.
  EXPECT_EQ(source.data.get(), value.text().data.get());
  // The shared buffer is copied before trimming, so the source keeps its padding.
  value.trim();
  EXPECT_STREQ("a", value.utf8());
  EXPECT_EQ("  a  ", narrowChars(source));
}

TEST(TextValue, AssignBytesDetectsAByteOrderMark) {
  TextValue value;
  const std::uint8_t le[] = {0xFF, 0xFE, 'h', 0, 'i', 0};  // no terminator: bounded by size
  value.assignBytes(le, sizeof le);
  EXPECT_EQ(1, value.text().unicode);
  EXPECT_STREQ("hi", value.utf8());
  // A big-endian mark; the zero unit after 'h' ends the text.
  const std::uint8_t be[] = {0xFE, 0xFF, 0, 'h', 0, 0};
  value.assignBytes(be, sizeof be);
  EXPECT_STREQ("h", value.utf8());
  // 0xFE without a leading 0xFF is no mark, so the bytes are read as ISO-8859-1 and 0xFE becomes
  // two UTF-8 bytes.
  const std::uint8_t narrow[] = {'a', 0xFE, 'b'};
  value.assignBytes(narrow, sizeof narrow);
  EXPECT_EQ(0, value.text().unicode);
  EXPECT_STREQ(
      "a\xC3\xBE"
      "b",
      value.utf8());
}

TEST(TextValue, CompareFollowsAbsenceKindAndOrder) {
  auto narrowValue = [](const char* s) {
    auto v = std::make_unique<TextValue>(s);
    return v;
  };
  auto wideValue = [](std::u16string_view s) {
    UnicodeText t;
    setWide(t, s);
    return std::make_unique<TextValue>(t);
  };
  // compare's result is only checked by its sign for ordering, so those checks reduce it to -1, 0
  // or 1.
  const auto sign = [](int v) { return (v > 0) - (v < 0); };

  TextValue absent;
  TextValue absent2;
  // Absent and empty narrow values compare equal, and absent comes before any non-empty value.
  EXPECT_EQ(0, absent.compare(absent2, false));
  EXPECT_EQ(0, absent.compare(*narrowValue(""), false));
  EXPECT_EQ(0, narrowValue("")->compare(absent, false));
  EXPECT_EQ(-1, absent.compare(*narrowValue("a"), false));
  EXPECT_EQ(1, narrowValue("a")->compare(absent, false));
  // A narrow and a wide value with the same character compare as 1 in both directions, so a
  // difference in kind is not an ordering.
  EXPECT_EQ(1, narrowValue("A")->compare(*wideValue(u"A"), false));
  EXPECT_EQ(1, wideValue(u"A")->compare(*narrowValue("A"), false));
  EXPECT_EQ(0, narrowValue("abc")->compare(*narrowValue("abc"), false));
  EXPECT_EQ(-1, sign(narrowValue("abc")->compare(*narrowValue("abd"), false)));
  EXPECT_EQ(1, sign(narrowValue("abc")->compare(*narrowValue("ab"), false)));
  EXPECT_EQ(-1, sign(narrowValue("ab")->compare(*narrowValue("abc"), false)));
  EXPECT_EQ(1, sign(narrowValue("\xE9")->compare(*narrowValue("e"), false)));  // unsigned bytes
  // Wide values compare by UTF-16 unit, and 0x20AC is above 0x00E9.
  EXPECT_EQ(1, sign(wideValue(u"\u20AC")->compare(*wideValue(u"\u00E9"), false)));
  EXPECT_EQ(0, wideValue(u"\u20AC")->compare(*wideValue(u"\u20AC"), false));

  // Trimming compares trimmed copies and leaves both values as they were.
  auto padded = narrowValue("Title  ");
  auto plain = narrowValue("Title");
  EXPECT_NE(0, padded->compare(*plain, false));
  // With trimming on, both sides are compared after trimming, so a value of only spaces matches an
  // absent one.
  EXPECT_EQ(0, padded->compare(*plain, true));
  EXPECT_STREQ("Title  ", padded->utf8());
  EXPECT_EQ(0, narrowValue("   ")->compare(absent, true));
  EXPECT_EQ(0, wideValue(u" \u20AC")->compare(*wideValue(u"\u20AC\t"), true));
}

}  // namespace
}  // namespace tagwr
