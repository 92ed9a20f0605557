// Several values in one text frame. ID3v2.4 separates the values of a text
// frame (TPE1 "Alice" and "Bob") by a zero character; a single-value field of
// the model holds them joined by kValueSeparator, two backslashes
// ("Alice\\Bob"), which real titles and names practically never contain.
// The reader joins the values of any version that way; the writer splits
// them again for version 2.4 and joins them with "/" for version 2.3, which
// has no way to separate values but the slash its artist and composer frames
// allow. The report, the exports and the editors show the joined text, and
// a comparison takes both sides as the written version holds them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/unicode_text.h"

namespace tagwr {

inline constexpr std::string_view kValueSeparator = "\\\\";
inline constexpr std::u16string_view kWideValueSeparator = u"\\\\";
// What version 2.3 puts between values.
inline constexpr std::string_view kVersion3Separator = "/";

// The values of a joined text, the empty ones left out.
std::vector<std::string> splitValues(std::string_view text);
std::vector<std::u16string> splitValues(std::u16string_view text);

// Joins `values` with kValueSeparator.
std::string joinValues(const std::vector<std::string>& values);
std::u16string joinValues(const std::vector<std::u16string>& values);

// The values joined with the separator, absent ones left out: wide when any
// value is wide, else ISO-8859-1; absent when no value holds a character.
UnicodeText joinTexts(const std::vector<UnicodeText>& values);

// `text` as a tag of `version` stores and gives it back: for version 2.3 the
// values joined with "/", for 2.4 and later the values joined with the
// separator; empty values are left out. A text without the separator comes
// back as it is.
UnicodeText valuesAsStored(const UnicodeText& text, int version);
// The same for an 8-bit text; "" for null.
std::string valuesAsStored(const char* text, int version);

}  // namespace tagwr
