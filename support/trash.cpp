/*
 * copyToTrash copies a file into the trash that trashFolder() names and writes an info record
 * beside it, holding the percent-encoded absolute path and the local deletion time. It tries the
 * file's own name first, then numbered names up to kMaxNumber. Each name is claimed by creating
 * its info file exclusively. A name whose copy already exists is given back, and a failed write or
 * copy removes both the info file and any partial copy.
 */
#include "support/trash.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "support/file.h"
#include "support/file_copy.h"
#include "support/file_info.h"
#include "support/file_names.h"
#include "support/file_system.h"
#include "support/log.h"
#include "support/path.h"

namespace tagwr {
namespace {

constexpr int kMaxNumber = 99;

std::string absolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::vector<char> folder(PATH_MAX + 1);
  // When the working folder cannot be read, the relative path is written as it is.
  if (getcwd(folder.data(), folder.size()) == nullptr) return path;
  return pathJoin(folder.data(), path);
}

std::string deletionDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[80];
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets; the result has the form
  // YYYY-MM-DDThh:mm:ss in local time.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

// A failing call that leaves errno at 0 is reported as EIO, so a failure is never returned as 0.
int lastError() { return errno != 0 ? errno : EIO; }

}  // namespace

std::string trashFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base = data != nullptr && data[0] == '/' ? std::string(data)
                                                       : pathJoin(homeFolder(), ".local/share");
  return pathJoin(base, "Trash");
}

std::string trashInfoPath(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : path) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
    if (plain) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      // The unsigned byte splits into two hex digits: a space (0x20) becomes "%20", and "%" itself
      // becomes "%25".
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}

int copyToTrash(const std::string& path) {
  if (path.empty()) return kCopyMissingPath;
  std::string trash = trashFolder();
  std::string files = pathJoin(trash, "files");
  std::string info = pathJoin(trash, "info");
  // Cleared so lastError() can tell whether makeFolders set errno.
  errno = 0;
  if (makeFolders(files, 0700) != 0 || makeFolders(info, 0700) != 0) return lastError();

  std::string name = pathFileName(path);
  std::string record = "[Trash Info]\nPath=" + trashInfoPath(absolutePath(path)) +
                       "\nDeletionDate=" + deletionDate() + "\n";

  // Number 0 stands for the plain name, so at most kMaxNumber + 1 names are tried.
  for (int number = 0; number <= kMaxNumber; ++number) {
    std::string candidate = number == 0 ? name : numberedName(name, number);
    std::string infoPath = pathJoin(info, candidate + ".trashinfo");
    std::string copyPath = pathJoin(files, candidate);

    // Creating the info file claims the name, as the freedesktop.org trash layout asks.
    File infoFile;
    if (!infoFile.open(infoPath, O_WRONLY | O_CREAT | O_EXCL, 0600)) {
      if (infoFile.error() == EEXIST) continue;
      return infoFile.error();
    }
    // A copy of that name without an info file still blocks the name, so the claim just made is
    // given back.
    if (pathExists(copyPath)) {
      infoFile.close();
      fileSystem().unlink(infoPath.c_str());
      continue;
    }
    int result = infoFile.writeAll(record.data(), record.size()) ? 0 : infoFile.error();
    if (result == 0 && !infoFile.close()) result = infoFile.error();
    if (result == 0) {
      int copied = copyFile(path, copyPath);
      if (copied != kCopyDone) result = copied;
    }
    if (result != 0) {
      // copyFile may have left a partial copy; the info file is useless without it.
      infoFile.close();
      fileSystem().unlink(copyPath.c_str());
      fileSystem().unlink(infoPath.c_str());
      return result;
    }
    return kCopyDone;
  }
  // Every name up to kMaxNumber is taken.
  return EEXIST;
}

}  // namespace tagwr
