// Converters between UTF-16 (host byte order), UTF-8 and ISO-8859-1.
//
// Results of the converters that return int: the number of output units
// written plus one for the terminator, or 0 for an empty input; the negative
// codes below on failure. Every output is terminated, also a partial one
// (as long as the output holds at least one unit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tagwr {

enum ConvertError : int {
  kConvertInputEndsInSequence = -1,  // input ends inside a multi-unit sequence
  kConvertOutputTooSmall = -2,       // stopped with a terminated partial result
  kConvertIllegalInput = -3,         // ill-formed input, or null input
  kConvertNullOutput = -4,           // null output with a non-zero size
};

// The byte-order mark as a host-order 16-bit unit.
inline constexpr std::uint16_t kByteOrderMark = 0xFEFF;

// UTF-16 -> UTF-8. Surrogate pairs are combined; an unpaired surrogate is
// encoded as it is (three bytes); a high surrogate as the last unit gives
// kConvertInputEndsInSequence. Reads at most `inUnits` units and stops at a
// zero unit. `out` keeps one byte spare for the terminator.
int utf16ToUtf8(const std::uint16_t* in, std::size_t inUnits, char* out, std::size_t outBytes);

// UTF-8 -> UTF-16, strict (well-formed UTF-8 only, else kConvertIllegalInput).
// Reads at most `inBytes` bytes and stops at a zero byte. `outUnits` counts
// 16-bit units, the terminator included.
int utf8ToUtf16(const char* in, std::size_t inBytes, std::uint16_t* out, std::size_t outUnits);

// True when the first `bytes` bytes of `text` (stopping at a zero byte) are
// well-formed UTF-8. Null is not well-formed.
bool isWellFormedUtf8(const char* text, std::size_t bytes);

// ISO-8859-1 -> UTF-8: bytes 0x80-0xFF become two bytes. Reads at most
// `inBytes` bytes and stops at a zero byte. Same results as the converters
// above (never kConvertInputEndsInSequence).
int latin1ToUtf8(const char* in, std::size_t inBytes, char* out, std::size_t outBytes);

// ISO-8859-1 -> UTF-8 into a string (no size limit). Stops at a zero byte.
std::string latin1ToUtf8(std::string_view in);

// UTF-16 (host order, no mark expected; a mark is converted like any
// character) -> UTF-8 into a string, with the rules of utf16ToUtf8. A high
// surrogate as the last unit is dropped. Stops at a zero unit.
std::string utf16ToUtf8(const std::uint16_t* in, std::size_t inUnits);

// ISO-8859-1 -> UTF-16: each byte of `in` becomes one unit, at most
// `outUnits` - 1 of them, stopping at a zero byte; `out` is terminated.
// Returns the units written without the terminator (0 for null arguments or
// `outUnits` 0).
std::size_t latin1ToWide(const char* in, std::uint16_t* out, std::size_t outUnits);

// Narrows a zero-terminated wide text in place: units below 256 are kept as
// bytes, all others (the byte-order mark included) are dropped. The result is
// a zero-terminated ISO-8859-1 text at the start of the same buffer; returns
// its length in bytes (0 for null).
std::size_t wideToLatin1InPlace(std::uint16_t* text);

// Character class of a wide text over at most `maxUnits` units, stopping at
// a zero unit: 3 when a unit is 256 or above, else 2 when a unit is 128 or
// above, else 1 (plain ASCII, also for null or empty text).
int wideCharacterClass(const std::uint16_t* text, std::size_t maxUnits);

// Swaps the two bytes of each of the first `units` units.
void byteSwapUnits(std::uint16_t* text, std::size_t units);

// Swaps the two bytes of every unit up to the terminator. Because a swapped
// zero is zero, the terminator is the same in both byte orders. Returns the
// number of units swapped.
std::size_t byteSwapWide(std::uint16_t* text);

}  // namespace tagwr
