// Text building for code that runs inside a signal handler: a fixed buffer on
// the stack, no allocation, no locale, no stdio. Appends that do not fit are
// cut off; the text is always terminated.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace tagwr::app::fault {

template <std::size_t N>
class FixedText {
 public:
  FixedText() { text_[0] = '\0'; }
  FixedText(const FixedText&) = delete;
  FixedText& operator=(const FixedText&) = delete;

  FixedText& add(const char* text) {
    for (; text != nullptr && *text != '\0'; ++text) add(*text);
    return *this;
  }
  FixedText& add(char c) {
    if (size_ + 1 < N) {
      text_[size_++] = c;
      text_[size_] = '\0';
    }
    return *this;
  }
  // `width` pads with `pad` on the left.
  FixedText& addDecimal(long long value, int width = 0, char pad = ' ') {
    char digits[24];
    int count = 0;
    const bool negative = value < 0;
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    do {
      digits[count++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (negative) digits[count++] = '-';
    for (int i = count; i < width; ++i) add(pad);
    while (count > 0) add(digits[--count]);
    return *this;
  }
  // Upper-case hexadecimal with exactly `digits` digits.
  FixedText& addHex(std::uint64_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
      add("0123456789ABCDEF"[(value >> shift) & 0xF]);
    }
    return *this;
  }
  void clear() {
    size_ = 0;
    text_[0] = '\0';
  }

  const char* c_str() const { return text_; }
  std::size_t size() const { return size_; }

 private:
  char text_[N];
  std::size_t size_ = 0;
};

// write(2) until everything is out or the descriptor fails.
inline bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

template <std::size_t N>
bool writeAll(int fd, const FixedText<N>& text) {
  return writeAll(fd, text.c_str(), text.size());
}

// Copies a terminated text into `out` of `capacity` bytes, cutting it off.
inline void copyText(char* out, std::size_t capacity, const char* text) {
  std::size_t i = 0;
  for (; text != nullptr && text[i] != '\0' && i + 1 < capacity; ++i) out[i] = text[i];
  out[i] = '\0';
}

}  // namespace tagwr::app::fault
