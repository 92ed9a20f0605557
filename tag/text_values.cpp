/*
 * Splits a joined text into its values on the double-backslash separator and joins values again,
 * for 8-bit and 16-bit text, all through two templates. Splitting drops empty values, so joining
 * what it gives never puts two separators side by side. valuesAsStored splits a joined text and
 * joins it again with the separator for version 2.4 and later, or with "/" for earlier versions.
 */
#include "tag/text_values.h"

namespace tagwr {
namespace {

// Empty pieces are skipped. For "A", separator, "B", separator, it finds the separator at 1, keeps
// "A" and goes on from 3. It then keeps "B", and a last search from 6 reaches the end of the text
// and adds nothing. An empty text gives no values.
template <typename Char>
std::vector<std::basic_string<Char>> splitOn(std::basic_string_view<Char> text,
                                             std::basic_string_view<Char> separator) {
  std::vector<std::basic_string<Char>> values;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::basic_string_view<Char>::npos) end = text.size();
    if (end > start) values.emplace_back(text.substr(start, end - start));
    start = end + separator.size();
  }
  return values;
}

template <typename Char>
std::basic_string<Char> joinWith(const std::vector<std::basic_string<Char>>& values,
                                 std::basic_string_view<Char> separator) {
  std::basic_string<Char> joined;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) joined += separator;
    joined += values[i];
  }
  return joined;
}

}  // namespace

std::vector<std::string> splitValues(std::string_view text) {
  return splitOn(text, kValueSeparator);
}

std::vector<std::u16string> splitValues(std::u16string_view text) {
  return splitOn(text, kWideValueSeparator);
}

std::string joinValues(const std::vector<std::string>& values) {
  return joinWith(values, kValueSeparator);
}

std::u16string joinValues(const std::vector<std::u16string>& values) {
  return joinWith(values, kWideValueSeparator);
}

UnicodeText joinTexts(const std::vector<UnicodeText>& values) {
  bool wide = false;
  // Only non-empty values decide the width, so an empty wide value among narrow ones still gives a
  // narrow result.
  for (const UnicodeText& value : values) wide = wide || (!value.empty() && value.isWide());
  UnicodeText joined;
  if (wide) {
    std::vector<std::u16string> units;
    for (const UnicodeText& value : values) {
      if (value.empty()) continue;
      if (value.isWide()) {
        // Takes `length` units that start one unit past wide(), the same span valuesAsStored
        // reads.
        units.emplace_back(value.wide() + 1, value.length);
        continue;
      }
      std::u16string widened;
      for (std::uint32_t i = 0; i < value.length; ++i) {
        // Each byte goes through unsigned char first, so a byte above 0x7F becomes the unit with
        // the same number and not a negative value.
        widened.push_back(static_cast<unsigned char>(value.narrow()[i]));
      }
      units.push_back(std::move(widened));
    }
    setWide(joined, joinValues(units));
  } else {
    std::vector<std::string> chars;
    for (const UnicodeText& value : values) {
      if (!value.empty()) chars.emplace_back(value.narrow(), value.length);
    }
    setNarrow(joined, joinValues(chars));
  }
  return joined;
}

UnicodeText valuesAsStored(const UnicodeText& text, int version) {
  UnicodeText stored;
  if (text.empty()) return text.clone();
  if (text.isWide()) {
    const std::u16string_view units(text.wide() + 1, text.length);
    if (units.find(kWideValueSeparator) == std::u16string_view::npos) return text.clone();
    const std::vector<std::u16string> values = splitValues(units);
    if (version >= 4) {
      setWide(stored, joinValues(values));
    } else {
      // "Alice", separator, separator, "Bob" becomes "Alice/Bob" for version 3. For 2.4 it becomes
      // "Alice", separator, "Bob": the empty value is gone.
      setWide(stored, joinWith(values, std::u16string_view(u"/")));
    }
    return stored;
  }
  const std::string_view chars(text.narrow(), text.length);
  if (chars.find(kValueSeparator) == std::string_view::npos) return text.clone();
  const std::vector<std::string> values = splitValues(chars);
  setNarrow(stored, version >= 4 ? joinValues(values) : joinWith(values, kVersion3Separator));
  return stored;
}

std::string valuesAsStored(const char* text, int version) {
  if (text == nullptr) return {};
  const std::string_view chars(text);
  if (chars.find(kValueSeparator) == std::string_view::npos) return std::string(chars);
  const std::vector<std::string> values = splitValues(chars);
  return version >= 4 ? joinValues(values) : joinWith(values, kVersion3Separator);
}

}  // namespace tagwr
