/*
 * Converts between QString and the two tag text forms, Latin-1 bytes and UTF-16 units.
 * createISOLatin1String picks the form: Latin-1 when no character is above kHighestLatinCharacter,
 * otherwise UTF-16 when allowed, otherwise Latin-1 with those characters dropped. Both forms end
 * in two zero bytes. fromTagText and toTagText apply these rules to UnicodeText values.
 */
#include "app/controls/latin_text.h"

#include <algorithm>
#include <string_view>

namespace tagwr::app {
namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

// Two zero bytes end both an 8-bit string and a 16-bit one.
void appendTerminator(QByteArray& bytes) { bytes.append(2, '\0'); }

}  // namespace

QString LatinText::convertToISOLatin1String(const char* latin1) {
  return latin1 == nullptr ? QString() : QString::fromLatin1(latin1);
}

QString LatinText::convertToUnicodeString(const char16_t* units) {
  if (units == nullptr) return {};
  std::u16string_view text(units);
  // Only one leading byte order mark is removed; reading stops at the first zero unit.
  if (!text.empty() && text.front() == kByteOrderMark) text.remove_prefix(1);
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

QString LatinText::convertToUISOString(const void* data, bool asUnicode) {
  return asUnicode ? convertToUnicodeString(static_cast<const char16_t*>(data))
                   : convertToISOLatin1String(static_cast<const char*>(data));
}

bool LatinText::isStringUnicode(const QString& text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return c.unicode() > kHighestLatinCharacter; });
}

EncodedText LatinText::createISOLatin1String(const QString& text, bool useUnicodeIfRequired) {
  EncodedText result;
  // Empty text has no such character and takes this branch, giving just the terminator.
  if (!isStringUnicode(text)) {
    result.bytes = text.toLatin1();
  } else if (useUnicodeIfRequired) {
    // A QString is UTF-16 already, unpaired surrogates included, so the
    // conversion cannot lose anything.
    result.unicode = true;
    result.bytes = QByteArray(reinterpret_cast<const char*>(text.utf16()),
                              text.size() * static_cast<qsizetype>(sizeof(char16_t)));
  } else {
    // Without Unicode, characters above the limit are dropped, not replaced; the rest keep their
    // order.
    for (QChar c : text) {
      if (c.unicode() <= kHighestLatinCharacter)
        result.bytes.append(static_cast<char>(c.unicode()));
    }
  }
  appendTerminator(result.bytes);
  return result;
}

EncodedText LatinText::createISOLatin1String(const QString& text) {
  return createISOLatin1String(text, false);
}

QString LatinText::createISOLatin1NSString(const QString& text, bool useUnicodeIfRequired) {
  const EncodedText encoded = createISOLatin1String(text, useUnicodeIfRequired);
  // When Latin-1 was enough or characters were dropped, the result is rebuilt from the bytes, so
  // dropped characters are gone from it too.
  return encoded.unicode ? text : convertToISOLatin1String(encoded.bytes.constData());
}

QString LatinText::fromTagText(const UnicodeText& value) {
  if (value.isWide()) return convertToUnicodeString(value.wide());
  return convertToISOLatin1String(value.narrow());
}

void LatinText::toTagText(const QString& text, bool useUnicodeIfRequired, UnicodeText& value) {
  const EncodedText encoded = createISOLatin1String(text, useUnicodeIfRequired);
  if (encoded.unicode) {
    setWide(value, std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                       static_cast<std::size_t>(text.size())));
  } else {
    setNarrow(value, std::string_view(encoded.bytes.constData()));
  }
}

}  // namespace tagwr::app
