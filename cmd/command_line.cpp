#include "cmd/command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <string_view>
#include <utility>

#include "cmd/file_pattern.h"
#include "cmd/option_scanner.h"
#include "cmd/option_table.h"
#include "cmd/text_file.h"
#include "support/log.h"
#include "tag/file_type.h"

namespace tagwr {
namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool hasOptionPrefix(std::string_view argument) {
  return !argument.empty() && (argument[0] == '-' || argument[0] == '/');
}

// "/" begins every absolute path on Linux: an argument that begins with "/"
// and holds another "/" is a path or a pattern, never an option.
bool isAbsolutePath(std::string_view argument) {
  return argument.size() > 1 && argument[0] == '/' &&
         argument.find('/', 1) != std::string_view::npos;
}

// The leading decimal digits of `text` (no sign), saturated at INT_MAX.
int leadingNumber(std::string_view text) {
  long long value = 0;
  for (char c : text) {
    if (!isDigit(c)) break;
    value = value * 10 + (c - '0');
    if (value > INT_MAX) value = INT_MAX;
  }
  return static_cast<int>(value);
}

// Non-blocking, so that naming a FIFO does not hang the scan.
bool isReadableFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace

const std::string* OptionScanner::peek(std::size_t ahead) const {
  std::size_t at = index_ + ahead;
  return at < arguments_.size() ? &arguments_[at] : nullptr;
}

const std::string* OptionScanner::peekText(std::size_t ahead) const {
  const std::string* value = peek(ahead);
  return value != nullptr && !hasOptionPrefix(*value) ? value : nullptr;
}

void OptionScanner::refuseValue(std::size_t ahead) {
  const std::string* value = peek(ahead);
  refusal_ = "Missing value for " + arguments_[index_];
  if (value != nullptr) {
    refusal_ += " ('" + *value +
                (hasOptionPrefix(*value) ? "' is read as an option)" : "' is not a number)");
  }
}

bool OptionScanner::takeValue(const std::string* value, OptionalText& slot) {
  if (value == nullptr) {
    refuseValue();
    return false;
  }
  slot = *value;
  consume();
  return true;
}

bool OptionScanner::takeText(OptionalText& slot) { return takeValue(peekText(), slot); }

bool OptionScanner::takeNumber(int& slot, MissingNumber whenMissing) {
  const std::string* value = peekText();
  if (value == nullptr) {
    refuseValue();
    return whenMissing == MissingNumber::kIgnored;
  }
  // A value that is no number is left for the scan to read on its own.
  if (value->empty() || !isDigit((*value)[0])) {
    refuseValue();
    return true;
  }
  slot = leadingNumber(*value);
  consume();
  return true;
}

bool OptionScanner::takeFile(OptionalText& slot) { return takeValue(peek(), slot); }

bool OptionScanner::acceptWord(std::string_view word) {
  const std::string* value = peek();
  if (value == nullptr || !equalsIgnoringCase(*value, word)) return false;
  consume();
  return true;
}

int OptionScanner::acceptNumber(int otherwise) {
  const std::string* value = peek();
  if (value == nullptr || value->empty() || !isDigit((*value)[0])) return otherwise;
  consume();
  return leadingNumber(*value);
}

void OptionScanner::addVerbosity(std::string_view name) {
  int amount = 1;
  if (name.size() >= 2 && lowerAscii(name[1]) == 'v') {
    amount = name.size() >= 3 && lowerAscii(name[2]) == 'v' ? 3 : 2;
  }
  options().verbosity += amount;
  logSetLevelLimit(kLogStatus);
}

void OptionScanner::readTextFileInto(OptionalText& slot, const std::string& path,
                                     TextFileKind kind) {
  TextFile file = readTextFile(path);
  // "Failed to open the lyrics file ...", "Failed to read the comments data ..." and so on.
  const char* what = kind == TextFileKind::kLyrics ? "lyrics" : "comments";
  switch (file.status) {
    case TextFileStatus::kOk:
      slot = std::move(file.text);
      return;
    case TextFileStatus::kOpenFailed:
      std::fprintf(out_, "Failed to open the %s file '%s' (%d)\n", what, path.c_str(), file.error);
      return;
    case TextFileStatus::kReadFailed:
      std::fprintf(out_, "Failed to read the %s data (%d)\n", what, file.error);
      return;
  }
}

CommandLine OptionScanner::run() {
  if (arguments_.empty()) result_.options.helpWanted = 1;
  for (index_ = 0; index_ < arguments_.size(); ++index_) scanArgument(arguments_[index_]);
  return std::move(result_);
}

void OptionScanner::scanArgument(const std::string& argument) {
  if (optionsEnded_) {
    expand(argument);
  } else if (argument == "--") {
    optionsEnded_ = true;
  } else if (argument.starts_with("--")) {
    scanDelete(std::string_view(argument).substr(2));
  } else if (!hasOptionPrefix(argument) || isAbsolutePath(argument)) {
    expand(argument);
  } else {
    refusal_.clear();
    if (!scanOption(std::string_view(argument).substr(1))) scanUntaken(argument);
    if (!refusal_.empty()) {
      std::fprintf(out_, "%s\n", refusal_.c_str());
      result_.valueMissing = true;
    }
  }
}

void OptionScanner::scanDelete(std::string_view name) {
  // The long forms usual on Linux; neither names a field.
  if (equalsIgnoringCase(name, "help")) {
    ++options().helpWanted;
    return;
  }
  if (equalsIgnoringCase(name, "version")) {
    ++options().versionWanted;
    return;
  }
  for (const OptionRow& row : optionTable()) {
    if (row.erase != nullptr && equalsIgnoringCase(name, row.name)) {
      row.erase(options());
      return;
    }
  }
  std::fprintf(out_, "Unknown delete command %.*s\n", static_cast<int>(name.size()), name.data());
}

bool OptionScanner::scanOption(std::string_view name) {
  for (const OptionRow& row : optionTable()) {
    if (equalsIgnoringCase(name, row.name)) return row.take(*this);
  }
  return false;
}

// An argument with an option prefix that no option took. Paths with a
// second "/" never come here.
void OptionScanner::scanUntaken(const std::string& argument) {
  std::string_view name = std::string_view(argument).substr(1);
  // A file in the root folder is a track even when its name begins with "v";
  // a missing one with a track extension is reported as missing rather than
  // counted as verbosity.
  bool absolutePath = argument[0] == '/';
  if (absolutePath && isReadableFile(argument)) {
    expand(argument);
    return;
  }
  bool looksLikePath = absolutePath && fileTypeFromPath(argument) != TrackFileType::None;
  if (!looksLikePath && !name.empty() && lowerAscii(name[0]) == 'v') {
    addVerbosity(name);
  } else if (name == "?") {
    ++options().helpWanted;
  } else if (!absolutePath && isReadableFile(argument)) {
    expand(argument);
  } else if (fileTypeFromPath(argument) != TrackFileType::None) {
    std::fprintf(out_, "File not found %s\n", argument.c_str());
    result_.fileMissing = true;
  } else {
    std::fprintf(out_, "Unknown command %.*s\n", static_cast<int>(name.size()), name.data());
  }
}

void OptionScanner::expand(const std::string& argument) {
  ExpandResult result = expandFileArgument(argument, result_.tracks, out_);
  if (result == ExpandResult::kFolderNotFound || result == ExpandResult::kNoMatch) {
    result_.fileMissing = true;
  }
}

CommandLine scanCommandLine(const std::vector<std::string>& arguments, std::FILE* out) {
  return OptionScanner(arguments, out).run();
}

}  // namespace tagwr
