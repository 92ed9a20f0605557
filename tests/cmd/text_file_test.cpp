/*
 * Checks decodeTextFileBytes, which turns a text file's raw bytes into the stored string, and
 * readTextFile, which reports open and read failures with a status and errno. It also checks the
 * -cf and -ly options, which put a file's decoded text into the comment or the lyrics. Decoding is
 * tested through a table pairing file bytes with the expected text.
 */
#include "cmd/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmd/command_line.h"
#include "cmd_test_support.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using cmdtest::CapturedOutput;
using testing::ScratchFolder;

// Each int becomes one char. This allows zero bytes and values above 127 that string literals
// handle awkwardly.
std::string bytes(std::initializer_list<int> values) {
  std::string result;
  for (int value : values) result += static_cast<char>(value);
  return result;
}

TEST(DecodeTextFileBytes, Utf16WithMarkBecomesUtf8AndOtherBytesStay) {
  struct Case {
    const char* what;
    std::string file;
    std::string text;
  };
  // Bytes without a UTF-16 mark pass through unchanged, and a UTF-8 mark is dropped. Output ends
  // at the first zero byte or zero UTF-16 unit. A trailing odd byte or a lone high surrogate at
  // the end is dropped.
  const std::vector<Case> cases = {
      {"UTF-8", "Caf\xC3\xA9\nline 2", "Caf\xC3\xA9\nline 2"},
      {"ISO-8859-1", "Caf\xE9", "Caf\xE9"},
      {"UTF-8 with mark", "\xEF\xBB\xBFNote", "Note"},
      {"empty", "", ""},
      {"stops at zero", bytes({'a', 0, 'b'}), "a"},
      {"UTF-16LE", bytes({0xFF, 0xFE, 'H', 0, 0xE9, 0, '!', 0}), "H\xC3\xA9!"},
      {"UTF-16BE", bytes({0xFE, 0xFF, 0, 'H', 0, 0xE9, 0, '!'}), "H\xC3\xA9!"},
      {"UTF-16 mark only", bytes({0xFF, 0xFE}), ""},
      {"UTF-16 odd byte", bytes({0xFF, 0xFE, 'o', 0, 'k', 0, 'x'}), "ok"},
      // Three UTF-8 bytes for every two file bytes: the output needs more
      // room than the file has.
      {"UTF-16LE CJK", bytes({0xFF, 0xFE, 0x2D, 0x4E, 0x87, 0x65, 0x2D, 0x4E, 0x87, 0x65}),
       "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87"},
      {"UTF-16BE surrogate pair", bytes({0xFE, 0xFF, 0xD8, 0x3C, 0xDF, 0xB5}), "\xF0\x9F\x8E\xB5"},
      {"UTF-16 ending in a high surrogate", bytes({0xFF, 0xFE, 'a', 0, 0x3C, 0xD8}), "a"},
      {"UTF-16 stops at zero unit", bytes({0xFF, 0xFE, 'a', 0, 0, 0, 'b', 0}), "a"},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE adds the case name to any failure inside the loop.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decodeTextFileBytes(c.file), c.text);
  }
}

TEST(ReadTextFile, ReportsOpenAndReadFailuresWithErrno) {
  ScratchFolder folder;
  ASSERT_TRUE(folder.ok());
  TextFile missing = readTextFile(folder.file("gone.txt"));
  EXPECT_EQ(missing.status, TextFileStatus::kOpenFailed);
  EXPECT_EQ(missing.error, ENOENT);
  // Opening the folder itself succeeds, so the failure appears at the read, with EISDIR.
  TextFile directory = readTextFile(folder.path());
  EXPECT_EQ(directory.status, TextFileStatus::kReadFailed);
  EXPECT_EQ(directory.error, EISDIR);
}

// -cf fills the comment and -ly the lyrics, whatever the file's encoding.
TEST(ReadTextFile, CommentAndLyricsOptionsReadTheirFiles) {
  ScratchFolder folder;
  ASSERT_TRUE(folder.ok());
  folder.write("utf8.txt",
               "Gr\xC3\xBC\xC3\x9F"
               "e\r\nzwei");
  // le.txt and be.txt hold the same three characters in opposite byte orders, so both expect the
  // same text.
  folder.write("le.txt", bytes({0xFF, 0xFE, 'L', 0, 0xFC, 0, 0x3B, 0x04}));
  folder.write("be.txt", bytes({0xFE, 0xFF, 0, 'B', 0, 0xFC, 0x04, 0x3B}));
  folder.write("empty.txt", "");
  struct Case {
    std::string option;
    std::string file;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"-cf", "utf8.txt",
       "Gr\xC3\xBC\xC3\x9F"
       "e\r\nzwei"},
      {"-cf", "le.txt", "L\xC3\xBC\xD0\xBB"},
      {"-cf", "be.txt", "B\xC3\xBC\xD0\xBB"},
      {"-cf", "empty.txt", ""},
      {"-ly", "le.txt", "L\xC3\xBC\xD0\xBB"},
      {"-LY", "be.txt", "B\xC3\xBC\xD0\xBB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option + " " + c.file);
    CapturedOutput out;
    // The file name follows the option, so scanCommandLine takes it as the option's value. No
    // track is listed and nothing is printed.
    CommandLine result = scanCommandLine({c.option, folder.file(c.file)}, out.stream());
    // "-ly" and "-LY" both fill the lyrics, so the option name is matched regardless of case.
    bool lyrics = c.option != "-cf";
    const OptionalText& slot = lyrics ? result.options.lyrics : result.options.comment;
    const OptionalText& other = lyrics ? result.options.comment : result.options.lyrics;
    // Comparing the optional with "" needs a value to be present. So an empty file gives an empty
    // comment rather than none.
    EXPECT_EQ(slot, c.text);
    EXPECT_FALSE(other.has_value());
    EXPECT_EQ(out.text(), "");
    EXPECT_TRUE(result.tracks.empty());
  }
}

}  // namespace
}  // namespace tagwr
