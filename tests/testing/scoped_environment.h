// Sets (or removes) one environment variable for the lifetime of the object
// and puts back what was there before. Changes the process environment: not
// for tests that run threads.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace tagwr::testing {

class ScopedEnvironment {
 public:
  // No `value` removes the variable.
  ScopedEnvironment(std::string name, const std::optional<std::string>& value)
      : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str()); old != nullptr) saved_ = old;
    if (value) {
      setenv(name_.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ~ScopedEnvironment() {
    if (saved_) {
      setenv(name_.c_str(), saved_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

}  // namespace tagwr::testing
