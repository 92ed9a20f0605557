/*
 * Writes a freshly rendered ID3v2 tag over the old one when both have the same length. For MP3 and
 * tag data files the old tag must start the file. For AIFF, aiffTagSpot walks every chunk to
 * confirm the file is exactly what a rewrite would produce around the tag, and it reports where
 * the tag bytes begin. saveV2InPlace then hands the new bytes, the ID3v2 journal region and any
 * dates to writeInPlace. Any mismatch returns kNotPossible so that the caller goes on to the full
 * rewrite.
 */
#include "tag/save_in_place.h"

#include <fcntl.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "support/byte_order.h"
#include "support/file.h"
#include "support/file_dates.h"
#include "support/log.h"
#include "support/save_journal.h"
#include "support/strings.h"
#include "tag/aiff_chunks.h"
#include "tag/id3_tag.h"
#include "tag/save_v2_steps.h"

namespace tagwr {
namespace {

// Where the tag of an "ID3 " chunk is, when a rewrite would put the new
// chunk exactly where the old one stands.
struct AiffTagSpot {
  std::uint64_t offset = 0;  // of the tag, just behind the chunk header
  std::uint64_t size = 0;    // the chunk's size field
};

// Gives a spot only when the FORM header and every chunk check out; a short read, an overrun or a
// non-zero pad byte gives nullopt.
std::optional<AiffTagSpot> aiffTagSpot(File& file, bool afterSound) {
  const std::int64_t fileSize = file.size();
  std::uint8_t form[kAiffFormHeaderSize];
  if (fileSize < static_cast<std::int64_t>(kAiffFormHeaderSize) ||
      file.readAt(form, sizeof form, 0) != sizeof form || !aiffIdEquals(form, "FORM") ||
      (!aiffIdEquals(form + 8, "AIFF") && !aiffIdEquals(form + 8, "AIFC")) ||
      static_cast<std::int64_t>(readBE32(form + 4)) + 8 != fileSize) {
    return std::nullopt;
  }
  const std::uint64_t end = static_cast<std::uint64_t>(fileSize);
  std::uint64_t at = kAiffFormHeaderSize;
  std::optional<AiffTagSpot> spot;
  bool spotIsLast = false;
  bool spotFollowsSound = false;
  bool soundSeen = false;
  bool previousWasFirstSound = false;
  while (at < end) {
    std::uint8_t header[kAiffChunkHeaderSize];
    if (end - at < sizeof header || file.readAt(header, sizeof header, at) != sizeof header) {
      return std::nullopt;
    }
    const std::uint64_t size = readBE32(header + 4);
    // Odd sizes round up, so a 5-byte chunk occupies 6 bytes; a chunk that would overrun the file
    // rejects it.
    const std::uint64_t padded = size + (size & 1);
    if (padded > end - at - sizeof header) return std::nullopt;
    if (size & 1) {
      std::uint8_t pad = 1;
      if (file.readAt(&pad, 1, at + sizeof header + size) != 1 || pad != 0) return std::nullopt;
    }
    const bool isTag = aiffIdEquals(header, "ID3 ");
    if (isTag) {
      // The rewrite writes the identifier in this spelling.
      if (spot || header[0] != 'I' || header[1] != 'D' || header[2] != '3') return std::nullopt;
      spot = AiffTagSpot{at + sizeof header, size};
      // Records whether the tag chunk comes directly after the first SSND chunk.
      spotFollowsSound = previousWasFirstSound;
    }
    // Overwritten for each chunk, so it ends true only when the tag chunk is the final one.
    spotIsLast = isTag;
    const bool isSound = aiffIdEquals(header, "SSND");
    previousWasFirstSound = isSound && !soundSeen;
    if (isSound) soundSeen = true;
    at += sizeof header + padded;
  }
  if (!spot) return std::nullopt;
  // With id3aftersound and a sound chunk present, the tag must follow the first SSND; otherwise it
  // must be last, matching where the rewrite places it.
  const bool placed = afterSound && soundSeen ? spotFollowsSound : spotIsLast;
  if (!placed) return std::nullopt;
  return spot;
}

}  // namespace

InPlaceSave saveV2InPlace(const ID3Tag& tag, const std::string& path, int version, bool trim,
                          int replaceMode, const FileDates* dates) {
  if (!tag.ismp3 && !tag.istdf && !tag.isaiff) return InPlaceSave::kNotPossible;
  File file;
  if (!file.openRegular(path, O_RDWR | O_CLOEXEC)) return InPlaceSave::kNotPossible;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  if (tag.isaiff) {
    const std::optional<AiffTagSpot> spot = aiffTagSpot(file, tag.id3aftersound);
    if (!spot) return InPlaceSave::kNotPossible;
    offset = spot->offset;
    length = spot->size;
  } else {
    const std::int64_t tagEnd = v2TagEnd(file);
    // offset stays 0, so the old tag spans bytes 0 to tagEnd; a non-positive end leaves nothing to
    // overwrite.
    if (tagEnd <= 0) return InPlaceSave::kNotPossible;
    length = static_cast<std::uint64_t>(tagEnd);
  }
  InPlaceWrite write;
  write.newBytes = tag.renderV2(version, trim, replaceMode);
  // A render that fails or changes length sends the save back to the rewrite; for AIFF the length
  // is the chunk's size field, which excludes the header and the pad byte.
  if (write.newBytes.empty() || write.newBytes.size() != length) return InPlaceSave::kNotPossible;
  write.offset = offset;
  write.region = JournalRegion::kId3v2;
  write.restoreDates = dates;
  int error = 0;
  switch (writeInPlace(file, path, write, &error)) {
    case InPlaceResult::kWritten:
      return InPlaceSave::kWritten;
    // A journal that cannot be used is only a warning, and kNotPossible makes the caller rewrite
    // the file instead.
    case InPlaceResult::kJournalUnavailable:
      logMessage(kLogWarning, "The save journal is not available (error: %s); rewriting '%s'",
                 systemErrorText(error).c_str(), path.c_str());
      return InPlaceSave::kNotPossible;
    case InPlaceResult::kFailed:
      // Falls through to the shared error log and kFailed.
      break;
  }
  logMessage(kLogError, "Failed to write the version 2 tag in place in '%s' (error: %s)",
             path.c_str(), systemErrorText(error).c_str());
  return InPlaceSave::kFailed;
}

}  // namespace tagwr
