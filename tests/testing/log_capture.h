// Collects every line the log writes while it lives. The log has one line
// callback for the process, so one capture at a time.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "support/log.h"

namespace tagwr::testing {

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
    const std::string tail = ": " + body + "\n";
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
      return std::string_view(line).ends_with(tail);
    });
  }
  // True when some line, line break aside, ends with `text`.
  bool endsWith(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
      std::string_view l(line);
      while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.remove_suffix(1);
      return l.ends_with(text);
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
