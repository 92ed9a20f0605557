/*
 * Checks the C-string helpers in support/strings.h with table-driven cases: bounded copying and
 * appending, owned duplicates, comparison with null ordering, case-insensitive search, trimming,
 * integer parsing with clamping, and error and time text. Each table row is fed to the same
 * assertions, and its input is streamed as a label so a failing row can be found.
 */
#include "support/strings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

namespace tagwr {
namespace {

TEST(BoundedCopy, CopiesAtMostSizeMinusOneAndTerminates) {
  // dst is filled with 'x' and holds no terminator, so the expected "abc" shows boundedCopy writes
  // its own terminator at index 3.
  char dst[4];
  std::memset(dst, 'x', sizeof dst);
  EXPECT_EQ(dst, boundedCopy(dst, sizeof dst, "abcdef"));
  EXPECT_STREQ("abc", dst);
  EXPECT_EQ(dst, boundedCopyN(dst, sizeof dst, "abcdef", 2));
  EXPECT_STREQ("ab", dst);
  // n is 3 but the source has one character, so copying stops at the source terminator and yields
  // "a".
  EXPECT_EQ(dst, boundedCopyN(dst, sizeof dst, "a", 3));
  EXPECT_STREQ("a", dst);
  EXPECT_EQ(nullptr, boundedCopy(dst, 0, "abc"));
  EXPECT_EQ(nullptr, boundedCopy(dst, sizeof dst, nullptr));
  EXPECT_EQ(nullptr, boundedCopy(nullptr, 4, "abc"));
  EXPECT_STREQ("a", dst);  // untouched by the refused calls
}

TEST(BoundedAppend, AppendsWithinSize) {
  char dst[6] = "ab";
  // With size 6 and "ab" already present, only three more characters fit beside the terminator,
  // giving "cde".
  boundedAppend(dst, sizeof dst, "cdefgh");
  EXPECT_STREQ("abcde", dst);
  boundedAppend(dst, sizeof dst, "x");
  EXPECT_STREQ("abcde", dst);
  char full[3] = {'a', 'b', 'c'};  // not terminated within its size
  // The destination has no terminator within its 3 bytes, and the result "ab" shows it is
  // terminated at size minus one and nothing is appended.
  boundedAppend(full, sizeof full, "d");
  EXPECT_STREQ("ab", full);

  char chars[4] = "ab";
  appendChar(chars, sizeof chars, 'c');
  EXPECT_STREQ("abc", chars);
  appendChar(chars, sizeof chars, 'd');
  EXPECT_STREQ("abc", chars);
  EXPECT_EQ(nullptr, appendChar(nullptr, 4, 'a'));
}

TEST(Duplicate, CopiesOrKeepsNull) {
  EXPECT_EQ(nullptr, duplicateText(nullptr));
  EXPECT_STREQ("abc", duplicateText("abc").get());
  EXPECT_STREQ("", duplicateText("").get());
  const std::uint16_t wide[] = {'h', 0x20AC, 0};
  auto copy = duplicateWide(wide);
  EXPECT_EQ(0, compareWide(wide, copy.get()));
  EXPECT_EQ(nullptr, duplicateWide(nullptr));
  OwnedText text;
  // Only the two characters covered by the view are copied, and the copy is terminated.
  setText(text, std::string_view("xyz", 2));
  EXPECT_STREQ("xy", text.get());
  // Setting from a null pointer leaves the owner null rather than holding an empty string.
  setText(text, static_cast<const char*>(nullptr));
  EXPECT_EQ(nullptr, text);
}

TEST(Compare, NullRulesAndByteDifference) {
  // Null sorts before any string and two nulls are equal; "\xE9" above "a" shows bytes compare as
  // unsigned. '[' is 0x5B, above 'A' at 0x41 and below 'a' at 0x61, and it still sorts below "a"
  // when case is ignored, so letters are folded to lower case before the byte comparison.
  const struct {
    const char* a;
    const char* b;
    int sign;
    int signIgnoringCase;
  } cases[] =
      {
          {nullptr, nullptr, 0, 0}, {nullptr, "a", -1, -1}, {"a", nullptr, 1, 1},
          {"abc", "abc", 0, 0},     {"abc", "abd", -1, -1}, {"ABC", "abc", -1, 0},
          {"abc", "ab", 1, 1},      {"", "", 0, 0},         {"\xE9", "a", 1, 1},
          {"[", "a", -1, -1},        // '[' lies between the upper- and the lower-case letters
          {"\xC9", "\xE9", -1, -1},  // no case folding beyond ASCII
      };
  // Reduces any returned magnitude to -1, 0 or 1, so rows need only give the sign.
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const auto& c : cases) {
    const std::string label = std::string(c.a ? c.a : "(null)") + " vs " + (c.b ? c.b : "(null)");
    EXPECT_EQ(c.sign, sign(compareText(c.a, c.b))) << label;
    EXPECT_EQ(c.signIgnoringCase, sign(compareIgnoreCase(c.a, c.b))) << label;
  }
  // Only the first three characters are compared, so the differing fourth is ignored; with n of 4
  // the case-insensitive form sees 'x' against 'y'.
  EXPECT_EQ(0, compareTextN("abcx", "abcy", 3));
  EXPECT_EQ(0, compareIgnoreCaseN("ABCx", "abcy", 3));
  EXPECT_NE(0, compareIgnoreCaseN("ABCx", "abcy", 4));
  const std::uint16_t w1[] = {'a', 0x100, 0};
  const std::uint16_t w2[] = {'a', 0x101, 0};
  EXPECT_EQ(-1, compareWide(w1, w2));
  EXPECT_EQ(-1, compareWide(nullptr, w2));
  EXPECT_EQ(0, compareWide(nullptr, nullptr));
}

TEST(Find, IgnoresCaseAndHandlesNull) {
  const char* text = "Hello World";
  EXPECT_EQ(text + 6, findIgnoreCase(text, "wORLD"));
  // An empty needle matches at the start of the text.
  EXPECT_EQ(text, findIgnoreCase(text, ""));
  EXPECT_EQ(nullptr, findIgnoreCase(text, "worlds"));
  EXPECT_EQ(nullptr, findIgnoreCase(nullptr, "a"));
  EXPECT_EQ(nullptr, findIgnoreCase(text, nullptr));
  const std::uint16_t wide[] = {'a', 'b', 0};
  EXPECT_EQ(wide + 1, findWideUnit(wide, 'b'));
  // Searching for 0 finds the terminator itself, at index 2.
  EXPECT_EQ(wide + 2, findWideUnit(wide, 0));
  EXPECT_EQ(nullptr, findWideUnit(wide, 'c'));
  // Counts leading characters drawn from the set: "123" gives 3, stopping at 'a'.
  EXPECT_EQ(3u, spanOf("123abc", "0123456789"));
  EXPECT_EQ(0u, spanOf(nullptr, "1"));
}

TEST(UpperCase, OnlyAsciiLetters) {
  char text[] = "ab\xE9z-1";
  upperCaseInPlace(text);
  // \xE9 lies outside ASCII and stays unchanged, as do '-' and '1'.
  EXPECT_STREQ("AB\xE9Z-1", text);
  EXPECT_EQ(nullptr, upperCaseInPlace(nullptr));
}

TEST(Trim, RemovesTabLineFeedReturnAndSpaceOnly) {
  // Rows show that only tab, line feed, return and space are removed: vertical tab and form feed
  // survive, and an all-space input trims to empty.
  const struct {
    const char* input;
    const char* left;
    const char* right;
    const char* both;
  } cases[] = {
      {" \t\r\nab c \n", "ab c \n", " \t\r\nab c", "ab c"},
      {"   ", "", "", ""},
      {"", "", "", ""},
      {"\vab\f", "\vab\f", "\vab\f", "\vab\f"},
  };
  for (const auto& c : cases) {
    // Separate copies are needed because each trim edits its buffer in place.
    std::string l = c.input, r = c.input, b = c.input;
    EXPECT_STREQ(c.left, trimLeft(l.data())) << c.input;
    EXPECT_STREQ(c.right, trimRight(r.data())) << c.input;
    EXPECT_STREQ(c.both, trimBoth(b.data())) << c.input;
  }
  std::uint16_t wide[] = {' ', '\t', 0x20AC, ' ', 0x0B, ' ', 0};
  // Space and tab go from the left; from the right only the last space goes, because the 0x0B unit
  // before it is not trimmed.
  trimWideBoth(wide);
  const std::uint16_t expected[] = {0x20AC, ' ', 0x0B, 0};
  EXPECT_EQ(0, compareWide(expected, wide));
  std::uint16_t spaces[] = {' ', ' ', 0};
  EXPECT_EQ(0u, wideLength(trimWideLeft(spaces)));
  EXPECT_EQ(nullptr, trimBoth(nullptr));
  EXPECT_EQ(nullptr, trimWideBoth(nullptr));
}

TEST(IntegerFromText, BasesSignsAndEnd) {
  // Base 0 reads "0x1F" as hex 31 and "017" as octal 15, and "0x" with no hex digit leaves end
  // after the 0. "zz" in base 36 is 35*36+35 = 1295, "1012" in base 2 reads 101 = 5 and stops at
  // '2', and four whitespace characters before "-17" make 7 consumed. Bases 1 and 37 and digitless
  // text return 0 with end at the start.
  const struct {
    const char* text;
    int base;
    long long value;
    int consumed;  // characters up to *end
  } cases[] = {
      {"42", 10, 42, 2},
      {" \t\r\n-17xyz", 10, -17, 7},
      {"+8", 0, 8, 2},
      {"0x1F", 0, 31, 4},
      {"0X1fg", 16, 31, 4},
      {"017", 0, 15, 3},
      {"0", 0, 0, 1},
      {"0x", 0, 0, 1},  // no hex digit: the 0 alone
      {"zz", 36, 35 * 36 + 35, 2},
      {"1012", 2, 5, 3},
      {"\v5", 10, 0, 0},  // vertical tab is not skipped
      {"abc", 10, 0, 0},
      {"-", 10, 0, 0},
      {"12", 1, 0, 0},
      {"12", 37, 0, 0},
  };
  for (const auto& c : cases) {
    const char* end = nullptr;
    // errno is cleared for each row so the check below shows that no row, not even an invalid base
    // or text without digits, sets it.
    errno = 0;
    EXPECT_EQ(c.value, integerFromText(c.text, &end, c.base)) << c.text;
    EXPECT_EQ(c.consumed, end - c.text) << c.text;
    EXPECT_EQ(0, errno) << c.text;
  }
  EXPECT_EQ(0, integerFromText(nullptr, nullptr, 10));
}

TEST(IntegerFromText, ClampsOnOverflow) {
  const char* end = nullptr;
  errno = 0;
  EXPECT_EQ(LLONG_MAX, integerFromText("99999999999999999999", &end, 10));
  EXPECT_EQ(ERANGE, errno);
  // On overflow the value clamps to LLONG_MAX with ERANGE, yet end still moves past every digit.
  EXPECT_EQ('\0', *end);
  errno = 0;
  EXPECT_EQ(LLONG_MIN, integerFromText("-99999999999999999999", nullptr, 10));
  EXPECT_EQ(ERANGE, errno);
  errno = 0;
  // The exact limits parse without clamping and leave errno at 0.
  EXPECT_EQ(LLONG_MAX, integerFromText("9223372036854775807", nullptr, 10));
  EXPECT_EQ(LLONG_MIN, integerFromText("-9223372036854775808", nullptr, 10));
  EXPECT_EQ(0, errno);
}

TEST(SystemTexts, ErrorAndTime) {
  EXPECT_EQ(std::string(std::strerror(ENOENT)), systemErrorText(ENOENT));
  EXPECT_FALSE(systemErrorText(99999).empty());
  char small[26] = "x";
  // A 26-byte buffer is refused and left holding an empty string, while 27 bytes receive the full
  // text.
  EXPECT_STREQ("", timeText(0, small, sizeof small));
  char buffer[27];
  timeText(0, buffer, sizeof buffer);  // TZ=UTC in the test environment
  EXPECT_STREQ("Thu Jan  1 00:00:00 1970\n", buffer);
}

}  // namespace
}  // namespace tagwr
