/*
 * Null-tolerant helpers over zero-terminated 8-bit and 16-bit texts, as declared in
 * support/strings.h. The unbounded forms pass the largest size_t as the count to their N variants,
 * so one body holds each rule. The comparisons first settle null arguments through nullOrder.
 * Integer parsing and the ASCII case and space rules rest on the small helpers at the top, and
 * systemErrorText works with either strerror_r form.
 */
#include "support/strings.h"

#include <cerrno>
#include <climits>
#include <cstring>

namespace tagwr {
namespace {

// Works on the byte as unsigned char, so bytes 0x80 and above pass through unchanged and compare
// by their unsigned value.
int lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// Takes unsigned rather than a byte so the wide trimmers can pass 16-bit units whole: 0x0120 is
// not mistaken for space 0x20.
bool isSpace(unsigned c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// Null rule shared by the comparisons. Returns true when it decided.
template <typename T>
bool nullOrder(const T* a, const T* b, int* result) {
  if (a != nullptr && b != nullptr) return false;
  *result = a == b ? 0 : (a == nullptr ? -1 : 1);
  return true;
}

int digitValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // 99 is above the largest allowed base of 36, so the digit loop of integerFromText stops at any
  // other byte, whatever the base.
  return 99;
}

// strerror_r comes in two shapes; both lead to one text.
[[maybe_unused]] const char* errorTextOf(int result, const char* buffer) {
  // The XSI form returns 0 after filling buffer; any other result counts as no text, and overload
  // resolution on strerror_r's return type picks this or the next form.
  return result == 0 ? buffer : nullptr;
}
[[maybe_unused]] const char* errorTextOf(const char* result, const char*) { return result; }

}  // namespace

void setText(OwnedText& dst, const char* src) {
  if (src == nullptr) {
    dst.reset();
    return;
  }
  setText(dst, std::string_view(src));
}

void setText(OwnedText& dst, std::string_view src) {
  // The copy is built before dst is assigned, so src may point into dst's own text; the old text
  // is released only by the move.
  auto copy = std::make_unique<char[]>(src.size() + 1);
  if (!src.empty()) std::memcpy(copy.get(), src.data(), src.size());
  copy[src.size()] = 0;
  dst = std::move(copy);
}

OwnedText duplicateText(const char* src) {
  OwnedText copy;
  setText(copy, src);
  return copy;
}

std::unique_ptr<std::uint16_t[]> duplicateWide(const std::uint16_t* src) {
  if (src == nullptr) return nullptr;
  const std::size_t n = wideLength(src) + 1;
  auto copy = std::make_unique<std::uint16_t[]>(n);
  std::memcpy(copy.get(), src, n * sizeof *src);
  return copy;
}

std::size_t wideLength(const std::uint16_t* text) {
  std::size_t n = 0;
  if (text != nullptr) {
    while (text[n] != 0) ++n;
  }
  return n;
}

char* boundedCopy(char* dst, std::size_t size, const char* src) {
  return boundedCopyN(dst, size, src, static_cast<std::size_t>(-1));
}

char* boundedCopyN(char* dst, std::size_t size, const char* src, std::size_t n) {
  if (dst == nullptr || src == nullptr || size == 0) return nullptr;
  // Reserves one byte for the terminator: size 4 with src "hello" and n at its largest gives limit
  // 3 and dst "hel".
  const std::size_t limit = n < size - 1 ? n : size - 1;
  const std::size_t length = strnlen(src, limit);
  std::memmove(dst, src, length);
  dst[length] = 0;
  return dst;
}

char* boundedAppend(char* dst, std::size_t size, const char* src) {
  if (dst == nullptr || src == nullptr || size == 0) return nullptr;
  const std::size_t used = strnlen(dst, size);
  if (used >= size) {  // not terminated within `size`: terminate what is there
    dst[size - 1] = 0;
    return dst;
  }
  // The remaining size - used bytes include room for the terminator; with used == size - 1 only
  // the terminator is rewritten.
  boundedCopy(dst + used, size - used, src);
  return dst;
}

char* appendChar(char* dst, std::size_t size, char c) {
  if (dst == nullptr || size == 0) return nullptr;
  const std::size_t used = strnlen(dst, size);
  // Needs room for c and the terminator; when used is size - 1 the text is full and is left as it
  // is.
  if (used + 1 < size) {
    dst[used] = c;
    dst[used + 1] = 0;
  } else if (used >= size) {
    dst[size - 1] = 0;
  }
  return dst;
}

int compareText(const char* a, const char* b) {
  return compareTextN(a, b, static_cast<std::size_t>(-1));
}

int compareTextN(const char* a, const char* b, std::size_t n) {
  int result;
  if (nullOrder(a, b, &result)) return result;
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    // Stops on the first difference or on a's terminator; a shorter b differs at its own
    // terminator, so "ab" against "abc" gives 0 - 'c', a negative value.
    if (x != y || x == 0) return x - y;
  }
  return 0;
}

int compareIgnoreCase(const char* a, const char* b) {
  return compareIgnoreCaseN(a, b, static_cast<std::size_t>(-1));
}

int compareIgnoreCaseN(const char* a, const char* b, std::size_t n) {
  int result;
  if (nullOrder(a, b, &result)) return result;
  for (std::size_t i = 0; i < n; ++i) {
    const int x = lower(static_cast<unsigned char>(a[i]));
    const int y = lower(static_cast<unsigned char>(b[i]));
    if (x != y || x == 0) return x - y;
  }
  return 0;
}

int compareWide(const std::uint16_t* a, const std::uint16_t* b) {
  int result;
  if (nullOrder(a, b, &result)) return result;
  for (std::size_t i = 0;; ++i) {
    // Units are at most 65535, so their difference fits in int; the loop ends at a's terminator or
    // at the first difference.
    if (a[i] != b[i] || a[i] == 0) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
  }
}

const char* findIgnoreCase(const char* haystack, const char* needle) {
  if (haystack == nullptr || needle == nullptr) return nullptr;
  const std::size_t n = std::strlen(needle);
  for (const char* p = haystack;; ++p) {
    // Every position is tried, the terminator included; an empty needle makes n 0, which matches
    // at haystack itself.
    if (compareIgnoreCaseN(p, needle, n) == 0) return p;
    if (*p == 0) return nullptr;
  }
}

const std::uint16_t* findWideUnit(const std::uint16_t* text, std::uint16_t unit) {
  if (text == nullptr) return nullptr;
  for (;; ++text) {
    if (*text == unit) return text;
    if (*text == 0) return nullptr;
  }
}

std::size_t spanOf(const char* text, const char* set) {
  if (text == nullptr || set == nullptr) return 0;
  return std::strspn(text, set);
}

char* upperCaseInPlace(char* text) {
  if (text == nullptr) return nullptr;
  for (char* p = text; *p != 0; ++p) {
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - ('a' - 'A'));
  }
  return text;
}

char* trimLeft(char* text) {
  if (text == nullptr) return nullptr;
  std::size_t skip = 0;
  while (isSpace(static_cast<unsigned char>(text[skip]))) ++skip;
  if (skip > 0) std::memmove(text, text + skip, std::strlen(text + skip) + 1);
  return text;
}

char* trimRight(char* text) {
  if (text == nullptr) return nullptr;
  std::size_t n = std::strlen(text);
  while (n > 0 && isSpace(static_cast<unsigned char>(text[n - 1]))) --n;
  text[n] = 0;
  return text;
}

char* trimBoth(char* text) { return trimLeft(trimRight(text)); }

std::uint16_t* trimWideLeft(std::uint16_t* text) {
  if (text == nullptr) return nullptr;
  std::size_t skip = 0;
  while (isSpace(text[skip])) ++skip;
  if (skip > 0) {
    std::memmove(text, text + skip, (wideLength(text + skip) + 1) * sizeof *text);
  }
  return text;
}

std::uint16_t* trimWideRight(std::uint16_t* text) {
  if (text == nullptr) return nullptr;
  std::size_t n = wideLength(text);
  while (n > 0 && isSpace(text[n - 1])) --n;
  text[n] = 0;
  return text;
}

std::uint16_t* trimWideBoth(std::uint16_t* text) { return trimWideLeft(trimWideRight(text)); }

long long integerFromText(const char* text, const char** end, int base) {
  // Set before any check so that every early return leaves *end at text.
  if (end != nullptr) *end = text;
  if (text == nullptr || base < 0 || base == 1 || base > 36) return 0;
  const char* p = text;
  while (isSpace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  // The prefix counts only with a hex digit after it: "0x" alone or "0xg" reads just the 0 and
  // stops at x.
  const bool hexPrefix = p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
                         digitValue(static_cast<unsigned char>(p[2])) < 16;
  if (base == 0) {
    // Base 0 picks 16 after the prefix, 8 after another leading 0 and 10 otherwise; "  -0x1F"
    // gives base 16 and returns -31 with *end after F.
    base = hexPrefix ? 16 : (p[0] == '0' ? 8 : 10);
  }
  if (base == 16 && hexPrefix) p += 2;
  const unsigned long long limit =
      negative ? static_cast<unsigned long long>(LLONG_MAX) + 1 : LLONG_MAX;
  unsigned long long value = 0;
  bool overflow = false;
  const char* digits = p;
  for (int d; (d = digitValue(static_cast<unsigned char>(*p))) < base; ++p) {
    if (overflow) continue;
    // Checked before multiplying: with base 10 and no minus, value 922337203685477580 accepts
    // digit 7, giving LLONG_MAX, but not 8, since (limit - 8) / 10 is 922337203685477579.
    if (value > (limit - static_cast<unsigned>(d)) / static_cast<unsigned>(base)) {
      overflow = true;
    } else {
      value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    }
  }
  if (p == digits) return 0;  // no digit: *end stays at `text`
  if (end != nullptr) *end = p;
  if (overflow) {
    errno = ERANGE;
    return negative ? LLONG_MIN : LLONG_MAX;
  }
  // A magnitude of 2^63 has no positive long long, so it is returned as LLONG_MIN instead of being
  // negated.
  if (negative) return value == limit ? LLONG_MIN : -static_cast<long long>(value);
  return static_cast<long long>(value);
}

std::string systemErrorText(int error) {
  char buffer[256] = "";
  const char* text = errorTextOf(strerror_r(error, buffer, sizeof buffer), buffer);
  if (text == nullptr || text[0] == 0) return "Unknown error " + std::to_string(error);
  return std::string(text);
}

char* timeText(std::time_t when, char* buffer, std::size_t size) {
  if (buffer == nullptr) return nullptr;
  if (size == 0) return buffer;
  buffer[0] = 0;
  if (size < 27) return buffer;
  // A failed conversion leaves the empty text rather than whatever ctime_r wrote.
  if (ctime_r(&when, buffer) == nullptr) buffer[0] = 0;
  return buffer;
}

}  // namespace tagwr
