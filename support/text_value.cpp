/*
 * TextValue reads through text(), which gives the borrowed UnicodeText when borrowed_ is set and
 * its own copy otherwise. Each mutator either drops the borrow or copies it through ownCopy(),
 * then edits own_ and calls changed(). changed() discards the cached UTF-8 and ASCII strings, so
 * utf8() and ascii() rebuild them on their next call. Comparison works on the held values, or on
 * trimmed clones of them.
 */
#include "support/text_value.h"

#include <cstring>

namespace tagwr {
namespace {

// Ordinal comparison of two values that are both set, non-empty and of the
// same kind: the difference of the first differing characters, where the end
// of the shorter text counts as 0.
int compareCharacters(const UnicodeText& a, const UnicodeText& b) {
  const std::uint32_t n = a.length < b.length ? a.length : b.length;
  if (a.unicode != 0) {
    // Unit 0 of a wide value is the byte-order mark, so the characters start one unit in.
    const std::uint16_t* x = a.units() + 1;
    const std::uint16_t* y = b.units() + 1;
    for (std::uint32_t i = 0; i < n; ++i) {
      if (x[i] != y[i]) return static_cast<int>(x[i]) - static_cast<int>(y[i]);
    }
    if (a.length == b.length) return 0;
    // Past the common part, the longer text's next character is compared against the shorter one's
    // end, counted as 0: "ab" against "abc" gives n 2, no difference, and then -'c', that is -99.
    return a.length > n ? static_cast<int>(x[n]) : -static_cast<int>(y[n]);
  }
  const std::uint8_t* x = a.data.get();
  const std::uint8_t* y = b.data.get();
  for (std::uint32_t i = 0; i < n; ++i) {
    if (x[i] != y[i]) return static_cast<int>(x[i]) - static_cast<int>(y[i]);
  }
  if (a.length == b.length) return 0;
  return a.length > n ? static_cast<int>(x[n]) : -static_cast<int>(y[n]);
}

int compareValues(const UnicodeText& a, const UnicodeText& b) {
  const bool aEmpty = a.empty();
  const bool bEmpty = b.empty();
  if (aEmpty && bEmpty) return 0;
  if (aEmpty) return -1;
  if (bEmpty) return 1;
  // Values of different kinds are not compared character by character; the result is 1 whichever
  // of the two is the wide one.
  if ((a.unicode != 0) != (b.unicode != 0)) return 1;
  return compareCharacters(a, b);
}

}  // namespace

TextValue::TextValue(const UnicodeText& text, bool borrow) {
  if (borrow) {
    borrowed_ = &text;
  } else {
    own_ = text.clone();
  }
}

TextValue::TextValue(const char* latin1) {
  if (latin1 != nullptr) setNarrow(own_, latin1);
}

TextValue& TextValue::operator=(const char* latin1) {
  borrowed_ = nullptr;
  if (latin1 != nullptr) {
    setNarrow(own_, latin1);
  } else {
    own_.clear();
  }
  changed();
  return *this;
}

TextValue& TextValue::operator=(const UnicodeText& text) {
  UnicodeText copy = text.clone();  // `text` may be the held value itself
  borrowed_ = nullptr;
  own_ = std::move(copy);
  changed();
  return *this;
}

void TextValue::assignBytes(const void* data, std::size_t bytes) {
  borrowed_ = nullptr;
  own_.clear();
  changed();
  // Clearing the value and dropping the caches come before this check, so null data leaves the
  // value absent.
  if (data == nullptr) return;
  const auto* p = static_cast<const std::uint8_t*>(data);
  // Either byte order of the mark selects UTF-16, which is stored wide: FF FE 41 00 becomes "A" as
  // one unit, while 41 42 stays the ISO-8859-1 text "AB".
  const bool wide =
      bytes >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF));
  setFromFrame(own_, p, bytes, wide ? kEncodingUtf16 : kEncodingLatin1, TextTarget::kKeep);
}

const char* TextValue::utf8() {
  if (!haveUtf8_) {
    utf8_ = toUtf8(text());
    haveUtf8_ = true;
  }
  return utf8_.c_str();
}

const char* TextValue::ascii() {
  if (!haveAscii_) {
    ascii_ = toAscii(text());
    haveAscii_ = true;
  }
  return ascii_.c_str();
}

void TextValue::trim() {
  trimText(ownCopy());
  changed();
}

int TextValue::compare(const TextValue& other, bool trim) const {
  if (!trim) return compareValues(text(), other.text());
  UnicodeText a = text().clone();
  UnicodeText b = other.text().clone();
  trimText(a);
  trimText(b);
  return compareValues(a, b);
}

void TextValue::changed() {
  haveUtf8_ = false;
  haveAscii_ = false;
  utf8_.clear();
  ascii_.clear();
}

UnicodeText& TextValue::ownCopy() {
  if (borrowed_ != nullptr) {
    own_ = borrowed_->clone();
    borrowed_ = nullptr;
  }
  return own_;
}

}  // namespace tagwr
