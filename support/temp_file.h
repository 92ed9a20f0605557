// Temporary files that remove themselves. A rewrite of a track is written to
// a temporary file beside it ("<track>.t0" ... ".t99") and then put in the
// track's place; the stream checker works in a file under /tmp. Until it is
// committed, the file is deleted when the object goes away, so no failure
// path leaves one behind.
//
// Only a killed process leaves one behind. So that it can be told from a
// file of the user's and from one that another process is still writing, a
// temporary file beside a track carries the extended attribute
// "user.tagwright.temp" (the creating process id) and an exclusive flock(2)
// for as long as its maker works on it. The next save of the track (under the
// track's lock, support/track_lock.h) removes each "<track>.tN" that carries
// the attribute and that no process holds. A file system without user
// extended attributes gets no such mark, and its leftovers stay.
#pragma once

#include <string>

#include "support/file.h"

namespace tagwr {

class TempFile {
 public:
  // Creates the first free name of "%s.t%d" with `path` and 0..99, empty,
  // open for reading and writing (O_EXCL, mode 0666 less the umask). On
  // failure isOpen() is false and error() holds the system error number
  // (EEXIST after 100 taken names).
  // Stale temporary files of `path` (see above) are removed first.
  static TempFile createBeside(const std::string& path);

  // Creates "/tmp/<stem>.XXXXXX" ("tmp" for an empty stem) with a unique
  // suffix, mode 0600, like mkstemp(3).
  static TempFile createInTmp(const std::string& stem);

  TempFile() = default;
  ~TempFile();
  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&& other) noexcept;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool isOpen() const { return file_.isOpen(); }
  int error() const { return error_; }
  const std::string& path() const { return path_; }
  File& file() { return file_; }

  // Closes the descriptor (the file stays until commit or destruction).
  // False when close(2) reported an error: the content may be incomplete.
  bool close();

  // Keeps the file: the destructor no longer removes it.
  void commit() { committed_ = true; }

  // Closes the file and puts it in the place of `original` with
  // replaceOriginal (support/file_replace.h); commits on success. On failure
  // the file is removed by the destructor and `original` is untouched. The
  // file's lock goes to the TrackLock guarding `original` in this process,
  // if there is one, so that the track stays locked under its new content.
  bool replace(const std::string& original, bool moveToTrash);

 private:
  void discard();

  File file_;
  std::string path_;
  int error_ = 0;
  bool committed_ = false;
};

}  // namespace tagwr
