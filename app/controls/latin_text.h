// The choice between ISO Latin-1 and Unicode for tag texts typed into the
// editors. A text is kept as Latin-1 only when every character is below 208
// (0xD0): the Latin-1 letters from 0xD0 to 0xFF also count as needing
// Unicode, so texts with them are stored as UTF-16 where Unicode is allowed.
// Every operation is a pure function of its arguments and may run on any
// thread.
#pragma once

#include <QByteArray>
#include <QString>

#include "support/unicode_text.h"

namespace tagwr::app {

// The highest character a Latin-1 tag text keeps.
inline constexpr char16_t kHighestLatinCharacter = 0xCF;

// Bytes made from a text: the text itself, ended by two zero bytes, either
// as ISO Latin-1 (one byte per character) or as host-order UTF-16 units.
struct EncodedText {
  QByteArray bytes;
  bool unicode = false;
};

class LatinText {
 public:
  LatinText() = delete;

  // A text from zero-terminated Latin-1 bytes; null gives an empty text.
  static QString convertToISOLatin1String(const char* latin1);
  // A text from host-order UTF-16 ended by a zero unit; a leading byte-order
  // mark is dropped. Null gives an empty text.
  static QString convertToUnicodeString(const char16_t* units);
  // Either of the two above.
  static QString convertToUISOString(const void* data, bool asUnicode);

  // True when a character of `text` is above 207 (0xCF), which includes
  // every character Latin-1 cannot hold.
  static bool isStringUnicode(const QString& text);

  // The text as Latin-1 when no character is above 207. Otherwise, with
  // `useUnicodeIfRequired`, the whole text as UTF-16; without it only the
  // characters below 208, each as one byte, the others dropped.
  static EncodedText createISOLatin1String(const QString& text, bool useUnicodeIfRequired);
  // Same as createISOLatin1String(text, false).
  static EncodedText createISOLatin1String(const QString& text);
  // The text that createISOLatin1String's bytes stand for.
  static QString createISOLatin1NSString(const QString& text, bool useUnicodeIfRequired);

  // Bridges to the engine's tag texts: an absent text reads as empty, and
  // an empty QString makes the value absent.
  static QString fromTagText(const UnicodeText& value);
  static void toTagText(const QString& text, bool useUnicodeIfRequired, UnicodeText& value);
};

}  // namespace tagwr::app
