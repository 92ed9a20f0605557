// ID3Tag::saveV2 and ID3Tag::removeV2: rewriting a track with a new ID3v2
// tag, or without one. The new content goes to a temporary file beside the
// file it will replace; only when that file is complete is it flushed, given
// the original's permissions and renamed over the original, so every
// failure before the rename leaves the original byte for byte as it was and
// removes the temporary file. A new tag of the old tag's length is written
// in place instead, behind the save journal (tag/save_in_place.h). A tag data file is rewritten
// like an MP3 track: the new tag in front, the ID3v1 block behind it copied unchanged.
#include <cerrno>
#include <cstring>
#include <string>

#include "support/byte_order.h"
#include "support/file.h"
#include "support/file_dates.h"
#include "support/log.h"
#include "support/save_journal.h"
#include "support/strings.h"
#include "support/temp_file.h"
#include "tag/aiff_write.h"
#include "tag/field_ids.h"
#include "tag/id3_tag.h"
#include "tag/save_in_place.h"
#include "tag/save_v2_steps.h"

namespace tagwr {
namespace {

constexpr int kQuickScan = 2;

int failedSave(int code) {
  logMessage(kLogError, "An error occurred saving the version 2 tag data.");
  logMessage(kLogError, "NOTE: the original file has not been altered.");
  return code;
}

int failedRemoval(int code) {
  logMessage(kLogError, "An error occurred saving the file without the version 2 tag data.");
  logMessage(kLogError, "NOTE: the original file has not been altered.");
  return code;
}

// Writes "ID3 ", its size and the tag (with a pad byte for an odd length)
// at the end of `destination`.
bool writeAiffTagChunk(const ID3Tag& tag, File& destination, int version, bool trim,
                       int replaceMode) {
  const std::int64_t chunkStart = destination.seek(0, SEEK_END);
  const std::uint8_t header[8] = {'I', 'D', '3', ' ', 0, 0, 0, 0};
  if (chunkStart < 0 || !destination.writeAll(header, sizeof header)) return false;
  const std::uint32_t length = tag.writeV2(destination, version, trim, replaceMode);
  if (length == 0) return false;
  if (length % 2 != 0) {
    const std::uint8_t pad = 0;
    if (!destination.writeAll(&pad, 1)) return false;
  }
  std::uint8_t size[4];
  writeBE32(size, length);
  return destination.writeAllAt(size, sizeof size, static_cast<std::uint64_t>(chunkStart) + 4);
}

}  // namespace

int ID3Tag::saveV2(const V2SaveOptions& options) {
  const bool trash = options.trash;
  const bool keepDates = options.keepDates;
  const bool trim = options.trim;
  const char* outPath = options.outPath;
  int version = options.version;
  int replaceMode = options.replaceMode;
  if (version != 3 && version != 4) version = version > 4 ? 4 : autoVersion();
  if (replaceMode < 0 || replaceMode > 2) replaceMode = 0;
  if (path == nullptr || path[0] == 0) return kSaveNoPath;
  const std::string trackPath = path.get();
  const bool toOutput = outPath != nullptr && outPath[0] != 0 && !sameFile(outPath, trackPath);
  const std::string target = rewriteTarget(toOutput ? std::string(outPath) : trackPath);

  const char* shownTrack = toOutput ? outPath : trackPath.c_str();

  logMessage(kLogStatus, "Updating V2 to track: %s", shownTrack);
  const FileDates dates = captureFileDates(trackPath);
  if (!ismp3 && !istdf && !isaiff) {
    logMessage(kLogError, "Failed to save the version 2 tag to file '%s'", shownTrack);
    return failedSave(kSaveTagNotWritten);
  }

  // A track the process may not write stays as it is, even where the folder
  // would allow the rename.
  if (!toOutput && !mayRewrite(target)) return failedSave(kSaveOutputNotOpened);

  if (!toOutput && !trash && options.inPlace) {
    const InPlaceSave inPlace = saveV2InPlace(*this, target, version, trim, replaceMode,
                                              keepDates && dates.captured() ? &dates : nullptr);
    if (inPlace == InPlaceSave::kFailed) return failedSave(kSaveTagNotWritten);
    if (inPlace == InPlaceSave::kWritten) {
      readonly = false;
      return verifySaved(version);
    }
  }

  File source;
  if (!source.openRegular(trackPath, O_RDONLY)) {
    logMessage(kLogError, "Failed to open the source for read only (error: %s)",
               systemErrorText(source.error()).c_str());
    return failedSave(kSaveSourceNotOpened);
  }
  TempFile output = TempFile::createBeside(target);
  if (!output.isOpen()) {
    const std::string name = toOutput ? target : target + ".t0";
    logMessage(kLogError, "Failed to open the output file '%s' (error: %s)", name.c_str(),
               systemErrorText(output.error()).c_str());
    return failedSave(kSaveOutputNotOpened);
  }
  const std::string shownOutput = toOutput ? target : output.path();

  if (ismp3 || istdf) {
    const std::int64_t tagEnd = v2TagEnd(source);
    if (writeV2(output.file(), version, trim, replaceMode) == 0) {
      return failedSave(kSaveTagNotWritten);
    }
    if (tagEnd < 0 || !copyRest(source, output.file(), tagEnd)) {
      logMessage(kLogError, "Failed to copy the MPEG data to the output file '%s'",
                 shownOutput.c_str());
      return failedSave(kSaveAudioNotCopied);
    }
  } else {
    AiffCopyOptions options;
    options.ignoreCorruption = ignoreaiffcorruption;
    options.stopAfter = id3aftersound ? "SSND" : nullptr;
    if (copyAiffChunks(source, output.file(), options) != kAiffCopied) {
      return failedSave(kSaveTagNotWritten);
    }
    if (!writeAiffTagChunk(*this, output.file(), version, trim, replaceMode)) {
      return failedSave(kSaveAiffTagNotWritten);
    }
    if (id3aftersound) {
      options.stopAfter = nullptr;
      options.startAfter = "SSND";
      if (copyAiffChunks(source, output.file(), options) != kAiffCopied) {
        return failedSave(kSaveTagNotWritten);
      }
    } else if (!fixAiffFormSize(output.file())) {
      return failedSave(kSaveAiffTagNotWritten);
    }
  }
  source.close();

  int result = kSaved;
  if (!output.replace(target, trash && !toOutput)) {
    failedSave(kSaveNotReplaced);
    result = kSaveNotReplaced;
  } else {
    if (toOutput) setText(path, outPath);
    readonly = false;
  }
  const std::string newPath = path.get();
  if (keepDates && dates.captured()) applyFileDates(dates, newPath);

  if (result == kSaved) result = verifySaved(version);
  return result;
}

int ID3Tag::verifySaved(int version) const {
  const std::string savedPath = path.get();
  ID3Tag saved;
  const bool opened = saved.open(savedPath.c_str(), kQuickScan, nullptr, false);
  // A tag data file never counts as opened; its tag is still there to check.
  if (opened || (istdf && saved.v2loaded)) {
    const int difference = compareV2(saved, version);
    if (difference != 0) {
      logMessage(kLogError, "Failed to verify the saved V2 tag data in '%s' (%d:%s)",
                 savedPath.c_str(), difference, fieldNameForCode(difference));
      return kSaveNotVerified;
    }
  }
  return kSaved;
}

int ID3Tag::removeV2(const V2RemoveOptions& options) {
  const bool trash = options.trash;
  const bool keepDates = options.keepDates;
  const char* filePath = options.path != nullptr ? options.path : path.get();
  if (filePath == nullptr || filePath[0] == 0) return kSaveNoPath;
  const std::string trackPath = filePath;
  const std::string target = rewriteTarget(trackPath);

  logMessage(kLogStatus, "Removing V2 from track: %s", trackPath.c_str());
  const FileDates dates = captureFileDates(trackPath);
  if (!ismp3 && !istdf && !isaiff) {
    logMessage(kLogError, "Failed to remove the version 2 tag");
    return failedRemoval(kSaveTagNotWritten);
  }
  if (!mayRewrite(target)) return failedRemoval(kSaveOutputNotOpened);

  File source;
  if (!source.openRegular(trackPath, O_RDONLY)) {
    logMessage(kLogError,
               "Failed to open the file '%s' for reading to remove the version 2 tag (error: %s)",
               trackPath.c_str(), systemErrorText(source.error()).c_str());
    return failedRemoval(kSaveSourceNotOpened);
  }
  TempFile output = TempFile::createBeside(target);
  if (!output.isOpen()) {
    logMessage(kLogError,
               "Failed to open the temporary file to remove the version 2 tag (error: %s)",
               systemErrorText(output.error()).c_str());
    return failedRemoval(kSaveOutputNotOpened);
  }

  if (ismp3 || istdf) {
    const std::int64_t tagEnd = v2TagEnd(source);
    if (tagEnd < 0 || !copyRest(source, output.file(), tagEnd)) {
      return failedRemoval(kSaveAudioNotCopied);
    }
  } else {
    if (copyAiffChunks(source, output.file(), AiffCopyOptions{true, ignoreaiffcorruption}) !=
        kAiffCopied) {
      return failedRemoval(kSaveTagNotWritten);
    }
  }
  source.close();

  if (!output.replace(target, trash)) return failedRemoval(kSaveNotReplaced);
  if (keepDates && dates.captured()) applyFileDates(dates, trackPath);
  return kSaved;
}

}  // namespace tagwr
