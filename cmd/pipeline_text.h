// The command-line text rule of the tool: arguments are UTF-8, and bytes that
// are not well-formed UTF-8 are taken as ISO-8859-1. ID3v2 text fields keep
// Unicode only when a character needs it; fields that a tag stores as
// ISO-8859-1 (the ID3v1 texts, URLs and the other plain 8-bit values) get
// the same decoding, reduced to ISO-8859-1.
#pragma once

#include <string>

#include "support/strings.h"
#include "support/unicode_text.h"

namespace tagwr {

// The ISO-8859-1 form of a command-line text: "Café" given as UTF-8 becomes
// the byte E9 for the "é"; a text that is not well-formed UTF-8 stays as it
// is; characters above U+00FF are dropped.
std::string latin1FromCommandLine(const std::string& text);

// Sets an 8-bit field to the ISO-8859-1 form of `text`; a text that ends up
// empty leaves the field null.
void setLatin1Field(OwnedText& field, const std::string& text);

// Copies the ISO-8859-1 form of `text` into a fixed field of `size` bytes
// (at most size - 1 bytes and a terminator).
void copyLatin1Field(char* field, std::size_t size, const std::string& text);

}  // namespace tagwr
