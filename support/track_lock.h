// One writer per track. Every read-modify-write of a track (an update, a
// removal, a stream repair) holds a TrackLock on it from before it reads the
// track until after its last step on the file, so that a second process
// working on the same track waits and then applies its change on top of the
// first one's instead of undoing it.
//
// The lock is an exclusive flock(2) on the file the path names (links
// followed), advisory: it keeps out every process that takes it too. A save
// replaces the track by a new file (a rename over its name), so a lock on
// the old file would no longer guard the name: after locking, the path must
// still name the locked file, otherwise the new one is locked in turn. The
// process that replaced the file keeps holding the new file's lock until
// its TrackLock ends (see keepReplacementLocked), so nobody slips in between
// its rename and its verification.
//
// Threading: a TrackLock belongs to one thread; the registry that hands
// replacement locks over is guarded for use from several threads (the
// desktop application saves on a worker thread).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/file.h"

namespace tagwr {

class TrackLock {
 public:
  // Waits until this process holds the lock on the file `path` names. When
  // the file cannot be opened (it is missing, no regular file, unreadable),
  // locked() is false and error() holds the system error number; the caller
  // then meets the same failure when it opens the track. A file system
  // without flock support counts as locked, holding nothing.
  explicit TrackLock(const std::string& path);
  ~TrackLock();
  TrackLock(const TrackLock&) = delete;
  TrackLock& operator=(const TrackLock&) = delete;

  bool locked() const { return locked_; }
  int error() const { return error_; }

 private:
  friend void keepReplacementLocked(dev_t oldDevice, ino_t oldInode, File locked);
  friend bool trackLockHeld(dev_t device, ino_t inode);

  std::vector<File> held_;  // the track's file, then each replacement of it
  dev_t device_ = 0;        // the file now under the track's name
  ino_t inode_ = 0;
  bool locked_ = false;
  bool registered_ = false;
  int error_ = 0;
};

// Called by the save paths once the file whose identity was (`oldDevice`,
// `oldInode`) has been replaced by the file that `locked` holds open with an
// exclusive flock: when a TrackLock of this process guards the old file, it
// keeps `locked` (and so the new file's lock) until it ends. Otherwise
// `locked` is closed and its lock released.
void keepReplacementLocked(dev_t oldDevice, ino_t oldInode, File locked);

// True when a TrackLock of this process guards the file (`device`,
// `inode`).
bool trackLockHeld(dev_t device, ino_t inode);

}  // namespace tagwr
