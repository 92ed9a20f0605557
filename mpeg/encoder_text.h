// Encoder version texts in MPEG audio streams: the LAME text behind a Xing or
// "Info" header, a "LAME" text in place of that header, and the LAME text an
// encoder leaves in a frame's ancillary data. All functions take the bytes
// found in the file (any content) and return the text to keep, or an empty
// text; a kept text ends at its first zero byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tagwr {

// True iff `bytes` start with "LAME", compared case-insensitively.
bool startsWithLame(const std::uint8_t* bytes, std::size_t size);

// True iff the version number that follows "LAME" (`bytes` point behind it)
// is 3.90 or later. The number is read as major.minor: the versions before
// 3.100 have one or two minor digits and compare as decimals (3.9 = 3.90,
// 3.89 < 3.90); a minor of three or more digits is from 3.100 on. Text that
// is not a number reads as 0.
bool lameVersionAtLeast390(const std::uint8_t* bytes, std::size_t size);

// The encoder text of the 255 bytes behind a Xing or "Info" header (header
// offset + 156). When they start with "LAME": a version of 3.90 or later
// keeps 9 characters ("LAME3.98r", "LAME3.100"), or 8 when the 9th is '.';
// an older version keeps 20. Otherwise empty.
std::string encoderTextBehindVbrHeader(const std::uint8_t* bytes, std::size_t size);

// The text at a "LAME" signature: 8 characters ("LAME3.98"), or 9 when the
// 9th is a digit so that a three-digit minor ("LAME3.100") stays whole.
// Empty when `bytes` do not start with "LAME".
std::string encoderTextAtSignature(const std::uint8_t* bytes, std::size_t size);

// Searches the `size` bytes of a frame behind its 4-byte header backwards for
// an encoder signature, from the 9th byte from the end toward the start: zero
// bytes are skipped, the search stops at the first byte that is neither zero
// nor printable ASCII (0x20..0x7F) and at the first 'L' or 'l', which yields
// encoderTextAtSignature() there. Empty when nothing is found or `size` < 9.
std::string findEncoderTextInFrame(const std::uint8_t* body, std::size_t size);

}  // namespace tagwr
