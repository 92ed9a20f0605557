// The scanner behind scanCommandLine, and the value rules that the rows of
// the option table call: each rule reads the arguments after the current
// option, stores what it takes in the option record and consumes it. A rule
// that refuses a value notes it; the scan reports the refusal once the
// argument is dealt with. One scanner serves one scan on one thread.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cmd/command_line.h"

namespace tagwr {

// What a number option does when its value is missing or looks like an option.
enum class MissingNumber {
  kNotTaken,  // the argument goes on to the later rules ("Unknown command")
  kIgnored,   // the option silently does nothing
};

enum class TextFileKind { kComments, kLyrics };

// One left-to-right pass over the arguments.
class OptionScanner {
 public:
  OptionScanner(const std::vector<std::string>& arguments, std::FILE* out)
      : arguments_(arguments), out_(out) {}

  CommandLine run();

  ToolOptions& options() { return result_.options; }

  // The argument `ahead` places after the current one, or null past the end.
  const std::string* peek(std::size_t ahead = 1) const;
  // The argument `ahead` places on when it passes the text rule (present, not
  // beginning with "-" or "/"), else null.
  const std::string* peekText(std::size_t ahead = 1) const;
  void consume(std::size_t count = 1) { index_ += count; }

  // Notes that the current option refused the value `ahead` places after it
  // (or found none there).
  void refuseValue(std::size_t ahead = 1);

  // Value rules. Each returns whether the option took the argument.
  bool takeText(OptionalText& slot);
  bool takeNumber(int& slot, MissingNumber whenMissing);
  bool takeFile(OptionalText& slot);
  // Flag options count their occurrences.
  static bool count(int& counter) {
    ++counter;
    return true;
  }
  // Consumes the next argument when it is `word` (any case).
  bool acceptWord(std::string_view word);
  // Consumes the next argument as a number when it begins with a digit.
  int acceptNumber(int otherwise);

  // `name` is the argument after its prefix and begins with "v" or "V".
  void addVerbosity(std::string_view name);

  // Reads -cf / -ly text into `slot`; on failure prints why and leaves `slot`.
  void readTextFileInto(OptionalText& slot, const std::string& path, TextFileKind kind);

 private:
  // Stores `value` (what takeText or takeFile found) and consumes it; a null
  // value is refused.
  bool takeValue(const std::string* value, OptionalText& slot);
  void scanArgument(const std::string& argument);
  void scanDelete(std::string_view name);
  bool scanOption(std::string_view name);
  void scanUntaken(const std::string& argument);
  void expand(const std::string& argument);

  const std::vector<std::string>& arguments_;
  std::FILE* out_;
  std::size_t index_ = 0;
  bool optionsEnded_ = false;  // "--" was met: the rest are file names
  std::string refusal_;        // why the current option did nothing, if it did
  CommandLine result_;
};

}  // namespace tagwr
