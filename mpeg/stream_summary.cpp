// The warnings and the "Information:" line that close a check pass. The
// warnings about too few frames, VBR without a header, mixed kinds and
// missing tags are not counted as problems, so they never ask for a repair.
#include <algorithm>

#include "mpeg/stream_check.h"
#include "mpeg/stream_messages.h"

namespace tagwr {
namespace {

// A track with nine frames or fewer gets the warning; ten frames do not.
constexpr std::int64_t kTooFewFrames = 9;

bool hasLayerIOrII(const StreamCheckState& state) {
  for (int kind = 0; kind < kStreamKinds; ++kind) {
    const bool layerIII = kind % 3 == 2;
    if (!layerIII && state.frames[kind] != 0) return true;
  }
  return false;
}

int kindsPresent(const StreamCheckState& state) {
  return static_cast<int>(std::count_if(state.frames.begin(), state.frames.end(),
                                        [](std::int64_t count) { return count != 0; }));
}

// Without a VBR header nothing is compared and no problem is added; each mismatch found adds one
// problem.
void compareVbrCounts(StreamCheckState& state, std::ostream& out, std::int64_t total) {
  if (!state.hasVbrHeader) return;
  const char* name = state.isXingHeader ? "Xing" : "VBRI";
  const long long frames = state.headerFrames;
  // A Xing count may leave out the frame that carries the header.
  const bool framesMatch = total == frames || (state.isXingHeader && total == frames + 1);
  // Example: a Xing header claiming 100 frames matches a counted total of 100 or 101, while 102
  // warns; a VBRI header claiming 100 matches only 100.
  if (state.headerHasFrames && !framesMatch) {
    streamMessage(out, kStreamWarning,
                  "Wrong number of MPEG frames specified in %s header (%lld found, expected %lld)",
                  name, frames, static_cast<long long>(total));
    ++state.problems;
  }
  // The byte count must match the scanned total exactly, with no allowance.
  if (state.headerHasBytes && state.headerBytes != state.totalBytes) {
    streamMessage(out, kStreamWarning,
                  "Wrong number of MPEG data bytes specified in %s header (%lld found, expected "
                  "%lld)",
                  name, static_cast<long long>(state.headerBytes),
                  static_cast<long long>(state.totalBytes));
    ++state.problems;
  }
}

// Builds a single line from fragments: the frame kinds and count, the rate mode and CRC, then the
// tags, ending with a newline and a flush.
void printInformation(const StreamCheckState& state, std::ostream& out, std::int64_t total) {
  streamPrint(out, "Information: ");
  if (total > 0) {
    // With a single kind, find_if locates its counter, and the counter's distance from the start
    // is the kind index.
    if (kindsPresent(state) == 1) {
      const auto kind = std::find_if(state.frames.begin(), state.frames.end(),
                                     [](std::int64_t count) { return count != 0; });
      streamPrint(out, "%s", streamKindName(static_cast<int>(kind - state.frames.begin())));
    } else {
      // Mixed kinds are listed in counter order with their short names, for example "MPEG versions
      // 5 M1 L3 3 M2 L3, 8 MPEG frames".
      streamPrint(out, "MPEG versions");
      for (int kind = 0; kind < kStreamKinds; ++kind) {
        if (state.frames[kind] != 0) {
          streamPrint(out, " %lld %s", static_cast<long long>(state.frames[kind]),
                      streamKindShortName(kind));
        }
      }
    }
    streamPrint(out, ", %lld MPEG frames", static_cast<long long>(total));
  } else {
    streamPrint(out, "No MPEG frames");
  }

  streamPrint(out, ", ");
  if (!state.isVbr) {
    streamPrint(out, "CBR");
  } else if (!state.hasVbrHeader) {
    streamPrint(out, "VBR is present but no VBR header was found");
  } else {
    streamPrint(out, state.isXingHeader ? "VBR (Xing header)" : "VBR (VBRI header)");
  }
  if (state.crcSeen) streamPrint(out, ", CRC");
  streamPrint(out, ",");

  // When any tag type appears more than once, the counts of all three types are printed; otherwise
  // each type present is named once.
  if (state.id3v1Count > 1 || state.id3v2Count > 1 || state.apeCount > 1) {
    streamPrint(out, " Multiple tags found (ID3v1 x%lld, ID3v2 x%lld, APEv2 x%lld)",
                static_cast<long long>(state.id3v1Count), static_cast<long long>(state.id3v2Count),
                static_cast<long long>(state.apeCount));
  } else if (state.id3v1Count + state.id3v2Count + state.apeCount == 0) {
    streamPrint(out, " No tags");
  } else {
    if (state.id3v1Count > 0) streamPrint(out, " ID3v1");
    if (state.id3v2Count > 0) streamPrint(out, " ID3v2");
    if (state.apeCount > 0) streamPrint(out, " APEv2");
  }
  streamPrint(out, "\n");
  out.flush();
}

}  // namespace

// Adds to state.problems on top of what the analysis already counted, but only for the RIFF,
// truncation, CRC, VBR-count, layer and APEv2 findings. The caller reads the total afterwards to
// decide whether to repair.
void printStreamSummary(StreamCheckState& state, std::ostream& out) {
  // An unknown format gets only the error, with no warnings and no Information line.
  if (state.unknownFormat >= 0) {
    streamMessage(out, kStreamError, "Unknown audio format");
    return;
  }
  const std::int64_t total = state.totalFrames();
  if (total <= kTooFewFrames) {
    streamMessage(out, kStreamWarning, "Too few MPEG frames (this is not a valid MPEG audio file)");
  }
  if (state.riffOffset >= 0) {
    streamMessage(out, kStreamWarning, "This is a RIFF file, not an MPEG audio stream");
    ++state.problems;
  }
  if (state.truncatedOffset >= 0) {
    streamMessage(out, kStreamWarning,
                  "The audio track has been truncated or there is invalid data at the end of the "
                  "file (from offset %lld)",
                  static_cast<long long>(state.truncatedOffset));
    ++state.problems;
  }
  if (state.crcMismatch) {
    streamMessage(out, kStreamWarning, "%lld frames have the wrong CRC",
                  static_cast<long long>(state.crcErrors));
    ++state.problems;
  }
  // The header counts are compared before the VBR-without-header warning; that warning applies
  // only when there is no header, so at most one of the two reports speaks.
  compareVbrCounts(state, out, total);
  if (state.isVbr && !state.hasVbrHeader) {
    streamMessage(out, kStreamWarning,
                  "VBR detected, but no VBR header is present (seeking may not work properly)");
  }
  if (hasLayerIOrII(state)) {
    streamMessage(out, kStreamWarning, "Invalid layer-III frame encountered");
    ++state.problems;
  }
  if (kindsPresent(state) > 1) {
    streamMessage(out, kStreamWarning, "Different MPEG versions or layers in one file");
  }
  if (state.apeCount > 1) {
    streamMessage(out, kStreamWarning, "More than one APEv2 tags have been found");
    ++state.problems;
  }
  if (state.id3v1Count + state.id3v2Count + state.apeCount == 0) {
    streamMessage(out, kStreamWarning, "No supported tags were found");
  }
  // The Information line always comes last, after all the warnings.
  printInformation(state, out, total);
}

}  // namespace tagwr
