/*
 * Checks the text formatting helpers, the genre table lookups and the big-endian and synchsafe
 * byte helpers by comparing their output with fixed expected values. Most tests walk a table of
 * inputs and results and print the failing input beside the mismatch. The tests share no state;
 * the last one writes through a temporary stream of its own.
 */
#include "support/format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/byte_order.h"
#include "support/genres.h"

namespace tagwr {
namespace {

// Zero and negative numbers count as absent and give empty text instead of "0".
TEST(NumberText, EmptyForZeroOrBelow) {
  EXPECT_EQ("", numberText(0));
  EXPECT_EQ("", numberText(-3));
  EXPECT_EQ("42", numberText(42));
}

// Below 1000 KiB the size is shown as a whole KiB count with ".00", so 1536 bytes reads 1.00 and
// not 1.50. From 1000 KiB on it switches to MiB: 1024000 / 1048576 is about 0.977, shown as 0.98.
// The exact byte count follows in parentheses.
TEST(SizeText, BinaryUnits) {
  const struct {
    std::uint64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0 bytes"},
      {1023, "1023 bytes"},
      {1536, "1.00 KiB (1536 bytes)"},  // whole KiB
      {999 * 1024 + 1023, "999.00 KiB (1023999 bytes)"},
      {1000 * 1024, "0.98 MiB (1024000 bytes)"},
      {1048576, "1.00 MiB (1048576 bytes)"},
      {5ULL << 30, "5.00 GiB (5368709120 bytes)"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, sizeText(c.bytes)) << c.bytes;
}

TEST(DurationText, SecondsMinutesHours) {
  const struct {
    std::uint64_t value;
    std::uint64_t divisor;
    const char* text;
  } cases[] = {
      {59, 0, "59 seconds"},
      {60, 1, "1:00 (60 seconds)"},
      {3599, 1, "59:59 (3599 seconds)"},
      {3600, 0, "1:00:00 (3600 seconds)"},
      {3600 * 1000 + 999, 1000, "1:00:00 (3600 seconds)"},  // rounded down
      {90061, 1, "25:01:01 (90061 seconds)"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, durationText(c.value, c.divisor)) << c.value;
}

// The second argument forces plain seconds (3725 stays "3725"). Otherwise under a minute stays
// plain, and longer values use the given separator: 65 becomes 1.05, and 3725 = 1 h 2 min 5 s
// becomes 1:02:05.
TEST(CompactDuration, PlainOrSeparated) {
  EXPECT_EQ("59", compactDuration(59, false, ':'));
  EXPECT_EQ("3725", compactDuration(3725, true, ':'));
  EXPECT_EQ("1.05", compactDuration(65, false, '.'));
  EXPECT_EQ("1:02:05", compactDuration(3725, false, ':'));
}

// 65535 stands for a missing number or total. A missing number gives "/total" only when the third
// argument is true, and empty text otherwise. A missing total drops the "/total" part.
TEST(PairText, NumberAndTotal) {
  EXPECT_EQ("3/12", pairText(3, 12, false));
  EXPECT_EQ("/12", pairText(65535, 12, true));
  EXPECT_EQ("", pairText(65535, 12, false));
  EXPECT_EQ("3", pairText(3, 65535, true));
  EXPECT_EQ("", pairText(65535, 65535, true));
}

// The text is cut before the first field that is out of range (hour 24, minute 60, second 60, day
// 32, month 13) or malformed. Single-digit months and days are padded to two digits. The second
// argument picks "T" or a space between date and time; the third appends "Z". Too-short years,
// year 1099, non-digits, empty text and null all give empty text.
TEST(NormalizeTimestamp, KeepsTheLongestValidPrefix) {
  const struct {
    const char* text;
    bool t;
    bool z;
    const char* result;
  } cases[] = {
      {"2006-07-14 09:30", true, false, "2006-07-14T09:30"},
      {"2006-07-14T09:30:15", false, false, "2006-07-14 09:30:15"},
      {"2006-07-14T09:30:15", true, true, "2006-07-14T09:30:15Z"},
      {"2006-07-14x09", true, true, "2006-07-14T09Z"},
      {"2006-07-14 24:00", true, false, "2006-07-14"},
      {"2006-07-14 09:60", true, false, "2006-07-14T09"},
      {"2006-07-14 09:30:60", true, false, "2006-07-14T09:30"},
      {"2006-07-32", true, false, "2006-07"},
      {"2006-7-4", true, false, "2006-07-04"},
      {"2006-13", true, false, "2006"},
      {"2006", true, false, "2006"},
      {"2006--5", true, false, "2006"},
      {"999", true, false, ""},
      {"1099-01-01", true, false, ""},
      {"abc", true, false, ""},
      {"", true, false, ""},
      {nullptr, true, false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.result, normalizeTimestamp(c.text, c.t, c.z)) << (c.text ? c.text : "(null)");
  }
}

// A 100-character input comes back as 63 characters.
TEST(TimestampDisplay, FirstTBecomesSpaceAndLengthIsCapped) {
  EXPECT_EQ("2006-07-14 09:30", timestampDisplay("2006-07-14T09:30"));
  EXPECT_EQ("", timestampDisplay(nullptr));
  const std::string longText(100, 'x');
  EXPECT_EQ(63u, timestampDisplay(longText.c_str()).size());
}

// The buffer holds 8 bytes, so at most 7 characters plus the terminator fit. The return value is
// the count actually stored (7), not the 13 the full text would need. Bytes after the text are
// zeroed, a null string prints "(null)", and a zero size writes nothing and returns 0.
TEST(BoundedFormat, TerminatesZeroFillsAndCounts) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(2, boundedFormat(buffer, sizeof buffer, "%d", 42));
  for (std::size_t i = 2; i < sizeof buffer; ++i) EXPECT_EQ(0, buffer[i]) << i;
  EXPECT_EQ(7, boundedFormat(buffer, sizeof buffer, "%lld-%s", 123456LL, "abcdef"));
  EXPECT_STREQ("123456-", buffer);
  const char* nothing = nullptr;
  EXPECT_EQ(6, boundedFormat(buffer, sizeof buffer, "%s", nothing));
  EXPECT_STREQ("(null)", buffer);
  EXPECT_EQ(0, boundedFormat(buffer, 0, "%d", 1));
}

// genreName covers the standard indices and answers "Other" outside them. genreReferenceName
// reaches 125 and returns null beyond that. genreIndex matches names exactly but ignores case, so
// a trailing space fails. Extended names are found only when its second argument is true. The
// final loop checks that every standard name maps back to its own index.
TEST(Genres, NamesAndIndices) {
  EXPECT_STREQ("Blues", genreName(0));
  EXPECT_STREQ("Rock", genreName(17));
  EXPECT_STREQ("Hard Rock", genreName(79));
  EXPECT_STREQ("Other", genreName(80));
  EXPECT_STREQ("Other", genreName(200));
  EXPECT_STREQ("Other", genreName(-1));
  EXPECT_STREQ("Folk", genreReferenceName(80));
  EXPECT_STREQ("Dance Hall", genreReferenceName(125));
  EXPECT_STREQ("Blues", genreReferenceName(0));
  EXPECT_EQ(nullptr, genreReferenceName(126));
  EXPECT_EQ(nullptr, genreReferenceName(-1));
  EXPECT_EQ(7, genreIndex("hip-hop", false));
  EXPECT_EQ(78, genreIndex("ROCK & ROLL", false));
  EXPECT_EQ(-1, genreIndex("Folk", false));  // extended names are not matched
  EXPECT_EQ(12, genreIndex("Folk", true));
  EXPECT_EQ(-1, genreIndex("Rock ", false));
  EXPECT_EQ(12, genreIndex(nullptr, true));
  for (int i = 0; i < kStandardGenreCount; ++i) EXPECT_EQ(i, genreIndex(genreName(i), false));
}

TEST(BigEndian, ReadWriteAndSynchsafe) {
  const std::uint8_t bytes[] = {0x12, 0x34, 0x56, 0x78};
  EXPECT_EQ(0x1234, readBE16(bytes));
  EXPECT_EQ(0x123456u, readBE24(bytes));
  EXPECT_EQ(0x12345678u, readBE32(bytes));
  std::uint8_t out[4];
  writeBE32(out, 0xA1B2C3D4);
  EXPECT_EQ(0xA1B2C3D4u, readBE32(out));
  // 00 00 01 2C: 172 read as synchsafe, 300 as a plain integer.
  const std::uint8_t size[] = {0x00, 0x00, 0x01, 0x2C};
  EXPECT_EQ(172u, readSynchsafe32(size));
  EXPECT_EQ(300u, readBE32(size));
  writeSynchsafe32(out, kMaxSynchsafe);
  EXPECT_TRUE(isSynchsafe32(out));
  EXPECT_EQ(kMaxSynchsafe, readSynchsafe32(out));
  writeSynchsafe32(out, 300);
  EXPECT_EQ(300u, readSynchsafe32(out));
  // 0x80 sets the top bit of a byte, which a synchsafe value never uses.
  const std::uint8_t notSafe[] = {0x00, 0x80, 0x00, 0x00};
  EXPECT_FALSE(isSynchsafe32(notSafe));

  std::FILE* file = std::tmpfile();
  ASSERT_NE(nullptr, file);
  EXPECT_TRUE(writeBE32(file, 0x01020304));
  std::rewind(file);
  std::uint8_t back[4] = {};
  ASSERT_EQ(4u, std::fread(back, 1, 4, file));
  EXPECT_EQ(0x01020304u, readBE32(back));
  std::fclose(file);
  // Writing to a null stream reports failure instead of writing.
  EXPECT_FALSE(writeBE32(static_cast<std::FILE*>(nullptr), 1));
}

}  // namespace
}  // namespace tagwr
