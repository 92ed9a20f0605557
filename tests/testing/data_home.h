// Points XDG_DATA_HOME (where the trash lives) at a test folder for the
// lifetime of the object. Changes the process environment: not for tests
// that run threads.
#pragma once

#include <cstdlib>
#include <string>

namespace tagwr::testing {

class ScopedDataHome {
 public:
  explicit ScopedDataHome(const std::string& value) {
    const char* old = std::getenv("XDG_DATA_HOME");
    hadValue_ = old != nullptr;
    if (hadValue_) saved_ = old;
    setenv("XDG_DATA_HOME", value.c_str(), 1);
  }
  ~ScopedDataHome() {
    if (hadValue_) {
      setenv("XDG_DATA_HOME", saved_.c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
  }
  ScopedDataHome(const ScopedDataHome&) = delete;
  ScopedDataHome& operator=(const ScopedDataHome&) = delete;

 private:
  std::string saved_;
  bool hadValue_ = false;
};

}  // namespace tagwr::testing
