#include "exchange/file_naming.h"

#include <fcntl.h>
#include <stdio.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "exchange/safe_names.h"
#include "support/file_info.h"
#include "support/file_names.h"
#include "support/log.h"
#include "support/path.h"
#include "tag/tag_data.h"

namespace tagwr {
namespace {

constexpr std::size_t kMaxPath = 1023;
constexpr std::size_t kMaxExtension = 9;
constexpr int kMaxVariant = 99;

bool endsWithSlash(const std::string& s) { return !s.empty() && s.back() == '/'; }

// True when `directory` already is the folder `folder` names, compared
// without regard to case and component by component from the end
// (/music/Band/Live is Band/Live, /music/XBand/Live is not).
bool endsWithFolder(const std::string& directory, const std::string& folder) {
  std::string dir = directory;
  std::string sub = folder;
  while (dir.size() > 1 && endsWithSlash(dir)) dir.pop_back();
  while (!sub.empty() && endsWithSlash(sub)) sub.pop_back();
  if (sub.empty() || dir.size() < sub.size()) return false;
  const std::size_t start = dir.size() - sub.size();
  if (strcasecmp(dir.c_str() + start, sub.c_str()) != 0) return false;
  return start == 0 || dir[start - 1] == '/';
}

std::string datePrefixText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday);
  return text;
}

// True when both paths name the same existing file.
bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

enum class RenameOutcome { kDone, kTaken, kFailed };

// Renames without ever replacing an existing file: the kernel refuses when
// the target exists. A file system without that refusal gets a check for the
// target first.
RenameOutcome renameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return RenameOutcome::kDone;
  }
  if (errno == EEXIST) return RenameOutcome::kTaken;
  if (errno != EINVAL && errno != ENOSYS) return RenameOutcome::kFailed;
  if (pathExists(to)) return RenameOutcome::kTaken;
  return std::rename(from.c_str(), to.c_str()) == 0 ? RenameOutcome::kDone : RenameOutcome::kFailed;
}

// For a relative symbolic link at `link` about to move into `folder`: the
// target text that reaches the same file from there. Empty when `link` is no
// relative link or stays in its folder (a plain rename keeps it right).
std::string movedLinkTarget(const std::string& link, const std::string& folder) {
  struct stat status {};
  if (lstat(link.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return {};
  std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
  const ssize_t length = readlink(link.c_str(), target.data(), target.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return {};
  target.resize(static_cast<std::size_t>(length));
  if (target.front() == '/') return {};
  // Both folders without links, so that each ".." of the way back climbs
  // exactly the folder it seems to.
  std::error_code error;
  const std::filesystem::path from = std::filesystem::canonical(pathDirectory(link), error);
  if (error) return {};
  const std::filesystem::path to = std::filesystem::canonical(folder, error);
  if (error || from == to) return {};
  const std::filesystem::path back = from.lexically_relative(to);
  if (back.empty()) return {};
  return (back / target).string();
}

// Moves a relative link by making it anew at `to`, pointing at `linkTarget`,
// and then removing it from `from`; like renameNoReplace, never replaces an
// existing `to`.
RenameOutcome moveRelativeLink(const std::string& from, const std::string& to,
                               const std::string& linkTarget) {
  if (symlink(linkTarget.c_str(), to.c_str()) != 0) {
    return errno == EEXIST ? RenameOutcome::kTaken : RenameOutcome::kFailed;
  }
  if (unlink(from.c_str()) != 0) {
    unlink(to.c_str());
    return RenameOutcome::kFailed;
  }
  return RenameOutcome::kDone;
}

}  // namespace

bool moveTrackFile(ID3Tag& track, const NamingPlan& plan, bool datePrefix) {
  if (track.path == nullptr || track.path[0] == '\0' || plan.name.empty()) return false;
  const std::string current = track.path.get();
  const std::string ownFolder = pathDirectory(current);
  std::string folder = ownFolder;
  // The plan is made safe again here, whoever made it: no "." or ".." in its
  // folder, no '/' in its name.
  const std::string planFolder = safeFolderPath(plan.folder, true);
  if (!planFolder.empty()) {
    if (planFolder.front() == '/') {
      folder = planFolder;
    } else if (!endsWithFolder(ownFolder, planFolder)) {
      folder = endsWithSlash(ownFolder) ? ownFolder + planFolder : ownFolder + "/" + planFolder;
    }
    if (makeFolders(folder, 0777) != 0) folder = ownFolder;
  }
  std::string stem = folder;
  if (!endsWithSlash(stem)) stem += '/';
  if (datePrefix) stem += datePrefixText();
  if (plan.number > 0) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d-", plan.number);
    stem += number;
  }
  std::string extension = pathExtension(pathFileName(current));
  if (extension.size() > kMaxExtension) extension.resize(kMaxExtension);
  if (!extension.empty()) extension.insert(0, ".");
  // The name gives way when the path would be too long; folder and
  // extension stay whole.
  std::string name = safeNameComponent(plan.name);
  if (stem.size() + name.size() + extension.size() > kMaxPath) {
    if (stem.size() + extension.size() >= kMaxPath) return false;
    std::size_t end = kMaxPath - stem.size() - extension.size();
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    name.resize(end);
    if (name.empty()) return false;
    name = safeNameComponent(name);
  }
  const std::string target = stem + name + extension;
  if (target == current) return true;
  // A relative link would point elsewhere (or nowhere) from another folder:
  // it is moved with its target text rewritten, the linked file stays put.
  const std::string linkTarget = movedLinkTarget(current, folder);
  for (int variant = 0; variant <= kMaxVariant; ++variant) {
    const std::string candidate = variant == 0 ? target : numberedName(target, variant);
    // The file may already carry this name under another spelling of its
    // path ("./05-Song.mp3" and "05-Song.mp3"); then nothing is to be done.
    if (sameFile(candidate, current)) return true;
    const RenameOutcome outcome = linkTarget.empty()
                                      ? renameNoReplace(current, candidate)
                                      : moveRelativeLink(current, candidate, linkTarget);
    switch (outcome) {
      case RenameOutcome::kDone:
        setText(track.path, candidate);
        return true;
      case RenameOutcome::kTaken:
        continue;
      case RenameOutcome::kFailed:
        logMessage(kLogError, "Failed to rename the file");
        return false;
    }
  }
  // Every variant of the name is taken: the file keeps its name.
  return true;
}

}  // namespace tagwr
