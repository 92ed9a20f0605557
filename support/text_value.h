// TextValue holds one UnicodeText, owned or borrowed, together with its
// UTF-8 and ASCII renditions, which are made on first use and kept until the
// value changes. Copying, comparing and reporting tag values go through it.
#pragma once

#include <cstddef>
#include <string>

#include "support/unicode_text.h"

namespace tagwr {

class TextValue {
 public:
  TextValue() = default;
  // Holds a copy of `text`, or borrows it when `borrow` is true (`text` must
  // then outlive this object or the next assignment; trimming copies first).
  explicit TextValue(const UnicodeText& text, bool borrow = false);
  // Holds the ISO-8859-1 text `latin1`; null is absent.
  explicit TextValue(const char* latin1);

  TextValue(const TextValue&) = delete;
  TextValue& operator=(const TextValue&) = delete;

  TextValue& operator=(const char* latin1);
  TextValue& operator=(const UnicodeText& text);  // copies

  // Holds `bytes` bytes of `data`: UTF-16 when they begin with a byte-order
  // mark (FF FE or FE FF; the text ends at a zero unit or at `bytes`),
  // ISO-8859-1 otherwise (ends at a zero byte or at `bytes`).
  void assignBytes(const void* data, std::size_t bytes);

  // The held value; its `data` is null when absent.
  const UnicodeText& text() const { return borrowed_ ? *borrowed_ : own_; }
  bool absent() const { return text().data == nullptr; }
  bool empty() const { return text().empty(); }

  // UTF-8 and printable-ASCII forms; "" when absent. The pointers stay valid
  // until the value changes.
  const char* utf8();
  const char* ascii();

  // Removes tab, line feed, carriage return and space at both ends (a wide
  // value keeps its mark). A value that becomes empty becomes absent.
  void trim();

  // 0 when both are absent or empty; -1 when only this one is, 1 when only
  // the other one is or the two are of different kinds (8-bit / UTF-16);
  // otherwise the difference of the first differing characters (0 when
  // equal). With `trim`, trimmed copies are compared.
  int compare(const TextValue& other, bool trim) const;

 private:
  void changed();
  UnicodeText& ownCopy();

  UnicodeText own_;
  const UnicodeText* borrowed_ = nullptr;
  std::string utf8_;
  std::string ascii_;
  bool haveUtf8_ = false;
  bool haveAscii_ = false;
};

}  // namespace tagwr
