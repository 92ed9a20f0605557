// Texts of tag values as the exports and the track report show them. Every
// result is UTF-8: 8-bit fields (ISO-8859-1, as the ID3v1 block and the plain
// text fields of TagData hold them) are converted, so that a file or a
// terminal that expects UTF-8 gets it.
#pragma once

#include <cstddef>
#include <string>

#include "tag/tag_data.h"

namespace tagwr {

// An 8-bit (ISO-8859-1) text as UTF-8; "" for null. Reads at most
// `maxBytes` bytes (fixed-size fields need not be terminated).
std::string latin1Text(const char* text, std::size_t maxBytes = static_cast<std::size_t>(-1));

// "Explicit lyrics" for 1, "Clean lyrics" for 2, "" for any other value.
std::string advisoryText(int advisory);

// The UFID owner as UTF-8, "Default" when it has none.
std::string ufidOwnerText(const UniqueFileID& id);

// The UFID data read as 8-bit text: at most `datasize` bytes (never more
// than 64), ending at the first zero byte; as UTF-8.
std::string ufidDataText(const UniqueFileID& id);

// A stored timestamp for display: at most 63 characters, its first 'T'
// replaced by a space; as UTF-8.
std::string timestampValueText(const char* stored);

}  // namespace tagwr
