// The journal file: a 16-byte head ("TWJ1", a format number, the count of
// records not yet finished, the end of the records) followed by records,
// each a fixed part and then the path, the old bytes and the new bytes, and
// then zeros: the file is grown ahead of its records (see
// LockedJournal::reserve). The fixed part is kept in the machine's own byte
// order: the journal never leaves the machine. A record carries a checksum
// over everything except its state and its change time after the write (the
// two fields rewritten in place), so a record torn by a crash while it was
// being written is recognised and ignored; the track was not touched then,
// since its write only starts once the record is durable.
//
// The journal's flock is held from the append of a record to its marking,
// so recovery in another process never meets a record whose write is still
// under way, and pruning never moves a record that is being written.
#include "support/save_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "support/file.h"
#include "support/file_system.h"
#include "support/log.h"
#include "support/path.h"
#include "support/strings.h"
#include "support/track_lock.h"

namespace tagwr {
namespace {

constexpr char kHeadMagic[4] = {'T', 'W', 'J', '1'};
constexpr char kRecordMagic[4] = {'T', 'W', 'R', 'C'};
constexpr std::uint32_t kFormat = 2;
constexpr std::size_t kHeadSize = 16;
constexpr std::size_t kPendingAt = 8;
constexpr std::size_t kEndAt = 12;
// The journal grows by this much at a time (see LockedJournal::reserve).
constexpr std::uint64_t kGrowStep = 1u << 20;
// Tracks a batch makes durable together at most; it bounds what a crash
// leaves to the recovery.
constexpr std::size_t kBatchLimit = 256;

struct DiskRecord {
  char magic[4];
  std::uint8_t state;
  std::uint8_t kind;
  std::uint8_t region;
  std::uint8_t reserved;
  std::uint32_t pathLength;
  std::uint32_t length;
  std::uint64_t id;
  std::int64_t time;
  std::uint64_t device;
  std::uint64_t inode;
  std::uint64_t size;
  std::int64_t beforeSeconds;
  std::int64_t beforeNanoseconds;
  std::int64_t afterSeconds;
  std::int64_t afterNanoseconds;
  std::uint64_t offset;
  std::uint64_t oldSum;
  std::uint64_t newSum;
  std::uint64_t recordSum;
};
static_assert(sizeof(DiskRecord) == 120);

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  char buffer[4096];
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  return buffer;
}

// The head: "TWJ1", the format, then the count of records not yet finished
// and the end of the records (32 bits each; a record holds at most twice a
// tag of 256 MiB, and pruning keeps the journal near kJournalLimit). Format
// 1 had a 64-bit count there and ended its records at the end of the file.
struct Head {
  std::uint64_t pending = 0;
  std::uint64_t end = kHeadSize;
};
using HeadBytes = std::array<std::uint8_t, kHeadSize>;

HeadBytes encodeHead(const Head& head) {
  HeadBytes bytes{};
  std::memcpy(bytes.data(), kHeadMagic, 4);
  std::memcpy(bytes.data() + 4, &kFormat, 4);
  const std::uint32_t pending = static_cast<std::uint32_t>(head.pending);
  const std::uint32_t end = static_cast<std::uint32_t>(head.end);
  std::memcpy(bytes.data() + kPendingAt, &pending, 4);
  std::memcpy(bytes.data() + kEndAt, &end, 4);
  return bytes;
}

// False when `bytes` are no journal's head. `fileSize` ends the records of
// the first format, and of a head whose end is not to be trusted.
bool decodeHead(const HeadBytes& bytes, std::uint64_t fileSize, Head* head) {
  if (std::memcmp(bytes.data(), kHeadMagic, 4) != 0) return false;
  std::uint32_t format = 0;
  std::memcpy(&format, bytes.data() + 4, 4);
  if (format == 1) {
    std::memcpy(&head->pending, bytes.data() + kPendingAt, 8);
    head->end = fileSize;
    return true;
  }
  if (format != kFormat) return false;
  std::uint32_t pending = 0;
  std::uint32_t end = 0;
  std::memcpy(&pending, bytes.data() + kPendingAt, 4);
  std::memcpy(&end, bytes.data() + kEndAt, 4);
  head->pending = pending;
  head->end = end;
  // A build of the first format stores its 64-bit count over both fields,
  // which leaves the end 0 (and appends at the end of the file): then the
  // records may reach to the end of the file, zeros between them skipped.
  if (end < kHeadSize || end > fileSize) head->end = fileSize;
  return true;
}

std::uint64_t fnv1a(const std::uint8_t* data, std::size_t size,
                    std::uint64_t hash = 1469598103934665603ull) {
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= data[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

std::uint64_t checksum(const std::vector<std::uint8_t>& bytes) {
  return fnv1a(bytes.data(), bytes.size());
}

// The checksum of a whole record, its mutable fields left out.
std::uint64_t recordChecksum(DiskRecord fixed, const std::uint8_t* payload, std::size_t size) {
  fixed.state = 0;
  fixed.afterSeconds = 0;
  fixed.afterNanoseconds = 0;
  fixed.recordSum = 0;
  const std::uint64_t hash = fnv1a(reinterpret_cast<const std::uint8_t*>(&fixed), sizeof fixed);
  return fnv1a(payload, size, hash);
}

std::vector<std::uint8_t> encode(const JournalRecord& record) {
  DiskRecord fixed{};
  std::memcpy(fixed.magic, kRecordMagic, 4);
  fixed.state = static_cast<std::uint8_t>(record.state);
  fixed.kind = static_cast<std::uint8_t>(record.kind);
  fixed.region = static_cast<std::uint8_t>(record.region);
  fixed.pathLength = static_cast<std::uint32_t>(record.path.size());
  fixed.length = static_cast<std::uint32_t>(record.oldBytes.size());
  fixed.id = record.id;
  fixed.time = record.time;
  fixed.device = record.device;
  fixed.inode = record.inode;
  fixed.size = record.size;
  fixed.beforeSeconds = record.changedBefore.tv_sec;
  fixed.beforeNanoseconds = record.changedBefore.tv_nsec;
  fixed.afterSeconds = record.changedAfter.tv_sec;
  fixed.afterNanoseconds = record.changedAfter.tv_nsec;
  fixed.offset = record.offset;
  fixed.oldSum = checksum(record.oldBytes);
  fixed.newSum = checksum(record.newBytes);
  std::vector<std::uint8_t> bytes(sizeof fixed);
  bytes.insert(bytes.end(), record.path.begin(), record.path.end());
  bytes.insert(bytes.end(), record.oldBytes.begin(), record.oldBytes.end());
  bytes.insert(bytes.end(), record.newBytes.begin(), record.newBytes.end());
  fixed.recordSum = recordChecksum(fixed, bytes.data() + sizeof fixed, bytes.size() - sizeof fixed);
  std::memcpy(bytes.data(), &fixed, sizeof fixed);
  return bytes;
}

// A record found in the journal's bytes, and where it starts.
struct Found {
  JournalRecord record;
  std::uint64_t at = 0;
  std::uint64_t length = 0;
};

// The next place at or after `at` where a record's magic starts.
std::size_t nextMagic(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  while (at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, kRecordMagic, 4) != 0) ++at;
  return at;
}

// Decodes the records of `bytes` (the whole journal). A record torn by a
// crash during its append (or by a failed append) is skipped: the search
// goes on at the next magic, and the checksum tells a real record from
// bytes that happen to look like one.
std::vector<Found> decode(const std::vector<std::uint8_t>& bytes) {
  std::vector<Found> found;
  std::size_t at = kHeadSize;
  while (at + sizeof(DiskRecord) <= bytes.size()) {
    DiskRecord fixed;
    std::memcpy(&fixed, bytes.data() + at, sizeof fixed);
    const std::uint64_t payload =
        static_cast<std::uint64_t>(fixed.pathLength) + 2 * static_cast<std::uint64_t>(fixed.length);
    const std::uint8_t* data = bytes.data() + at + sizeof fixed;
    if (std::memcmp(fixed.magic, kRecordMagic, 4) != 0 ||
        payload > bytes.size() - at - sizeof fixed ||
        recordChecksum(fixed, data, payload) != fixed.recordSum) {
      at = nextMagic(bytes, at + 1);
      continue;
    }
    Found entry;
    JournalRecord& record = entry.record;
    record.id = fixed.id;
    record.state = static_cast<JournalState>(fixed.state);
    record.kind = static_cast<JournalKind>(fixed.kind);
    record.region = static_cast<JournalRegion>(fixed.region);
    record.time = fixed.time;
    record.path.assign(reinterpret_cast<const char*>(data), fixed.pathLength);
    record.device = fixed.device;
    record.inode = fixed.inode;
    record.size = fixed.size;
    record.changedBefore = {static_cast<time_t>(fixed.beforeSeconds),
                            static_cast<long>(fixed.beforeNanoseconds)};
    record.changedAfter = {static_cast<time_t>(fixed.afterSeconds),
                           static_cast<long>(fixed.afterNanoseconds)};
    record.offset = fixed.offset;
    data += fixed.pathLength;
    record.oldBytes.assign(data, data + fixed.length);
    record.newBytes.assign(data + fixed.length, data + 2 * fixed.length);
    entry.at = at;
    entry.length = sizeof fixed + payload;
    found.push_back(std::move(entry));
    at += static_cast<std::size_t>(entry.length);
  }
  return found;
}

bool sameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool syncFolderOf(const std::string& path) {
  File folder;
  if (!folder.open(pathDirectory(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) return false;
  return folder.sync();
}

// The journal's descriptor, kept open for the life of the process: opening,
// locking and checking the file anew for every save cost as much as the
// rest of the bookkeeping. flock(2) belongs to the open file, so it only
// keeps other processes out; `mutex` keeps the threads of this one apart.
// A child made by fork() shares the open file with its parent, so it opens
// its own (`owner`).
// A track written in place whose record waits for the batch to end.
struct DeferredWrite {
  std::uint64_t id = 0;
  std::uint64_t at = 0;
  timespec after{};
  dev_t device = 0;
  ino_t inode = 0;
  std::uint64_t offset = 0;  // of the region
  std::uint64_t length = 0;
};

// The writes of an InPlaceSyncBatch, and one open track per file system to
// hand to syncfs(2).
struct Batch {
  std::vector<DeferredWrite> writes;
  std::vector<dev_t> devices;
  std::vector<File> fileSystems;
  int failure = 0;  // the first error of a flush at the limit, for finish()
};

struct OpenJournal {
  std::mutex mutex;
  Batch* batch = nullptr;  // of the process `owner`
  std::string path;
  File file;
  pid_t owner = 0;
  // The file was created (or started afresh) by this process and its
  // folder has not been made durable since.
  bool nameToSync = false;
};

OpenJournal& openJournal() {
  static OpenJournal* journal = new OpenJournal;  // never destroyed: used until exit
  return *journal;
}

// The journal file, open and exclusively locked for the object's lifetime.
class LockedJournal {
 public:
  LockedJournal() : open_(openJournal()), hold_(open_.mutex), file_(open_.file) {
    path_ = journalPath();
    for (int attempt = 0; attempt < 100; ++attempt) {
      if (!file_.isOpen() || open_.path != path_ || open_.owner != getpid()) {
        // A batch of the parent of a fork() is none of this process's.
        if (open_.owner != getpid()) open_.batch = nullptr;
        // Whether the folder must learn the name (see appendPending).
        struct stat before {};
        open_.nameToSync = fileSystem().stat(path_.c_str(), &before, true) != 0;
        open_.path.clear();
        if (!file_.open(path_, O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
          error_ = file_.error();
          return;
        }
        open_.path = path_;
        open_.owner = getpid();
      }
      while (::flock(file_.fd(), LOCK_EX) != 0) {
        if (errno != EINTR) {
          error_ = errno;
          file_.close();
          return;
        }
      }
      locked_ = true;
      // Pruning replaces the file by a new one (and a user may delete it):
      // a lock on a file that no longer has a name guards nothing.
      struct stat status {};
      if (fileSystem().fstat(file_.fd(), &status) != 0) {
        error_ = errno;
        unlock();
        file_.close();
        return;
      }
      if (status.st_nlink == 0) {
        unlock();
        file_.close();
        continue;
      }
      size_ = static_cast<std::uint64_t>(status.st_size);
      ok_ = size_ >= kHeadSize ? readHead() : writeHead();
      if (!ok_ && error_ == 0) error_ = EIO;
      return;
    }
    error_ = EAGAIN;
  }
  ~LockedJournal() { unlock(); }
  LockedJournal(const LockedJournal&) = delete;
  LockedJournal& operator=(const LockedJournal&) = delete;

  bool ok() const { return ok_; }
  // The batch of this process, when one is running.
  Batch* batch() const { return open_.owner == getpid() ? open_.batch : nullptr; }
  void setBatch(Batch* batch) { open_.batch = batch; }
  // Sets the count of unfinished records after a recovery looked at all.
  void setPending(std::uint64_t count) {
    if (head_.pending == count) return;
    head_.pending = count;
    storeHead();
  }
  int error() const { return error_; }
  std::uint64_t pending() const { return head_.pending; }

  // Writes `bytes` as a new pending record at the end of the records and
  // makes it durable; `*at` is where it starts. The record lands in space
  // grown (and made durable) beforehand, so that the one fdatasync of the
  // record and the head writes data only: no size, no block allocation, no
  // commit of the file system's own journal. The head (end of the records,
  // pending count) and the record are made durable by that same call; a
  // crash during it leaves either the old head, under which the record does
  // not exist, or the new head over a record whose checksum tells whether
  // it arrived whole. Either way the track has not been touched yet.
  // `*visible` tells whether the head counts the record (false when the
  // append failed before that).
  bool appendPending(const std::vector<std::uint8_t>& bytes, std::uint64_t* at, bool* visible) {
    *at = head_.end;
    *visible = false;
    if (!reserve(head_.end + bytes.size())) return false;
    if (!file_.writeAllAt(bytes.data(), bytes.size(), head_.end)) return fail();
    const Head before = head_;
    head_.end += bytes.size();
    ++head_.pending;
    if (!storeHead()) {
      head_ = before;
      return false;
    }
    *visible = true;
    return file_.syncData() || fail();
  }

  std::vector<Found> readAll() {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(head_.end));
    if (file_.readAt(bytes.data(), bytes.size(), 0) != bytes.size()) return {};
    return decode(bytes);
  }

  // Rewrites the state (and the change time after the write) of the record
  // at `at`, which must carry `id`; searches for it when it moved. The
  // pending count drops when the record was pending.
  // With `onlyIfPending`, a record somebody else finished meanwhile stays
  // as it is.
  bool finish(std::uint64_t at, std::uint64_t id, JournalState state, const timespec& after,
              bool onlyIfPending = false) {
    DiskRecord fixed;
    if (at + sizeof fixed > head_.end || file_.readAt(&fixed, sizeof fixed, at) != sizeof fixed ||
        std::memcmp(fixed.magic, kRecordMagic, 4) != 0 || fixed.id != id) {
      // Pruning moved it: look every record up once.
      if (!moved_) {
        moved_.emplace();
        for (const Found& entry : readAll()) (*moved_)[entry.record.id] = entry.at;
      }
      const auto found = moved_->find(id);
      if (found == moved_->end()) return false;
      at = found->second;
      if (file_.readAt(&fixed, sizeof fixed, at) != sizeof fixed) return fail();
    }
    const bool wasPending = fixed.state == static_cast<std::uint8_t>(JournalState::kPending);
    if (onlyIfPending && !wasPending) return true;
    fixed.state = static_cast<std::uint8_t>(state);
    fixed.afterSeconds = after.tv_sec;
    fixed.afterNanoseconds = after.tv_nsec;
    if (!file_.writeAllAt(&fixed, sizeof fixed, at)) return fail();
    if (wasPending && head_.pending > 0) {
      --head_.pending;
      return storeHead();
    }
    return true;
  }

  // Keeps every unfinished record and the newest finished ones within half
  // the limit, through a new file renamed over the journal.
  void pruneWhenFull() {
    if (head_.end <= kJournalLimit) return;
    moved_.reset();
    std::vector<Found> all = readAll();
    std::vector<bool> keep(all.size(), false);
    std::uint64_t total = kHeadSize;
    for (std::size_t i = all.size(); i-- > 0;) {
      const bool unfinished = all[i].record.state == JournalState::kPending;
      if (unfinished || total + all[i].length <= kJournalLimit / 2) {
        keep[i] = true;
        total += all[i].length;
      }
    }
    const std::string newPath = path_ + ".new";
    File out;
    if (!out.open(newPath, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)) return;
    Head head = head_;
    head.end = total;
    const HeadBytes headBytes = encodeHead(head);
    bool ok = out.writeAll(headBytes.data(), headBytes.size());
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; ok && i < all.size(); ++i) {
      if (!keep[i]) continue;
      bytes.resize(static_cast<std::size_t>(all[i].length));
      ok = file_.readAt(bytes.data(), bytes.size(), all[i].at) == bytes.size() &&
           out.writeAll(bytes.data(), bytes.size());
    }
    if (ok && out.sync() && out.close() &&
        fileSystem().rename(newPath.c_str(), path_.c_str()) == 0) {
      syncFolderOf(path_);
      return;
    }
    fileSystem().unlink(newPath.c_str());
  }

 private:
  bool fail() {
    if (error_ == 0) error_ = file_.error() != 0 ? file_.error() : EIO;
    return false;
  }

  void unlock() {
    if (locked_) ::flock(file_.fd(), LOCK_UN);
    locked_ = false;
  }

  bool readHead() {
    HeadBytes head;
    if (file_.readAt(head.data(), head.size(), 0) != head.size()) return fail();
    if (!decodeHead(head, size_, &head_)) {
      error_ = EINVAL;
      logMessage(kLogError, "The save journal '%s' is not a journal", path_.c_str());
      return false;
    }
    return true;
  }

  bool writeHead() {
    // An empty or torn head: nothing was recorded, so start afresh.
    head_ = Head{};
    const HeadBytes head = encodeHead(head_);
    if (!file_.truncate(0) || !file_.writeAllAt(head.data(), head.size(), 0)) return fail();
    size_ = kHeadSize;
    open_.nameToSync = true;
    return true;
  }

  bool storeHead() {
    const HeadBytes head = encodeHead(head_);
    return file_.writeAllAt(head.data(), head.size(), 0) || fail();
  }

  // Grows the file, with zeros actually written and made durable, until it
  // holds `end` bytes. Growing by whole steps keeps this to one save in many.
  bool reserve(std::uint64_t end) {
    if (end <= size_) return true;
    const std::uint64_t grown = (end + kGrowStep - 1) / kGrowStep * kGrowStep;
    static const std::vector<std::uint8_t> zeros(64 * 1024, 0);
    for (std::uint64_t at = size_; at < grown;) {
      const std::size_t chunk =
          static_cast<std::size_t>(std::min<std::uint64_t>(zeros.size(), grown - at));
      if (!file_.writeAllAt(zeros.data(), chunk, at)) return fail();
      at += chunk;
    }
    if (!file_.sync()) return fail();
    size_ = grown;
    // A new journal's name must survive a crash as well as its bytes.
    if (open_.nameToSync) {
      if (!syncFolderOf(path_)) return fail();
      open_.nameToSync = false;
    }
    return true;
  }

  OpenJournal& open_;
  std::lock_guard<std::mutex> hold_;
  std::optional<std::unordered_map<std::uint64_t, std::uint64_t>> moved_;  // id -> at
  File& file_;
  std::string path_;
  Head head_;
  std::uint64_t size_ = 0;  // of the file, including the space not used yet
  bool locked_ = false;
  bool ok_ = false;
  int error_ = 0;
};

std::uint64_t newRecordId() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  static std::atomic<std::uint64_t> counter{0};
  return (static_cast<std::uint64_t>(now.tv_sec) * 1000000000ull +
          static_cast<std::uint64_t>(now.tv_nsec)) ^
         (static_cast<std::uint64_t>(getpid()) << 40) ^ ++counter;
}

bool readRegion(File& file, std::uint64_t offset, std::vector<std::uint8_t>* bytes) {
  return file.readAt(bytes->data(), bytes->size(), offset) == bytes->size();
}

// Rolls back or completes one unfinished record, or leaves it alone. The
// journal is locked. False when the record was left as it is, for another
// attempt later.
bool recoverRecord(LockedJournal& journal, const Found& entry, std::vector<RecoveryNote>* notes) {
  const JournalRecord& record = entry.record;
  const timespec never{};
  auto abandon = [&](const std::string& why) {
    const std::string message = formatted("The interrupted save of '%s' was not undone: %s",
                                          record.path.c_str(), why.c_str());
    logMessage(kLogWarning, "%s", message.c_str());
    notes->push_back({record.path, message});
    journal.finish(entry.at, record.id, JournalState::kAbandoned, never);
    return true;
  };

  File track;
  if (!track.openRegular(record.path, O_RDWR | O_CLOEXEC)) {
    if (track.error() == ENOENT) return abandon("the file is gone");
    notes->push_back(
        {record.path, formatted("The interrupted save of '%s' could not be checked (error: %s)",
                                record.path.c_str(), systemErrorText(track.error()).c_str())});
    return false;
  }
  struct stat status {};
  if (fileSystem().fstat(track.fd(), &status) != 0) return false;
  if (static_cast<std::uint64_t>(status.st_dev) != record.device ||
      static_cast<std::uint64_t>(status.st_ino) != record.inode ||
      static_cast<std::uint64_t>(status.st_size) != record.size) {
    return abandon("the file has been replaced or changed since");
  }
  // A file some process is saving right now is left to that process.
  if (!trackLockHeld(status.st_dev, status.st_ino) && ::flock(track.fd(), LOCK_EX | LOCK_NB) != 0 &&
      errno == EWOULDBLOCK) {
    return false;
  }
  // The bytes decide, never the change time: a write within the clock's
  // tick of the one before leaves it as it was, and after a power loss the
  // time may have been lost while the bytes were not.
  std::vector<std::uint8_t> now(record.oldBytes.size());
  if (!readRegion(track, record.offset, &now)) return false;
  if (now == record.newBytes) {
    if (!track.syncData()) return false;
    fileSystem().fstat(track.fd(), &status);
    logMessage(kLogStatus, "Completed the interrupted save of '%s'", record.path.c_str());
    return journal.finish(entry.at, record.id, JournalState::kComplete, status.st_ctim);
  }
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (now[i] != record.oldBytes[i] && now[i] != record.newBytes[i]) {
      return abandon("its tag has been changed since");
    }
  }
  // Even bytes that read as the old ones are made durable again: a failed
  // save may have put them back in the cache over new bytes on the disk.
  const bool written = now != record.oldBytes;
  if ((written &&
       !track.writeAllAt(record.oldBytes.data(), record.oldBytes.size(), record.offset)) ||
      !track.syncData()) {
    notes->push_back(
        {record.path, formatted("The interrupted save of '%s' could not be "
                                "rolled back (error: %s)",
                                record.path.c_str(), systemErrorText(track.error()).c_str())});
    return false;
  }
  if (written) {
    logMessage(kLogStatus, "Rolled back the interrupted save of '%s'", record.path.c_str());
  }
  return journal.finish(entry.at, record.id, JournalState::kRolledBack, never);
}

bool inBatch(const Batch* batch, std::uint64_t id) {
  if (batch == nullptr) return false;
  return std::any_of(batch->writes.begin(), batch->writes.end(),
                     [id](const DeferredWrite& write) { return write.id == id; });
}

// The records of this process's own batch are not interrupted, only
// waiting: they are left to it. When they are all that is pending (the
// count cannot tell whose the others are, so it takes no more than theirs)
// the journal is not even read.
void recoverLocked(LockedJournal& journal, std::vector<RecoveryNote>* notes) {
  const Batch* batch = journal.batch();
  const std::uint64_t waiting = batch != nullptr ? batch->writes.size() : 0;
  if (journal.pending() <= waiting) return;
  std::uint64_t left = 0;
  for (const Found& entry : journal.readAll()) {
    if (entry.record.state != JournalState::kPending) continue;
    if (inBatch(batch, entry.record.id) || !recoverRecord(journal, entry, notes)) ++left;
  }
  journal.setPending(left);
}

// Makes the tracks of the batch durable, one syncfs(2) per file system,
// then marks their records complete and empties the batch. When a file
// system reports an error the records stay pending: the recovery completes
// them when their bytes did arrive, or rolls them back.
bool flushLocked(LockedJournal& journal, Batch& batch, int* error) {
  bool durable = true;
  for (File& track : batch.fileSystems) {
    if (fileSystem().syncfs(track.fd()) != 0) {
      if (durable && error != nullptr) *error = errno;
      durable = false;
    }
  }
  if (durable) {
    for (const DeferredWrite& write : batch.writes) {
      journal.finish(write.at, write.id, JournalState::kComplete, write.after, true);
    }
  }
  batch.writes.clear();
  batch.devices.clear();
  batch.fileSystems.clear();
  return durable;
}

// Makes the earlier writes of the batch to bytes of the track (`device`,
// `inode`) that the next write changes as well durable and complete before
// that write is recorded: two pending records of one region could not tell
// a mix of the first old and the second new bytes from a tag changed by
// somebody else. Records of other regions (the ID3v1 block beside the
// ID3v2 tag) are each recovered on their own and may stay pending together.
void settleEarlierWrites(LockedJournal& journal, Batch& batch, File& track, dev_t device,
                         ino_t inode, std::uint64_t offset, std::uint64_t length) {
  auto same = [&](const DeferredWrite& write) {
    return write.device == device && write.inode == inode && write.offset < offset + length &&
           offset < write.offset + write.length;
  };
  if (std::none_of(batch.writes.begin(), batch.writes.end(), same)) return;
  // Unless it is durable now, its records are left to the recovery as well.
  if (track.syncData()) {
    for (const DeferredWrite& write : batch.writes) {
      if (same(write)) {
        journal.finish(write.at, write.id, JournalState::kComplete, write.after, true);
      }
    }
  }
  batch.writes.erase(std::remove_if(batch.writes.begin(), batch.writes.end(), same),
                     batch.writes.end());
}

}  // namespace

std::string journalPath() {
  const char* override = std::getenv("TAGWR_JOURNAL");
  if (override != nullptr && override[0] != '\0') return override;
  // The log's folder: created on first use, private to the user.
  return pathDirectory(defaultLogPath()) + "/save-journal";
}

InPlaceResult writeInPlace(File& track, const std::string& path, const InPlaceWrite& write,
                           int* error) {
  int ignored = 0;
  int& failure = error != nullptr ? *error : ignored;
  failure = 0;
  struct stat status {};
  if (fileSystem().fstat(track.fd(), &status) != 0) {
    failure = errno;
    return InPlaceResult::kJournalUnavailable;
  }
  const std::uint64_t size = static_cast<std::uint64_t>(status.st_size);
  if (write.offset > size || write.newBytes.size() > size - write.offset) {
    failure = EINVAL;
    return InPlaceResult::kJournalUnavailable;
  }
  JournalRecord record;
  record.oldBytes.resize(write.newBytes.size());
  if (!readRegion(track, write.offset, &record.oldBytes)) {
    failure = track.error() != 0 ? track.error() : EIO;
    return InPlaceResult::kJournalUnavailable;
  }
  if (record.oldBytes == write.newBytes) return InPlaceResult::kWritten;

  // One writer per track, also for a caller that holds no lock of its own.
  std::optional<TrackLock> ownLock;
  if (!trackLockHeld(status.st_dev, status.st_ino)) ownLock.emplace(path);

  LockedJournal journal;
  if (!journal.ok()) {
    failure = journal.error();
    return InPlaceResult::kJournalUnavailable;
  }
  // Settled first: an earlier write whose record could not be marked is
  // then no longer the batch's, and the recovery finishes it.
  Batch* batch = journal.batch();
  if (batch != nullptr) {
    settleEarlierWrites(journal, *batch, track, status.st_dev, status.st_ino, write.offset,
                        write.newBytes.size());
  }
  std::vector<RecoveryNote> notes;
  recoverLocked(journal, &notes);

  char resolved[PATH_MAX];
  record.id = newRecordId();
  record.kind = write.kind;
  record.region = write.region;
  record.time = static_cast<std::int64_t>(std::time(nullptr));
  record.path = ::realpath(path.c_str(), resolved) != nullptr ? resolved : path;
  record.device = status.st_dev;
  record.inode = status.st_ino;
  record.size = size;
  record.changedBefore = status.st_ctim;
  record.offset = write.offset;
  record.newBytes = write.newBytes;
  std::uint64_t at = 0;
  bool visible = false;
  if (!journal.appendPending(encode(record), &at, &visible)) {
    failure = journal.error();
    // The track was not touched; a record that did arrive says so.
    if (visible) journal.finish(at, record.id, JournalState::kRolledBack, timespec{});
    return InPlaceResult::kJournalUnavailable;
  }

  // The size stays and no block is added, so the data is all there is to
  // make durable; the times need not survive a crash. In a batch that
  // waits for its end.
  if (!track.writeAllAt(write.newBytes.data(), write.newBytes.size(), write.offset) ||
      (batch == nullptr && !track.syncData())) {
    failure = track.error() != 0 ? track.error() : EIO;
    // Put the old bytes back now; when even that fails, the record stays
    // for the next recovery.
    if (track.writeAllAt(record.oldBytes.data(), record.oldBytes.size(), write.offset) &&
        track.syncData()) {
      journal.finish(at, record.id, JournalState::kRolledBack, timespec{});
    }
    return InPlaceResult::kFailed;
  }
  if (write.restoreDates != nullptr && write.restoreDates->captured()) {
    applyFileDates(*write.restoreDates, path);
  }
  timespec after{};
  if (fileSystem().fstat(track.fd(), &status) == 0) after = status.st_ctim;
  if (batch != nullptr) {
    batch->writes.push_back(
        {record.id, at, after, status.st_dev, status.st_ino, write.offset, write.newBytes.size()});
    if (std::find(batch->devices.begin(), batch->devices.end(), status.st_dev) ==
        batch->devices.end()) {
      const int copy = ::fcntl(track.fd(), F_DUPFD_CLOEXEC, 0);
      if (copy >= 0) {
        batch->devices.push_back(status.st_dev);
        batch->fileSystems.emplace_back(copy);
      } else {
        // Without a descriptor on its file system the batch could not make
        // this track durable: it is made so now.
        batch->writes.pop_back();
        if (!track.syncData()) {
          failure = track.error() != 0 ? track.error() : EIO;
          return InPlaceResult::kFailed;  // the record stays for the recovery
        }
        journal.finish(at, record.id, JournalState::kComplete, after);
      }
    }
    if (batch->writes.size() >= kBatchLimit) {
      int flushError = EIO;
      if (!flushLocked(journal, *batch, &flushError) && batch->failure == 0) {
        batch->failure = flushError;  // the batch's end reports it
      }
    }
  } else {
    journal.finish(at, record.id, JournalState::kComplete, after);
  }
  journal.pruneWhenFull();
  return InPlaceResult::kWritten;
}

InPlaceSyncBatch::InPlaceSyncBatch() : owner_(getpid()) {
  LockedJournal journal;
  if (journal.batch() != nullptr) return;  // one at a time: this one is idle
  batch_ = new Batch;
  journal.setBatch(static_cast<Batch*>(batch_));
}

InPlaceSyncBatch::~InPlaceSyncBatch() {
  if (batch_ != nullptr && !finished_) finish();
}

bool InPlaceSyncBatch::finish(int* error) {
  int ignored = 0;
  int& failure = error != nullptr ? *error : ignored;
  failure = 0;
  if (batch_ == nullptr || finished_ || getpid() != owner_) return true;
  finished_ = true;
  Batch* batch = static_cast<Batch*>(batch_);
  bool durable = true;
  {
    LockedJournal journal;
    // Even without the journal the tracks are made durable; their records
    // then wait for the recovery.
    if (journal.ok()) {
      durable = flushLocked(journal, *batch, &failure);
    } else {
      for (File& track : batch->fileSystems) {
        if (fileSystem().syncfs(track.fd()) != 0 && durable) {
          failure = errno;
          durable = false;
        }
      }
    }
    if (journal.batch() == batch) journal.setBatch(nullptr);
  }
  if (batch->failure != 0 && durable) {
    failure = batch->failure;
    durable = false;
  }
  delete batch;
  batch_ = nullptr;
  return durable;
}

std::vector<RecoveryNote> recoverInterruptedWrites() {
  std::vector<RecoveryNote> notes;
  LockedJournal journal;
  if (journal.ok()) recoverLocked(journal, &notes);
  return notes;
}

std::vector<JournalRecord> journalHistory(const std::string& path) {
  struct stat status {};
  if (fileSystem().stat(path.c_str(), &status, true) != 0) return {};
  LockedJournal journal;
  if (!journal.ok()) return {};
  std::vector<JournalRecord> records;
  for (Found& entry : journal.readAll()) {
    if (entry.record.device == static_cast<std::uint64_t>(status.st_dev) &&
        entry.record.inode == static_cast<std::uint64_t>(status.st_ino)) {
      records.push_back(std::move(entry.record));
    }
  }
  return records;
}

UndoOutcome undoLastWrite(const std::string& path) {
  UndoOutcome outcome;
  TrackLock lock(path);
  File track;
  if (!track.openRegular(path, O_RDWR | O_CLOEXEC)) {
    outcome.message = formatted("Failed to open the file '%s' for writing (error: %s)",
                                path.c_str(), systemErrorText(track.error()).c_str());
    return outcome;
  }
  struct stat status {};
  if (fileSystem().fstat(track.fd(), &status) != 0) {
    outcome.message = formatted("Failed to examine the file '%s'", path.c_str());
    return outcome;
  }
  Found target;
  const JournalRecord* last = nullptr;
  std::vector<Found> all;
  {
    LockedJournal journal;
    if (!journal.ok()) {
      outcome.message = formatted("Failed to open the save journal (error: %s)",
                                  systemErrorText(journal.error()).c_str());
      return outcome;
    }
    std::vector<RecoveryNote> notes;
    recoverLocked(journal, &notes);
    all = journal.readAll();
  }
  bool haveTarget = false;
  for (const Found& entry : all) {
    const JournalRecord& record = entry.record;
    if (record.device != static_cast<std::uint64_t>(status.st_dev) ||
        record.inode != static_cast<std::uint64_t>(status.st_ino)) {
      continue;
    }
    const bool finished =
        record.state == JournalState::kComplete || record.state == JournalState::kUndone;
    if (!finished) continue;
    last = &entry.record;
    if (record.kind == JournalKind::kSave && record.state == JournalState::kComplete) {
      target = entry;
      haveTarget = true;
    }
  }
  if (!haveTarget) {
    outcome.result = UndoResult::kNothingToUndo;
    outcome.message = formatted("No save of '%s' to undo", path.c_str());
    return outcome;
  }
  std::vector<std::uint8_t> now(target.record.newBytes.size());
  const bool unchanged = static_cast<std::uint64_t>(status.st_size) == target.record.size &&
                         sameTime(status.st_ctim, last->changedAfter) &&
                         readRegion(track, target.record.offset, &now) &&
                         now == target.record.newBytes;
  if (!unchanged) {
    outcome.result = UndoResult::kFileChanged;
    outcome.message =
        formatted("The file '%s' has been changed since its last save; its tags were not restored",
                  path.c_str());
    return outcome;
  }
  InPlaceWrite write;
  write.offset = target.record.offset;
  write.newBytes = target.record.oldBytes;
  write.region = target.record.region;
  write.kind = JournalKind::kUndo;
  int error = 0;
  if (writeInPlace(track, path, write, &error) != InPlaceResult::kWritten) {
    outcome.message = formatted("Failed to restore the tags of '%s' (error: %s)", path.c_str(),
                                systemErrorText(error).c_str());
    return outcome;
  }
  {
    LockedJournal journal;
    if (journal.ok()) {
      journal.finish(target.at, target.record.id, JournalState::kUndone,
                     target.record.changedAfter);
    }
  }
  outcome.result = UndoResult::kUndone;
  outcome.undone = target.record;
  outcome.message = formatted("Restored the tags of '%s' from before its save", path.c_str());
  return outcome;
}

}  // namespace tagwr
