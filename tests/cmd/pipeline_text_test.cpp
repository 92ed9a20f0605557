// The ISO-8859-1 form of command-line text used for the 8-bit tag fields.
#include <gtest/gtest.h>

#include "cmd/pipeline_text.h"

namespace tagwr {
namespace {

TEST(PipelineText, CommandLineTextReducedToLatin1) {
  struct Case {
    const char* argument;
    const char* latin1;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"Caf\xC3\xA9", "Caf\xE9"},          // UTF-8 é becomes one byte
      {"Caf\xE9", "Caf\xE9"},              // not UTF-8: taken as ISO-8859-1
      {"\xC3\xBF\xC4\x80!", "\xFF!"},      // U+00FF kept, U+0100 dropped
      {"\xE6\x97\xA5\xE6\x9C\xAC", ""},    // nothing left
      {"\xF0\x9F\x8E\xB5 note", " note"},  // beyond the BMP
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(latin1FromCommandLine(c.argument), c.latin1);
  }
}

TEST(PipelineText, FieldsTakeBoundedLatin1Copies) {
  char field[5] = "old";
  copyLatin1Field(field, sizeof field, "\xC3\xA9t\xC3\xA9 2024");
  EXPECT_STREQ(field, "\xE9t\xE9 ");

  OwnedText text;
  setLatin1Field(text, "Caf\xC3\xA9");
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text.get(), "Caf\xE9");
  setLatin1Field(text, "\xE6\x97\xA5");
  EXPECT_EQ(text, nullptr);
}

}  // namespace
}  // namespace tagwr
