#include "tests/testing/private_state.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace tagwr::testing {

PrivateState::PrivateState() {
  std::string pattern = ::testing::TempDir();
  if (!pattern.empty() && pattern.back() != '/') pattern += '/';
  pattern += "tagwr-state-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::fprintf(stderr, "tests: cannot make a private state folder under %s\n",
                 ::testing::TempDir().c_str());
    return;
  }
  root_ = pattern;
  owner_ = getpid();
  struct Variable {
    const char* name;
    const char* under;
    bool folder;
  };
  // The journal and the log are named outright, so that neither depends on
  // the XDG folders a test may move for its own purposes.
  static constexpr Variable kVariables[] = {
      {"XDG_STATE_HOME", "state", true},       {"XDG_DATA_HOME", "data", true},
      {"XDG_CONFIG_HOME", "config", true},     {"XDG_CACHE_HOME", "cache", true},
      {"TAGWR_LOG", "state/tagwr.log", false}, {"TAGWR_JOURNAL", "state/save-journal", false},
  };
  for (const Variable& variable : kVariables) {
    const std::string path = root_ + "/" + variable.under;
    if (variable.folder) mkdir(path.c_str(), 0700);
    setenv(variable.name, path.c_str(), 1);
  }
}

PrivateState::~PrivateState() {
  if (root_.empty() || getpid() != owner_) return;
  std::error_code ignored;
  // Folders a test made read-only must open again for the removal.
  for (auto it = std::filesystem::recursive_directory_iterator(root_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) chmod(it->path().c_str(), 0700);
  }
  std::filesystem::remove_all(root_, ignored);
}

}  // namespace tagwr::testing
