// Small string functions used throughout the library: bounded copies into
// fixed arrays, owned duplicates, comparisons with fixed null rules,
// case-insensitive search, trimming and integer parsing. Every function
// accepts null pointers. Case rules cover ASCII letters only, whatever the
// locale. Whitespace for trimming is tab, line feed, carriage return and
// space (vertical tab and form feed are not).
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

namespace tagwr {

// Owned 8-bit text: null = not set.
using OwnedText = std::unique_ptr<char[]>;

// Replaces `dst` by a copy of `src`; null clears it. An empty source gives an
// empty (set) text.
void setText(OwnedText& dst, const char* src);
void setText(OwnedText& dst, std::string_view src);
// A copy of `src`, null for null.
OwnedText duplicateText(const char* src);
// A copy of a zero-terminated wide text with its terminator, null for null.
std::unique_ptr<std::uint16_t[]> duplicateWide(const std::uint16_t* src);

// Units before the terminator; 0 for null.
std::size_t wideLength(const std::uint16_t* text);

// Copies at most size - 1 bytes of `src` and terminates. Returns `dst`, or
// null (nothing written) when an argument is null or `size` is 0.
char* boundedCopy(char* dst, std::size_t size, const char* src);
// As boundedCopy, copying at most `n` bytes of `src`.
char* boundedCopyN(char* dst, std::size_t size, const char* src, std::size_t n);
// Appends as much of `src` as fits in `size` bytes and terminates. Returns
// `dst`, or null when an argument is null or `size` is 0.
char* boundedAppend(char* dst, std::size_t size, const char* src);
// Appends `c` when room remains. Returns `dst`, or null as above.
char* appendChar(char* dst, std::size_t size, char c);

// Comparisons: both null are equal; a null first text gives -1, a null
// second text 1; otherwise the difference of the first differing bytes
// (units), compared as unsigned.
int compareText(const char* a, const char* b);
int compareTextN(const char* a, const char* b, std::size_t n);
// As above on the lower-case forms of ASCII letters.
int compareIgnoreCase(const char* a, const char* b);
int compareIgnoreCaseN(const char* a, const char* b, std::size_t n);
int compareWide(const std::uint16_t* a, const std::uint16_t* b);

// The first occurrence of `needle` in `haystack` ignoring ASCII case, or
// null. An empty needle is found at the start.
const char* findIgnoreCase(const char* haystack, const char* needle);
// The first `unit` in `text`, or null; a search for 0 finds the terminator.
const std::uint16_t* findWideUnit(const std::uint16_t* text, std::uint16_t unit);

// Number of leading bytes of `text` that occur in `set`.
std::size_t spanOf(const char* text, const char* set);

// Upper-cases ASCII letters in place; returns `text`.
char* upperCaseInPlace(char* text);

// Trimming in place; each returns `text` (null for null). Left trimming
// moves the rest of the text to the start.
char* trimLeft(char* text);
char* trimRight(char* text);
char* trimBoth(char* text);
std::uint16_t* trimWideLeft(std::uint16_t* text);
std::uint16_t* trimWideRight(std::uint16_t* text);
std::uint16_t* trimWideBoth(std::uint16_t* text);

// Parses an integer in `base` 2..36, or 0 to detect "0x" (16) and "0" (8).
// Leading tab, line feed, carriage return and space and one sign are
// skipped; "0x" is also accepted with base 16. On overflow sets errno to
// ERANGE and clamps to the limit of the sign. `end` (optional) receives the
// position after the last digit, or `text` when no digit was read. Base 1,
// a negative base or a base above 36 gives 0, as does null.
long long integerFromText(const char* text, const char** end, int base);

// The system's message for error number `error`.
std::string systemErrorText(int error);

// The system's 26-byte time text ("Wed Jun 30 21:49:08 1993\n") for `when`
// in local time, into `buffer`; the empty text when `size` is below 27 or the
// time cannot be shown. Returns `buffer` (null for null).
char* timeText(std::time_t when, char* buffer, std::size_t size);

}  // namespace tagwr
