// Every test program runs in its own per-user state, so that no run reads or
// leaves behind the user's journal, log, settings, caches or trash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/log.h"
#include "support/save_journal.h"

namespace tagwr {
namespace {

bool isUnder(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '/';
}

TEST(TestProgramState, JournalLogAndUserFoldersLieInAPrivateFolder) {
  const std::string log = defaultLogPath();
  const std::string root = log.substr(0, log.rfind("/state/"));
  ASSERT_NE(root, log) << log;
  EXPECT_EQ(root.substr(root.rfind('/') + 1).rfind("tagwr-state-", 0), 0u) << root;
  EXPECT_TRUE(isUnder(journalPath(), root)) << journalPath();
  for (const char* name :
       {"XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
    const char* value = std::getenv(name);
    ASSERT_NE(value, nullptr) << name;
    EXPECT_TRUE(isUnder(value, root)) << name << "=" << value;
  }
}

}  // namespace
}  // namespace tagwr
