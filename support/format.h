// Texts shown or stored for numbers, sizes, durations, number pairs and
// timestamps, the normalisation of ID3v2 timestamps, and a bounded
// printf-style formatter. Every function returns a new string; none keeps
// state between calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tagwr {

// "" for n <= 0, else "%d".
std::string numberText(int n);

// Size in binary units: "%lld bytes" below 1 KiB, "%.2f KiB (%lld bytes)"
// (whole KiB) below 1000 KiB, then MiB below 1000 MiB, else GiB.
std::string sizeText(std::uint64_t bytes);

// s = value / divisor (value itself when divisor is 0): "%lld seconds",
// "m:ss (s seconds)" or "h:mm:ss (s seconds)".
std::string durationText(std::uint64_t value, std::uint64_t divisor);

// "%lld" with `plain` or below a minute; "m<sep>ss" below an hour, else
// "h<sep>mm<sep>ss".
std::string compactDuration(std::int64_t seconds, bool plain, char separator);

// A number and total (65535 = unset): "n/t" when both are set; "/t" when only
// the total is set and `slash` is on; "" when the number is unset; else "n".
inline constexpr unsigned kUnsetPairValue = 65535;
std::string pairText(unsigned first, unsigned second, bool slash);

// Normalises an ID3v2 timestamp to "YYYY-MM-DD?hh:mm:ss" or the longest valid
// prefix of it, where ? is "T" with `tSeparator` and a space otherwise; a
// result with a time part ends in "Z" with `zSuffix`. A year below 1100 or
// missing gives "", so does null. The separator read between date and time
// is not kept.
std::string normalizeTimestamp(const char* text, bool tSeparator, bool zSuffix);

// A copy of at most 63 characters of `text` whose first "T" becomes a space;
// "" for null.
std::string timestampDisplay(const char* text);

// vsnprintf into `buffer` of `size` bytes: the output is always terminated
// and the rest of the buffer zero-filled. Returns the characters written,
// at most size - 1 (0 when size is 0 or the format fails).
int boundedFormat(char* buffer, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace tagwr
