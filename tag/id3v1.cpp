// The ID3v1 operations of ID3Tag: loading the block, writing it in place or
// appending it, saving with verification, removal and comparison. The block
// is changed in place (it is the last 128 bytes of the file). saveV1 writes
// over an existing block behind the save journal, so that a crash or a
// failure in the middle is rolled back; when the journal is not available,
// and for writeV1, a write that fails puts back what was there.
#include "tag/id3v1.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "support/file.h"
#include "support/file_dates.h"
#include "support/log.h"
#include "support/save_journal.h"
#include "support/strings.h"
#include "support/text_value.h"
#include "tag/field_ids.h"
#include "tag/id3_tag.h"

namespace tagwr {
namespace {

const char* targetPath(const char* requested, const std::unique_ptr<char[]>& own) {
  const char* target = requested != nullptr ? requested : own.get();
  return target != nullptr && target[0] != 0 ? target : nullptr;
}

int errorOf(const File& file) { return file.error() != 0 ? file.error() : EIO; }

// An 8-bit text of a fixed V1 field as a terminated string.
template <std::size_t N>
std::string fieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// Writes `block` over an ID3v1 block already at the end of `file`, behind
// the save journal. kV1Done when written; kNotApplicable when the file has
// no block (it is appended instead) or the journal is not available (the
// block is then written unprotected, as a plain overwrite).
constexpr int kNotApplicable = -1;

int writeV1Journaled(File& file, const char* path, const V1Block& block, const FileDates* dates) {
  const std::int64_t size = file.size();
  V1Block previous{};
  if (size < static_cast<std::int64_t>(kV1BlockSize) ||
      file.readAt(previous.data(), kV1BlockSize, static_cast<std::uint64_t>(size) - kV1BlockSize) !=
          kV1BlockSize ||
      !isV1Block(previous.data())) {
    return kNotApplicable;
  }
  InPlaceWrite write;
  write.offset = static_cast<std::uint64_t>(size) - kV1BlockSize;
  write.newBytes.assign(block.begin(), block.end());
  write.region = JournalRegion::kId3v1;
  write.restoreDates = dates;
  int error = 0;
  switch (writeInPlace(file, path, write, &error)) {
    case InPlaceResult::kWritten:
      return kV1Done;
    case InPlaceResult::kJournalUnavailable:
      logMessage(kLogWarning, "The save journal is not available (error: %s)",
                 systemErrorText(error).c_str());
      return kNotApplicable;
    case InPlaceResult::kFailed:
      break;
  }
  logMessage(kLogError, "Failed to save the version 1 tag data (pos %lu)", 0ul);
  return kV1WriteFailed;
}

}  // namespace

bool ID3Tag::loadV1(File& file) {
  const std::int64_t size = file.size();
  V1Block block{};
  if (size >= 0 && static_cast<std::uint64_t>(size) < kV1BlockSize) return true;
  if (size < 0 || file.readAt(block.data(), kV1BlockSize,
                              static_cast<std::uint64_t>(size) - kV1BlockSize) != kV1BlockSize) {
    logMessage(kLogError, "Failed to load the V1 tag (error: %s)",
               systemErrorText(errorOf(file)).c_str());
    return false;
  }
  if (!isV1Block(block.data())) return true;
  parseV1Block(block.data(), &v1data);
  v1loaded = true;
  return true;
}

bool ID3Tag::loadV1(std::FILE* stream) {
  File file(stream != nullptr ? fileno(stream) : -1);
  const bool loaded = loadV1(file);
  file.release();  // the stream keeps its descriptor
  return loaded;
}

int ID3Tag::writeV1(File& file, bool trim) {
  const V1Block block = buildV1Block(v1data, trim);
  const std::int64_t size = file.size();
  bool ok = size >= 0;
  std::uint64_t offset = ok ? static_cast<std::uint64_t>(size) : 0;
  V1Block previous{};
  bool overwrite = false;
  if (ok && offset >= kV1BlockSize) {
    ok = file.readAt(previous.data(), kV1BlockSize, offset - kV1BlockSize) == kV1BlockSize;
    overwrite = ok && isV1Block(previous.data());
    if (overwrite) offset -= kV1BlockSize;
  }
  std::size_t written = 0;
  if (ok) {
    written = file.writeAt(block.data(), kV1BlockSize, offset);
    ok = written == kV1BlockSize;
    if (!ok && written > 0) {
      // Put back what the partial write changed.
      if (overwrite) {
        file.writeAt(previous.data(), kV1BlockSize, offset);
      } else {
        file.truncate(offset);
      }
    }
  }
  if (ok) return kV1Done;
  logMessage(kLogError, "Failed to save the version 1 tag data (pos %lu)",
             static_cast<unsigned long>(written));
  return kV1WriteFailed;
}

int ID3Tag::saveV1(const V1SaveOptions& options) {
  const bool removeApeFirst = options.removeApe;
  const bool keepDates = options.keepDates;
  const bool trim = options.trim;
  const char* target = targetPath(options.path, path);
  if (!ismp3 || target == nullptr) return kV1NotMp3;
  logMessage(kLogStatus, "Updating ID3 V1 to track: %s", target);
  const FileDates dates = captureFileDates(target);

  // Removing an APE tag also removes the ID3v1 block behind it; the block is
  // then appended anew.
  if (removeApeFirst) removeApe(target);

  bool datesKept = false;
  {
    File file;
    if (!file.openRegular(target, O_RDWR)) {
      logMessage(kLogError, "Failed to open the file '%s' for writing (error: %s)", target,
                 systemErrorText(file.error()).c_str());
      return kV1OpenFailed;
    }
    int result = writeV1Journaled(file, target, buildV1Block(v1data, trim),
                                  keepDates && dates.captured() ? &dates : nullptr);
    if (result == kV1Done) datesKept = keepDates;
    if (result == kNotApplicable) result = writeV1(file, trim);
    if (result != kV1Done) return result;
    if (!file.close()) {
      logMessage(kLogError, "Failed to save the version 1 tag to file '%s'", target);
      return kV1WriteFailed;
    }
  }
  if (keepDates && dates.captured() && !datesKept) applyFileDates(dates, target);

  // Verify against what the block can hold of this tag (texts cut to their
  // fields, track 0 and genres outside the table as they read back), so that
  // only a block that did not arrive as written fails.
  File check;
  if (!check.openRegular(target, O_RDONLY)) return kV1Done;
  ID3Tag saved;
  saved.ismp3 = true;
  if (!saved.loadV1(check)) return kV1Done;
  ID3Tag expected;
  expected.ismp3 = true;
  expected.v1loaded = v1loaded;
  const V1Block block = buildV1Block(v1data, trim);
  parseV1Block(block.data(), &expected.v1data);
  expected.v1data.enabled = v1data.enabled;
  const int code = expected.compareV1(saved);
  if (code != 0) {
    logMessage(kLogError, "Failed to verify the saved V1 tag data in '%s' (%d:%s)", target, code,
               fieldNameForCode(code));
    return kV1VerifyFailed;
  }
  return kV1Done;
}

int ID3Tag::removeV1(const V1RemoveOptions& options) {
  const bool removeApeFirst = options.removeApe;
  const bool keepDates = options.keepDates;
  const char* target = targetPath(options.path, path);
  if (!ismp3 || target == nullptr) return kV1NotMp3;
  logMessage(kLogStatus, "Removing V1 from track: %s", target);
  const FileDates dates = captureFileDates(target);

  // An APE tag in front of the block takes the block with it.
  if (removeApeFirst && removeApe(target)) {
    if (keepDates && dates.captured()) applyFileDates(dates, target);
    return kV1Done;
  }

  File file;
  if (!file.openRegular(target, O_RDWR)) {
    logMessage(kLogError, "Failed to open the file '%s' to remove the version 1 tag (error: %s)",
               target, systemErrorText(file.error()).c_str());
    return kV1OpenFailed;
  }
  const std::int64_t size = file.size();
  std::uint8_t marker[3] = {};
  if (size < 0 || (static_cast<std::uint64_t>(size) >= kV1BlockSize &&
                   file.readAt(marker, sizeof marker,
                               static_cast<std::uint64_t>(size) - kV1BlockSize) != sizeof marker)) {
    logMessage(kLogError, "Failed to remove the version 1 tag from '%s'", target);
    return kV1WriteFailed;
  }
  if (static_cast<std::uint64_t>(size) >= kV1BlockSize && isV1Block(marker)) {
    if (!file.truncate(static_cast<std::uint64_t>(size) - kV1BlockSize) || !file.close()) {
      logMessage(kLogError, "Failed to remove the version 1 tag from '%s'", target);
      return kV1TruncateFailed;
    }
  }
  file.close();
  if (keepDates && dates.captured()) applyFileDates(dates, target);
  return kV1Done;
}

int ID3Tag::compareV1(const ID3Tag& other) const {
  if (!ismp3 || !other.ismp3) return 0;
  if (v1loaded != other.v1loaded) {
    logMessage(kLogStatus, "Comparing V1 loaded state failed (%d != %d)", v1loaded, other.v1loaded);
  }
  if (v1data.enabled != other.v1data.enabled) {
    logMessage(kLogWarning, "Comparing V1 enabled state failed (%d != %d)", v1data.enabled,
               other.v1data.enabled);
  }
  if (!v1data.enabled || !other.v1data.enabled) return 0;

  const struct {
    FieldId id;
    std::string mine;
    std::string theirs;
  } texts[] = {
      {FieldId::kTitle, fieldText(v1data.title), fieldText(other.v1data.title)},
      {FieldId::kAlbum, fieldText(v1data.album), fieldText(other.v1data.album)},
      {FieldId::kArtist, fieldText(v1data.artist), fieldText(other.v1data.artist)},
      {FieldId::kComment, fieldText(v1data.comment), fieldText(other.v1data.comment)},
      {FieldId::kYear, fieldText(v1data.year), fieldText(other.v1data.year)},
  };
  for (const auto& text : texts) {
    TextValue mine(text.mine.c_str());
    TextValue theirs(text.theirs.c_str());
    if (mine.compare(theirs, true) != 0) {
      logMessage(kLogWarning, "%s: '%s' <> '%s'", fieldName(text.id), mine.utf8(), theirs.utf8());
      return fieldCode(text.id);
    }
  }
  if (v1data.track != other.v1data.track) return fieldCode(FieldId::kTrack);
  if (v1data.genre != other.v1data.genre) return fieldCode(FieldId::kGenre);
  return 0;
}

}  // namespace tagwr
