/*
 * Checks the Latin-1 helpers that choose between one-byte and UTF-16 text. The cases cover which
 * characters force Unicode, encoding with its zero terminator, reading buffers back, and narrow or
 * wide tag texts. Characters up to 207 stay one byte, and when Unicode is needed but not allowed
 * the others are dropped.
 */
#include "app/controls/latin_text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tagwr::app {
namespace {

struct UnicodeCase {
  const char16_t* text;
  bool needsUnicode;
};

// gtest prints a failing parameter through this, showing the text as UTF-8 in quotes.
void PrintTo(const UnicodeCase& c, std::ostream* out) {
  *out << '"' << QString::fromUtf16(c.text).toStdString() << '"';
}

class LatinTextNeedsUnicode : public ::testing::TestWithParam<UnicodeCase> {};

TEST_P(LatinTextNeedsUnicode, AboveCharacter207) {
  const QString text = QString::fromUtf16(GetParam().text);
  EXPECT_EQ(LatinText::isStringUnicode(text), GetParam().needsUnicode) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(LatinText, LatinTextNeedsUnicode,
                         ::testing::Values(UnicodeCase{u"", false},
                                           UnicodeCase{u"Plain ASCII ~", false},
                                           UnicodeCase{u"\u00C7a", false},   // Ç 199
                                           UnicodeCase{u"\u00CF", false},    // Ï 207
                                           UnicodeCase{u"\u00D0", true},     // Ð 208
                                           UnicodeCase{u"caf\u00E9", true},  // é 233
                                           UnicodeCase{u"\u00FF", true},     // ÿ 255
                                           UnicodeCase{u"\u0100", true},     // beyond Latin-1
                                           UnicodeCase{u"\U0001F3B5", true}  // a surrogate pair
                                           ));

TEST(LatinText, KeepsLatinTextAsOneBytePerCharacterEndedByTwoZeros) {
  for (bool allowUnicode : {false, true}) {
    const EncodedText encoded =
        LatinText::createISOLatin1String(QString::fromUtf16(u"Ça \u00CF"), allowUnicode);
    EXPECT_FALSE(encoded.unicode);
    EXPECT_EQ(encoded.bytes, QByteArray("\xC7"
                                        "a \xCF\0\0",
                                        6));
  }
}

TEST(LatinText, NeedingUnicodeGivesUtf16WhenAllowedAndDropsCharactersOtherwise) {
  const QString text = QString::fromUtf16(u"\u00C7\u00E9\u0100x");
  const EncodedText wide = LatinText::createISOLatin1String(text, true);
  EXPECT_TRUE(wide.unicode);
  // Four UTF-16 units plus a zero unit make 10 bytes.
  ASSERT_EQ(wide.bytes.size(), 10);
  char16_t units[5];
  std::memcpy(units, wide.bytes.constData(), sizeof(units));
  EXPECT_EQ(std::u16string(units, 5), std::u16string(u"\u00C7\u00E9\u0100x\0", 5));

  const EncodedText narrow = LatinText::createISOLatin1String(text, false);
  EXPECT_FALSE(narrow.unicode);
  // Without Unicode, é and Ā are dropped, leaving Ç, x and the two zeros: 4 bytes.
  EXPECT_EQ(narrow.bytes, QByteArray("\xC7x\0\0", 4));
  // Leaving out the flag gives the narrow result.
  EXPECT_EQ(LatinText::createISOLatin1String(text).bytes, narrow.bytes);

  // createISOLatin1NSString returns the text whole when Unicode is allowed, and with the same
  // characters dropped when it is not.
  EXPECT_EQ(LatinText::createISOLatin1NSString(text, true), text);
  EXPECT_EQ(LatinText::createISOLatin1NSString(text, false), QString::fromUtf16(u"\u00C7x"));
}

TEST(LatinText, ReadsLatinAndUnicodeBuffers) {
  EXPECT_EQ(LatinText::convertToISOLatin1String("\xC7"
                                                "a"),
            QString::fromUtf16(u"\u00C7a"));
  // A null buffer reads as a null QString.
  EXPECT_EQ(LatinText::convertToISOLatin1String(nullptr), QString());
  // A leading byte-order mark is not kept in the result.
  EXPECT_EQ(LatinText::convertToUnicodeString(u"\uFEFFcaf\u00E9"),
            QString::fromUtf16(u"caf\u00E9"));
  EXPECT_EQ(LatinText::convertToUnicodeString(u"plain"), "plain");
  EXPECT_EQ(LatinText::convertToUISOString(u"\u0100", true), QString::fromUtf16(u"\u0100"));
  EXPECT_EQ(LatinText::convertToUISOString("\xE9", false), QString::fromUtf16(u"\u00E9"));
}

TEST(LatinText, TagTextsTakeUnicodeOnlyWhereNeededAndAllowed) {
  UnicodeText value;
  LatinText::toTagText(QString::fromUtf16(u"Gar\u00E7on"), true, value);  // ç 231
  // ç is above 207, so with Unicode allowed the value turns wide and reads back whole.
  ASSERT_TRUE(value.isWide());
  EXPECT_EQ(LatinText::fromTagText(value), QString::fromUtf16(u"Gar\u00E7on"));

  LatinText::toTagText(QString::fromUtf16(u"Gar\u00E7on"), false, value);
  ASSERT_NE(value.narrow(), nullptr);
  // When Unicode is not allowed, the ç is dropped from the narrow text.
  EXPECT_STREQ(value.narrow(), "Garon");

  // Ç at 199 needs no Unicode, so the value stays narrow even though Unicode is allowed.
  LatinText::toTagText(QString::fromUtf16(u"\u00C7a"), true, value);
  ASSERT_NE(value.narrow(), nullptr);
  EXPECT_STREQ(value.narrow(),
               "\xC7"
               "a");
  EXPECT_EQ(LatinText::fromTagText(value), QString::fromUtf16(u"\u00C7a"));

  LatinText::toTagText(QString(), true, value);
  // Empty input leaves the value empty, and it reads back as a null QString.
  EXPECT_TRUE(value.empty());
  EXPECT_EQ(LatinText::fromTagText(value), QString());
}

}  // namespace
}  // namespace tagwr::app
