/*
 * Copies an AIFF or AIFC form chunk by chunk from a source file to the end of a destination,
 * leaving out every "ID3 " chunk, and then rewrites the destination's FORM size. copyAiffChunks
 * reads the 12-byte form header and walks the chunks while more than 3 bytes of the declared form
 * remain, checking each padded chunk size against that budget. Each chunk is either streamed
 * through copyStream or skipped by seeking. The options decide where copying starts (startAfter)
 * and stops (stopAfter), and ignoreCorruption decides whether an oversize or truncated chunk ends
 * the walk, is padded with zeros, or fails the copy. fixAiffFormSize runs last, so the destination
 * must begin with a FORM header.
 */
#include "tag/aiff_write.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "support/byte_order.h"
#include "support/file.h"
#include "support/file_copy.h"
#include "support/log.h"
#include "tag/aiff_chunks.h"

namespace tagwr {
namespace {

// A sound chunk that overruns the form by 1 to 127 bytes is kept, and the bytes the source cannot
// supply are filled with zeros; an overrun of 128 or more is not padded.
constexpr std::int64_t kMaxSoundPadding = 128;

// `name` may be null (no such chunk): never equal.
bool sameId(const std::uint8_t* id, const char* name) {
  return name != nullptr && aiffIdEquals(id, name);
}

// Turns negative values into 0 so that the %lu log arguments never show a wrapped, huge number.
unsigned long asLong(std::int64_t value) {
  return value < 0 ? 0UL : static_cast<unsigned long>(value);
}

// Builds the whole run of zeros in memory; callers pass at most the sound padding (under 128) or a
// single pad byte.
bool writeZeros(File& destination, std::uint64_t count) {
  const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(count), 0);
  return destination.writeAll(zeros.data(), zeros.size());
}

}  // namespace

// The length must cover at least the 8-byte chunk header, and length - 8 must fit in 32 bits; a
// 1,000-byte destination gets a FORM size of 992.
bool fixAiffFormSize(File& destination) {
  const std::int64_t length = destination.seek(0, SEEK_END);
  if (length < static_cast<std::int64_t>(kAiffChunkHeaderSize) ||
      length - static_cast<std::int64_t>(kAiffChunkHeaderSize) >
          static_cast<std::int64_t>(UINT32_MAX)) {
    return false;
  }
  std::uint8_t size[4];
  writeBE32(size, static_cast<std::uint32_t>(length - kAiffChunkHeaderSize));
  if (!destination.writeAllAt(size, sizeof size, 4)) return false;
  // Returns to the end and confirms that the end still lies at the length measured before the
  // write.
  return destination.seek(0, SEEK_END) == length;
}

int copyAiffChunks(File& source, File& destination, const AiffCopyOptions& options,
                   bool* soundSeen) {
  // Cleared first so that every failing return reports that no sound chunk was met.
  if (soundSeen != nullptr) *soundSeen = false;
  if (!options.isAiff) return kAiffNotAiff;

  std::uint8_t header[kAiffFormHeaderSize];
  if (source.seek(0) != 0) {
    logMessage(kLogError, "Failed to copy the AIFF data");
    return kAiffCopyFailed;
  }
  if (source.read(header, 8) != 8 || !sameId(header, "FORM")) {
    logMessage(kLogError, "Could not find the AIFF form for copying");
    return kAiffCopyFailed;
  }
  const std::uint32_t formSize = readBE32(header + 4);
  // The form size also counts the 4-byte form type that is read next, so `remaining` is the byte
  // budget for the chunks; a FORM size of 1,000 leaves 996.
  std::int64_t remaining = static_cast<std::int64_t>(formSize) - 4;
  if (source.read(header + 8, 4) != 4 ||
      !(sameId(header + 8, "AIFF") || sameId(header + 8, "AIFC"))) {
    logMessage(kLogError, "Could not find the AIFF data start for copying");
    return kAiffCopyFailed;
  }
  // Positions the destination at its end, so the header and chunks are appended after whatever it
  // already holds.
  if (destination.seek(0, SEEK_END) < 0) {
    logMessage(kLogError, "Failed to copy the AIFF data");
    return kAiffCopyFailed;
  }
  // With startAfter set, no header is written: the chunks are appended to a destination that must
  // already begin with one.
  if (options.startAfter == nullptr && !destination.writeAll(header, sizeof header)) {
    logMessage(kLogError, "Could not copy the AIFF header");
    return kAiffCopyFailed;
  }

  bool copying = options.startAfter == nullptr;
  bool seen = false;
  bool walkedWholeForm = true;
  // The walk stops when fewer than 4 bytes of the form remain; those trailing bytes are not
  // copied.
  while (remaining > 3) {
    // Remembered so that the chunk can later be copied from its header, or skipped from it.
    const std::int64_t chunkStart = source.tell();
    if (chunkStart < 0) {
      logMessage(kLogError, "Failed to copy the AIFF data");
      return kAiffCopyFailed;
    }
    std::uint8_t chunk[kAiffChunkHeaderSize];
    const std::size_t got = source.read(chunk, 4);
    if (got < 4) {
      // A clean end of the file ends the walk once the sound is safe; a read
      // error never does.
      if (source.error() == 0 && seen && options.ignoreCorruption) {
        walkedWholeForm = false;
        break;
      }
      logMessage(kLogError, "Error reading the AIFF chunk ID (%d)", source.error());
      return kAiffCopyFailed;
    }
    if (source.read(chunk + 4, 4) != 4) {
      logMessage(kLogError, "Could not load the AIFF chunk size (%d)", source.error());
      return kAiffCopyFailed;
    }
    const std::string id = aiffIdText(chunk);
    const bool isSound = sameId(chunk, "SSND");
    // This is subtracted before the size check, so if the header itself overran the form,
    // `remaining` goes negative and any chunk size trips the check below.
    remaining -= static_cast<std::int64_t>(kAiffChunkHeaderSize);
    std::int64_t size = readBE32(chunk + 4);
    // Chunk data is padded to an even length; a 7-byte chunk occupies 8 bytes.
    if (size % 2 != 0) ++size;

    std::int64_t padding = 0;
    // When a chunk is larger than the rest of the form, there are three outcomes. The first SSND,
    // with ignoreCorruption and an overrun below 128, is kept and padded later. After the sound
    // was seen, with ignoreCorruption, the walk ends without this chunk. Otherwise the copy fails.
    // For example, remaining 1,000 and size 1,050 with no SSND yet gives an excess of 50, which
    // becomes the padding.
    if (size > remaining) {
      const std::int64_t excess = size - remaining;
      const char* note = "";
      if (isSound && !seen && options.ignoreCorruption && excess < kMaxSoundPadding) {
        padding = excess;
        note = " (ignoring...)";
      } else if (seen && options.ignoreCorruption) {
        note = " (ignoring...)";
      }
      logMessage(kLogError, "AIFF data integrity error for the chunk %s (%u/%u)%s", id.c_str(),
                 static_cast<unsigned>(size), static_cast<unsigned>(asLong(remaining)), note);
      if (padding == 0) {
        if (seen && options.ignoreCorruption) {
          walkedWholeForm = false;
          break;
        }
        return kAiffCopyFailed;
      }
    }
    // This is set only after the size check, so a damaged SSND counts as seen only when it is
    // kept.
    if (isSound) seen = true;
    remaining -= size;

    // "ID3 " chunks, and every chunk before startAfter, go to the skip branch below.
    if (copying && !sameId(chunk, "ID3 ")) {
      const std::int64_t want = static_cast<std::int64_t>(kAiffChunkHeaderSize) + size;
      const std::int64_t chunkOut = destination.tell();
      // The header was already read, so the source is rewound to it; copyStream then copies the
      // header and the data in one pass.
      if (source.seek(chunkStart) != chunkStart || chunkOut < 0) {
        logMessage(kLogError, "Could not copy the AIFF chunk %s (%lu/%lu)", id.c_str(), 0UL,
                   asLong(want));
        return kAiffCopyFailed;
      }
      int error = 0;
      const std::int64_t copied = static_cast<std::int64_t>(
          copyStream(source, destination, static_cast<std::uint64_t>(want), &error));
      if (error != 0) {
        logMessage(kLogError, "Could not copy the AIFF chunk %s (%lu/%lu)", id.c_str(),
                   asLong(copied), asLong(want));
        return kAiffCopyFailed;
      }
      // These are the bytes the source could not supply because the file ended inside the chunk.
      const std::int64_t missing = want - copied;
      // Padding covers only a shortfall no larger than the overrun allowed above; with padding 50
      // and 30 bytes missing, 30 zeros are written.
      if (missing > 0 && missing <= padding) {
        // The sound chunk runs past the form by less than a block: the bytes
        // the file does not hold are filled with silence.
        if (!writeZeros(destination, static_cast<std::uint64_t>(missing))) {
          logMessage(kLogError, "Could not pad the AIFF chunk %s with %lu bytes", id.c_str(),
                     asLong(missing));
          return kAiffCopyFailed;
        }
      } else if (missing > 0) {
        // A truncated chunk is kept only if at least its header was copied and the sound is
        // already safe, either in this chunk or in an earlier one.
        if (copied >= static_cast<std::int64_t>(kAiffChunkHeaderSize) && seen &&
            options.ignoreCorruption) {
          logMessage(kLogError,
                     "Copied %lu of AIFF chunk %s but expected %lu (ignoring truncation...)",
                     asLong(copied), id.c_str(), asLong(want));
          // The size field is rewritten to the data actually copied; copying 1,005 of 2,008 bytes
          // keeps 997 data bytes, and since 997 is odd a pad byte follows.
          const std::int64_t kept = copied - static_cast<std::int64_t>(kAiffChunkHeaderSize);
          std::uint8_t sizeBytes[4];
          writeBE32(sizeBytes, static_cast<std::uint32_t>(kept));
          // Chunks start at even offsets: a truncated chunk of odd length
          // gets its pad byte so that a following chunk stays readable.
          if (!destination.writeAllAt(sizeBytes, sizeof sizeBytes,
                                      static_cast<std::uint64_t>(chunkOut) + 4) ||
              (kept % 2 != 0 && !writeZeros(destination, 1))) {
            logMessage(kLogError, "Could not copy the AIFF chunk %s (%lu/%lu)", id.c_str(),
                       asLong(copied), asLong(want));
            return kAiffCopyFailed;
          }
          walkedWholeForm = false;
          break;
        }
        logMessage(kLogError, "Could not copy the AIFF chunk %s (%lu/%lu)", id.c_str(),
                   asLong(copied), asLong(want));
        return kAiffCopyFailed;
      }
      // Checked only after a whole chunk was copied; a null stopAfter never matches.
      if (sameId(chunk, options.stopAfter)) {
        walkedWholeForm = false;
        break;
      }
    } else {
      const std::int64_t next = chunkStart + static_cast<std::int64_t>(kAiffChunkHeaderSize) + size;
      if (source.seek(next) != next) {
        logMessage(kLogError, "Error skipping the AIFF chunk %s (%d)", id.c_str(), source.error());
        return kAiffCopyFailed;
      }
      // Matching is checked only on skipped chunks, so copying begins with the chunk after the
      // first one named startAfter.
      if (sameId(chunk, options.startAfter)) copying = true;
    }
  }

  // A form whose size leaves the sound chunk outside it would be rewritten
  // without its audio; that file is refused rather than silenced.
  if (walkedWholeForm && !seen && options.startAfter == nullptr) {
    const std::int64_t fileSize = source.size();
    // The refusal needs the file to reach at least 8 bytes past the form's end (8-byte FORM header
    // plus formSize), which is room for a chunk outside the form; a file that ends at the form is
    // accepted without sound.
    if (fileSize >= 0 && fileSize >= static_cast<std::int64_t>(formSize) + 16) {
      logMessage(kLogError, "Could not find the AIFF sound data within the form for copying");
      return kAiffCopyFailed;
    }
  }

  // On every successful path, the destination length minus 8 becomes the FORM size, which also
  // covers chunks appended after startAfter.
  if (!fixAiffFormSize(destination)) {
    logMessage(kLogError, "Failed to copy the AIFF data");
    return kAiffCopyFailed;
  }
  if (soundSeen != nullptr) *soundSeen = seen;
  return kAiffCopied;
}

}  // namespace tagwr
