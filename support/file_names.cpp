#include "support/file_names.h"

#include <cstdio>

#include "support/file_info.h"
#include "support/file_system.h"
#include "support/path.h"

namespace tagwr {
namespace {

constexpr int kMaxNumber = 99;

// Offset in `path` of the dot in front of its extension (pathExtension), or
// the path's length when it has none.
std::size_t extensionStart(const std::string& path) {
  std::size_t extension = pathExtension(path).size();
  return extension == 0 ? path.size() : path.size() - extension - 1;
}

}  // namespace

std::string numberedName(const std::string& path, int number) {
  std::size_t dot = extensionStart(path);
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "-%d", number);
  return path.substr(0, dot) + suffix + path.substr(dot);
}

std::optional<std::string> uniqueName(const std::string& path) {
  if (!pathExists(path)) return path;
  for (int number = 1; number <= kMaxNumber; ++number) {
    std::string candidate = numberedName(path, number);
    if (!pathExists(candidate)) return candidate;
  }
  return std::nullopt;
}

int makeFolders(const std::string& path, mode_t mode) {
  std::string folder = path;
  if (!folder.empty() && isPathSeparator(folder.back())) folder.pop_back();
  if (folder.empty()) return -1;
  if (fileSystem().mkdir(folder.c_str(), mode) == 0) return 0;

  // Every prefix that ends before a separator, shortest first, then the
  // whole path. Existing prefixes are accepted; whether the folder exists at
  // the end decides.
  for (std::size_t i = 1; i <= folder.size(); ++i) {
    if (i < folder.size() && !isPathSeparator(folder[i])) continue;
    if (i < folder.size() && isPathSeparator(folder[i - 1])) continue;
    fileSystem().mkdir(folder.substr(0, i).c_str(), mode);
  }
  return isDirectory(folder) ? 0 : -1;
}

}  // namespace tagwr
