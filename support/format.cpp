/*
 * Formats numbers, sizes, durations, pairs and timestamps through printed, a vsnprintf wrapper
 * writing into a 128-byte stack buffer, and offers boundedFormat for callers' own buffers. Output
 * longer than 127 characters is cut to fit, and an encoding error gives an empty string.
 */
#include "support/format.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace tagwr {
namespace {

std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string printed(const char* format, ...) {
  char buffer[128];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return std::string();
  // vsnprintf returns the untruncated length, so the copy is capped at the 127 characters the
  // buffer holds.
  return std::string(buffer, static_cast<std::size_t>(n) < sizeof buffer ? n : sizeof buffer - 1);
}

using Count = unsigned long long;

}  // namespace

std::string numberText(int n) { return n <= 0 ? std::string() : printed("%d", n); }

std::string sizeText(std::uint64_t bytes) {
  const Count total = bytes;
  // KiB are whole and truncated: 1536 bytes give k = 1 and "1.00 KiB (1536 bytes)". MiB and GiB
  // derive from k, so 5,000,000 bytes give k = 4882 and about 4.77 MiB.
  const std::uint64_t k = bytes / 1024;
  if (k < 1) return printed("%llu bytes", total);
  if (k < 1000) return printed("%.2f KiB (%llu bytes)", static_cast<double>(k), total);
  const double m = static_cast<double>(k) / 1024.0;
  if (m < 1000) return printed("%.2f MiB (%llu bytes)", m, total);
  return printed("%.2f GiB (%llu bytes)", static_cast<double>(k) / 1048576.0, total);
}

std::string durationText(std::uint64_t value, std::uint64_t divisor) {
  // 3725 seconds give "1:02:05 (3725 seconds)"; 125 give "2:05 (125 seconds)".
  const Count s = divisor != 0 ? value / divisor : value;
  if (s < 60) return printed("%llu seconds", s);
  if (s < 3600) return printed("%llu:%02llu (%llu seconds)", s / 60, s % 60, s);
  return printed("%llu:%02llu:%02llu (%llu seconds)", s / 3600, s / 60 % 60, s % 60, s);
}

std::string compactDuration(std::int64_t seconds, bool plain, char separator) {
  const long long s = seconds;
  // Negative values stay plain too, since they are below 60.
  if (plain || s < 60) return printed("%lld", s);
  if (s >= 3600) {
    return printed("%lld%c%02lld%c%02lld", s / 3600, separator, s / 60 % 60, separator, s % 60);
  }
  return printed("%lld%c%02lld", s / 60, separator, s % 60);
}

std::string pairText(unsigned first, unsigned second, bool slash) {
  const bool haveFirst = first != kUnsetPairValue;
  const bool haveSecond = second != kUnsetPairValue;
  if (haveFirst && haveSecond) return printed("%u/%u", first, second);
  // With first unset and second 12, the result is "/12" with slash and "" without; with first 3
  // and second unset, it is "3".
  if (haveSecond && slash) return printed("/%u", second);
  if (!haveFirst) return std::string();
  return printed("%u", first);
}

std::string normalizeTimestamp(const char* text, bool tSeparator, bool zSuffix) {
  if (text == nullptr) return std::string();
  int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
  char separator = 0;
  // Fields that sscanf does not reach keep -1, so "2006-05" leaves day at -1 and returns
  // "2006-05". Each check below returns the longest prefix that is still valid.
  std::sscanf(text, "%4d-%2d-%2d%c%2d:%2d:%2d", &year, &month, &day, &separator, &hour, &minute,
              &second);
  // A number read with a sign ("2006--5") counts as missing: a negative
  // field can only make a malformed timestamp.
  if (year < 1100) return std::string();
  if (month < 0 || month >= 13) return printed("%4d", year);
  if (day < 0 || day >= 32) return printed("%4d-%02d", year, month);
  if (hour < 0 || hour > 23) return printed("%4d-%02d-%02d", year, month, day);
  // The separator character read by sscanf is discarded and replaced by this one.
  const char t = tSeparator ? 'T' : ' ';
  const char* z = zSuffix ? "Z" : "";
  if (minute < 0 || minute >= 60) {
    return printed("%4d-%02d-%02d%c%02d%s", year, month, day, t, hour, z);
  }
  if (second < 0 || second >= 60) {
    return printed("%4d-%02d-%02d%c%02d:%02d%s", year, month, day, t, hour, minute, z);
  }
  return printed("%4d-%02d-%02d%c%02d:%02d:%02d%s", year, month, day, t, hour, minute, second, z);
}

std::string timestampDisplay(const char* text) {
  if (text == nullptr) return std::string();
  std::string copy(text, strnlen(text, 63));
  const std::size_t t = copy.find('T');
  if (t != std::string::npos) copy[t] = ' ';
  return copy;
}

int boundedFormat(char* buffer, std::size_t size, const char* format, ...) {
  if (buffer == nullptr || size == 0) return 0;
  // Zero-filling first leaves the bytes after the output zero, and the buffer terminated even when
  // format is null.
  std::memset(buffer, 0, size);
  if (format == nullptr) return 0;
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, size, format, args);
  va_end(args);
  if (n < 0) {
    std::memset(buffer, 0, size);
    return 0;
  }
  // On truncation vsnprintf reports the full length, so the written count is capped at size - 1.
  return static_cast<std::size_t>(n) < size ? n : static_cast<int>(size - 1);
}

}  // namespace tagwr
