/*
 * Checks the option table against itself and against two files kept beside the source, both read
 * from TAGWR_SOURCE_DIR. Every row's name must be unique, made of lower-case letters or digits,
 * and have a usage text. The bash completion script must list exactly the table's names, and its
 * delete list exactly the rows that have an erase form. The manual page must have an entry for
 * every row.
 */
#include "cmd/option_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>

#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using testing::readBytes;

std::string sourceFile(const std::string& relative) {
  return std::string(TAGWR_SOURCE_DIR) + "/" + relative;
}

// With deleteFormsOnly set, only rows whose erase member is non-null are kept; these are the names
// the completion's delete list is compared with.
std::set<std::string> tableNames(bool deleteFormsOnly) {
  std::set<std::string> names;
  for (const OptionRow& row : optionTable()) {
    if (deleteFormsOnly && row.erase == nullptr) continue;
    names.insert(std::string(row.name));
  }
  return names;
}

// The words of the quoted value of `local NAME="..."` in the completion
// script, each less `prefix`.
std::set<std::string> completionWords(const std::string& script, const std::string& variable,
                                      const std::string& prefix) {
  std::smatch match;
  std::regex assignment("local " + variable + "=\"([^\"]*)\"");
  if (!std::regex_search(script, match, assignment)) return {};
  std::set<std::string> words;
  std::string list = match[1];
  std::regex word("\\S+");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), word); it != std::sregex_iterator();
       ++it) {
    std::string text = it->str();
    // A word without the prefix is kept with a leading '?', so it can never equal a table name and
    // the set comparison fails on it: with prefix "-", "-ti" gives "ti" but "ti" gives "?ti".
    words.insert(text.starts_with(prefix) ? text.substr(prefix.size()) : "?" + text);
  }
  return words;
}

TEST(OptionTable, NamesAreUniqueAndLowerCase) {
  std::set<std::string> seen;
  for (const OptionRow& row : optionTable()) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_TRUE(seen.insert(std::string(row.name)).second);
    EXPECT_TRUE(!row.name.empty() && std::all_of(row.name.begin(), row.name.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    }));
    EXPECT_FALSE(row.usage.empty());
  }
}

// The completion offers exactly the options and delete forms of the table.
TEST(OptionTable, BashCompletionOffersEveryOption) {
  std::string script = readBytes(sourceFile("cmd/tagwrcmd.bash-completion"));
  ASSERT_FALSE(script.empty());
  EXPECT_EQ(completionWords(script, "options", "-"), tableNames(false));
  EXPECT_EQ(completionWords(script, "deletes", "--"), tableNames(true));
}

TEST(OptionTable, ManualPageDescribesEveryOption) {
  std::string page = readBytes(sourceFile("cmd/tagwrcmd.1"));
  ASSERT_FALSE(page.empty());
  // The entries of the OPTIONS section: ".B \-cl", ".BI \-tr ...", ".BR \-h ...".
  std::set<std::string> described;
  // The lookahead needs a space or newline right after the name, so an entry whose name runs on
  // into other characters is not taken.
  std::regex entry("\n\\.B[IR]? \\\\-([a-z0-9]+)(?= |\n)");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), entry);
       it != std::sregex_iterator(); ++it) {
    described.insert((*it)[1]);
  }
  for (const OptionRow& row : optionTable()) {
    EXPECT_TRUE(described.contains(std::string(row.name))) << row.name;
  }
}

}  // namespace
}  // namespace tagwr
