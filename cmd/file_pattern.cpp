/*
 * Splits a file argument at its last "/" into folder and name and takes a name that already exists
 * as it is. Otherwise it scans the folder with fnmatch and appends every match. Brackets are
 * escaped first, so only "*" and "?" act as wildcards. The unique_ptr handle closes the folder on
 * every return.
 */
#include "cmd/file_pattern.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace tagwr {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

std::string currentFolder() {
  std::string buffer(4096, '\0');
  // getcwd fails with ERANGE when the buffer is too small, so the buffer doubles from 4096 until
  // the path fits; any other error falls back to ".".
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return ".";
    buffer.resize(buffer.size() * 2);
  }
  // Copying through c_str() drops the unused zero bytes after the path.
  return std::string(buffer.c_str());
}

std::string joinPath(const std::string& folder, const char* name) {
  // This avoids a doubled slash for the root folder: "/" and "a.mp3" give "/a.mp3".
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace

std::string bracketSafePattern(std::string_view fileName) {
  std::string pattern;
  pattern.reserve(fileName.size());
  for (char c : fileName) {
    if (c == '[') {
      // Inside a bracket expression a bracket is literal, so "[Live]" becomes "[[]Live[]]", which
      // matches only itself.
      pattern += "[[]";
    } else if (c == ']') {
      pattern += "[]]";
    } else {
      pattern += c;
    }
  }
  return pattern;
}

ExpandResult expandFileArgument(const std::string& argument, TrackList& tracks, std::FILE* out) {
  std::size_t slash = argument.rfind('/');
  std::string folder = ".";
  std::string name = argument;
  if (slash != std::string::npos) {
    // "/name" lives in the root folder, which has no text before its "/".
    folder = slash == 0 ? "/" : argument.substr(0, slash);
    name = argument.substr(slash + 1);
  }
  if (name.empty()) return ExpandResult::kEmptyName;

  // A name that exists is that file, whatever wildcard or escape characters
  // it holds. This also keeps a shell-expanded "*.mp3" of n names from
  // scanning the folder n times.
  struct stat info;
  // "." and ".." never count as existing names here. lstat rather than stat lets a dangling
  // symlink count as existing.
  if (name != "." && name != ".." && lstat(argument.c_str(), &info) == 0) {
    tracks.push_back(joinPath(folder, name.c_str()));
    return ExpandResult::kMatched;
  }

  DirHandle dir(opendir(folder.c_str()));
  if (!dir) {
    std::fprintf(out, "Failed to find the file using '%s'\n", argument.c_str());
    return ExpandResult::kFolderNotFound;
  }
  std::string pattern = bracketSafePattern(name);
  bool matched = false;
  while (dirent* entry = readdir(dir.get())) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    if (fnmatch(pattern.c_str(), entry->d_name, 0) != 0) continue;
    tracks.push_back(joinPath(folder, entry->d_name));
    matched = true;
  }
  if (matched) return ExpandResult::kMatched;
  // An argument without a folder reports the real current folder rather than ".".
  std::fprintf(out, "No files were found matching '%s' in '%s'\n", name.c_str(),
               (folder == "." ? currentFolder() : folder).c_str());
  return ExpandResult::kNoMatch;
}

}  // namespace tagwr
