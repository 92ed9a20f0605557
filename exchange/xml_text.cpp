/*
 * Escapes UTF-8 for XML by walking it one validated sequence at a time. allowedSequence measures
 * the sequence at the current position, and escape then replaces a bad byte with U+FFFD, writes an
 * entity or character reference, or copies the sequence unchanged. The two public functions differ
 * only in the context they pass.
 */
#include "exchange/xml_text.h"

#include <cstdint>

namespace tagwr {
namespace {

// UTF-8 encoding of U+FFFD, the replacement character.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at the start of `s` whose code
// point XML 1.0 allows as a character; 0 when there is none.
std::size_t allowedSequence(std::string_view s) {
  const auto b0 = static_cast<std::uint8_t>(s[0]);
  // ASCII control characters other than tab, line feed and carriage return give 0.
  if (b0 < 0x80) return b0 >= 0x20 || b0 == 0x09 || b0 == 0x0A || b0 == 0x0D ? 1 : 0;
  std::size_t length = 0;
  std::uint32_t cp = 0;
  std::uint32_t min = 0;
  // Lead bytes C0 and C1 could only start overlong two-byte forms, and F5 and above only code
  // points past U+10FFFF, so they are rejected here.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // This rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800, and gives 0.
  if (cp < min || cp > 0x10FFFF) return 0;
  if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
  if (cp == 0xFFFE || cp == 0xFFFF) return 0;
  return length;
}

enum class Context { kText, kMultiLine, kAttribute };

std::string escape(std::string_view s, Context context) {
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if ((c == '\r' || c == '\n') && context == Context::kMultiLine) {
      out += "<br/>";
      ++i;
      // "a\r\nb" gives "a<br/>b", while "\n\n\n" gives two markers, since only one following break
      // is absorbed.
      if (i < s.size() && (s[i] == '\r' || s[i] == '\n')) ++i;
      continue;
    }
    const std::size_t length = allowedSequence(s.substr(i));
    // Only the lead byte is replaced, and the next bytes are examined again; for example, C3
    // followed by '(' gives U+FFFD and then '('.
    if (length == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    switch (c) {
      case '"':
        out += "&quot;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '\r':
        out += "&#13;";
        break;
      case '\n':
        out += context == Context::kAttribute ? "&#10;" : "\n";
        break;
      case '\t':
        out += context == Context::kAttribute ? "&#9;" : "\t";
        break;
      default:
        out.append(s.substr(i, length));
        break;
    }
    i += length;
  }
  return out;
}

}  // namespace

std::string xmlElementText(std::string_view utf8, bool multiLine) {
  return escape(utf8, multiLine ? Context::kMultiLine : Context::kText);
}

std::string xmlAttributeText(std::string_view utf8) { return escape(utf8, Context::kAttribute); }

}  // namespace tagwr
