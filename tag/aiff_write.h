// Copying the chunks of an AIFF or AIFC file into a new file while leaving
// out every "ID3 " chunk, so that a fresh ID3 chunk can be put right after
// the sound chunk or at the end of the form. The walk checks each chunk's
// size against the bytes the form and the file really hold; with
// `ignoreCorruption` a damaged sound chunk or trailing damage after it is
// tolerated and logged, otherwise the copy fails. Sound data is copied in
// blocks, never held in memory.
#pragma once

#include <cstdint>

namespace tagwr {

class File;

enum AiffCopyResult : int {
  kAiffCopied = 0,
  kAiffNotAiff = 1,  // `isAiff` false: nothing done
  kAiffCopyFailed = 5,
};

struct AiffCopyOptions {
  bool isAiff = true;
  bool ignoreCorruption = true;
  // Ends the walk after this chunk was copied whole (null: never).
  const char* stopAfter = nullptr;
  // Copies nothing up to and including this chunk, and no form header; the
  // chunks after it are appended (null: copy from the start, header too).
  const char* startAfter = nullptr;
};

// Copies the chunks of `source` (from its start) to the current end of
// `destination`, then writes the destination length - 8 as the FORM size
// and leaves the destination positioned at its end. Every failure logs at
// level 1 and gives kAiffCopyFailed; a failed read of the source is never
// taken for a truncated file. `soundSeen` (optional) tells whether the
// sound chunk ("SSND") was met.
int copyAiffChunks(File& source, File& destination, const AiffCopyOptions& options,
                   bool* soundSeen = nullptr);

// Writes the 32-bit big-endian FORM size (destination length - 8) at offset
// 4 and returns to the end. False when the length does not fit 32 bits or a
// write fails.
bool fixAiffFormSize(File& destination);

}  // namespace tagwr
