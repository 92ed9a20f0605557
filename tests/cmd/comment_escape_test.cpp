#include "cmd/comment_escape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tagwr {
namespace {

TEST(UnescapeComment, ReplacesTheFourEscapesAndKeepsOthers) {
  struct Case {
    std::string value;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"plain", "plain"},
      {"", ""},
      {R"(a\nb)", "a\nb"},
      {R"(a\rb)", "a\rb"},
      {R"(a\r\nb)", "a\r\nb"},
      {R"(a\tb)", "a\tb"},
      {R"(a\\b)", R"(a\b)"},
      {R"(a\\nb)", R"(a\nb)"},  // the escaped backslash does not start another escape
      {R"(a\xb)", R"(a\xb)"},
      {R"(\N)", R"(\N)"},  // escapes are lower case only
      {R"(end\)", R"(end\)"},
      {R"(\\\)", R"(\\)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::string result = unescapeComment(c.value);
    EXPECT_EQ(result, c.expected);
    // Each escape turns two characters into one and everything else is copied, so the result can
    // never grow: a\\nb (5 characters) becomes a\nb (4).
    EXPECT_LE(result.size(), c.value.size());
  }
}

}  // namespace
}  // namespace tagwr
