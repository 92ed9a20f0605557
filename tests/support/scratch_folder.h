// A private folder for one test, removed with everything in it when the test
// ends, and small helpers to put bytes into files and read them back.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/log.h"

namespace tagwr::testing {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = ::testing::TempDir() + "tagwr-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) != nullptr) path_ = name.data();
  }
  ~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    // Folders a test made read-only must open again for the removal.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored)) chmod(it->path().c_str(), 0700);
    }
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool exists(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

// Permission bits of `path`; 0 when it cannot be examined.
inline mode_t modeOf(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

// Points XDG_DATA_HOME at a value for the lifetime of the object.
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

// Names in `folder`, sorted.
inline std::vector<std::string> listFolder(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Collects every log line while it lives.
class LogCapture {
 public:
  LogCapture() {
    logSetLineCallback([this](int, const std::string& line) { lines_.push_back(line); });
  }
  ~LogCapture() { logSetLineCallback(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  // True when some line carries exactly `body` after its prefix.
  bool has(const std::string& body) const {
    std::string tail = ": " + body + "\n";
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
      return line.size() >= tail.size() &&
             line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
    });
  }
  std::string all() const {
    std::string text;
    for (const std::string& line : lines_) text += line;
    return text;
  }
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace tagwr::testing
