// The stream checker: validates a whole MPEG audio stream frame by frame,
// finds the tags around it (ID3v1 at the end, ID3v2 at the start, APEv2 tags
// in the stream, a RIFF/WAVE wrapper), verifies the CRC of protected Layer III
// frames and the counts of a Xing/Info or VBRI header, and prints warnings and
// a one-line summary. A repair pass writes a cleaned copy: tags kept, bad data
// and the frame before it dropped, CRCs corrected, VBR header counts
// rewritten. The checker is a parser of its own, independent of the
// track-information scan.
//
// Offsets and sizes are 64-bit. Every read is bounded by the analysed region,
// so any bytes at all may be checked.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "mpeg/stream_header.h"

namespace tagwr {

class RepairOutput;

// What one analysis pass found. Reset at the start of every pass; −1 marks
// an offset or count that was not found.
struct StreamCheckState {
  // Headers counted per kind: MPEG-1 Layer I, II, III; MPEG-2 Layer I, II,
  // III; MPEG-2.5 Layer I, II, III. A header is counted once its kind is
  // known, even when its bit rate or frequency then turns out invalid.
  std::array<std::int64_t, kStreamKinds> frames{};
  std::int64_t id3v1Count = 0;  // 1 when an ID3v1 tag ends the file
  std::int64_t id3v2Count = 0;  // ID3v2 tags found at the start
  std::int64_t apeCount = 0;    // APEv2 tags met in the stream
  bool hasVbrHeader = false;    // a Xing/Info or VBRI header in the first frame
  bool isXingHeader = true;     // the header is Xing/Info (false: VBRI)
  bool headerHasBytes = false;
  std::int64_t headerBytes = -1;
  bool headerHasFrames = false;
  std::int64_t headerFrames = -1;
  std::int64_t riffOffset = -1;       // a "RIFF" header met before the first frame
  int unknownFormat = -1;             // 0: no MPEG stream found from the start
  std::int64_t truncatedOffset = -1;  // where the data ran out inside a block
  bool notMono = false;               // last parsed header: not single channel
  bool frameHasCrc = false;           // last parsed header announces a CRC
  bool crcSeen = false;               // some header announced a CRC
  bool crcMismatch = false;           // some CRC was wrong
  int previousBitrate = -2;           // kbit/s of the last parsed header
  int lastLayer = 0;                  // 1, 2 or 3
  int lastVersionClass = 0;           // 1, 2 or 25
  bool isVbr = false;                 // two consecutive headers differed in bit rate
  std::int64_t totalBytes = 0;        // lengths of the parsed frames (less dropped ones)
  int problems = 0;                   // counted problems
  std::int64_t droppedFrames = 0;     // frames taken back out of the repaired output
  std::int64_t crcErrors = 0;         // frames with a wrong CRC
  std::int64_t keptFrames = 0;        // repair pass: frames left in the output

  // The sum of the nine frame counters.
  std::int64_t totalFrames() const;
};

// One analysis pass over `size` bytes at `data` into `state` (reset first).
// With `output` null it is the check pass: the walk's warnings go to
// `messages` and count as problems. Otherwise it is the repair pass: the
// cleaned stream goes to `output`, nothing is printed, and `problems` ends
// as 1. Returns false only when writing to `output` failed (the pass stops
// there).
bool analyseStream(const std::uint8_t* data, std::uint64_t size, StreamCheckState& state,
                   std::ostream& messages, RepairOutput* output);

// The summary after a check pass: the warnings (some of which add to
// `state.problems`) and the "Information:" line.
void printStreamSummary(StreamCheckState& state, std::ostream& messages);

// Check (and, with `fix` and problems found, repair) of a stream in memory.
// Returns the problem count of the check pass, or 1 after a repair, whose
// output then replaces the content of `repaired` (when not null).
int checkStreamBuffer(const std::uint8_t* data, std::uint64_t size, bool fix,
                      std::ostream& messages, std::vector<std::uint8_t>* repaired);

// Result of checkMpegStream when the track cannot be opened or mapped (or is
// empty); the tool turns it into the status of a track that cannot be opened.
inline constexpr int kStreamCheckUnreadable = -1;

// Result of checkMpegStream for a readable file in which no problem was
// counted but no MPEG frame was found either (an unknown format or no
// stream): nothing was checked, which the tool must not call a success.
inline constexpr int kStreamCheckNoAudio = -2;

// Result of checkMpegStream when a repair was asked for and needed but the
// track could not be rebuilt (the temporary file could not be made or
// written, the backup or the replacement failed); the track is as it was.
inline constexpr int kStreamCheckRepairFailed = -3;

// Result of checkMpegStream when the repair would keep no MPEG frame at all
// (a file of garbage): the track is left as it is rather than cut down to
// nothing or to its tags alone.
inline constexpr int kStreamCheckNothingKept = -4;

// Checks the track at `path`, printing to `messages`. Returns the problem
// count (0: no problem found), kStreamCheckUnreadable, kStreamCheckNoAudio,
// or, with `fix` and problems found, 1 once the track has been rebuilt,
// kStreamCheckRepairFailed or kStreamCheckNothingKept. A link is followed:
// the file it names is repaired, and its backup lies beside that file. A repair is written to a
// temporary file beside the track, which takes the track's place (with its
// permission bits) only when complete; the original is kept as
// "<path>.bak", or under the first free name the unique-name rule gives
// when that exists. Any failure leaves the track as it was.
int checkMpegStream(const std::string& path, bool fix, std::ostream& messages);

}  // namespace tagwr
