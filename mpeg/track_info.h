// Track information of an MPEG audio stream: the quick analysis run when an
// MP3 track is opened. It trusts the first Layer I or Layer III header it
// meets, probes that frame for a Xing/"Info" header with a LAME text, then
// walks the frames header to header, reading 4 bytes per frame, to count them
// and to average their bit rates. Quick mode stops after 1000 frames without
// a bit-rate change and extrapolates the frame count. The play length comes
// from the file size and the average bit rate. Thorough validation of a
// stream is the stream checker's business, not this module's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mpeg/byte_source.h"
#include "support/progress.h"

namespace tagwr {

// The audio members of a track as the scan leaves them; the track object
// copies them and calls setLength(lengthTotal, lengthDivisor).
struct MpegAudioInfo {
  std::int32_t mpegversion = 0;  // version field of the first header (track_names.h)
  std::uint8_t layer = 0;        // layer code: field XOR 3
  std::uint8_t channelmode = 0;  // mode field of the first header
  std::uint32_t kbps = 0;        // average bit rate of the walked frames
  bool vbr = false;              // two consecutive frames differ in bit rate
  bool estimated = false;        // quick mode stopped early; `frames` is an estimate
  std::string bitratetext;       // "%d kbps (%s)", at most 63 characters
  std::uint32_t samplerate = 0;  // frequency index of the first header
  std::int64_t firstframe = 0;   // offset of the first header in the file
  std::uint32_t frames = 0;      // frames walked, or the estimate
  bool copyrighted = false;
  bool isoriginal = false;
  std::string encoderinfo;  // LAME text found, at most 255 characters
  // Play length in seconds = lengthTotal / lengthDivisor: the bits from the
  // first frame to the end of the file over the average bit rate in bit/s.
  std::uint64_t lengthTotal = 0;
  std::uint64_t lengthDivisor = 0;
};

// Scan mode that stops looking for a bit-rate change after 1000 frames. Every
// other mode walks the whole stream.
inline constexpr int kQuickScanMode = 2;
// The scan mode that walks the whole stream.
inline constexpr int kFullScanMode = 0;

// `progress` hears "Loading <path>" and 100 when a scan has finished; the
// scan has nothing left to stop by then, so its answer is not used here
// (the opening of a track acts on it).

// Scans the stream of `source` from offset `start` (the first byte behind an
// ID3v2 tag, or 0) and fills `*info`. Returns true when a usable frame header
// was found and `*info` describes the stream, false when the data ended
// before one. A read error after the first header has been decoded logs
// "Failed to parse the MPEG data", leaves `*info` as far as it got and
// returns true; before that it logs the same line and returns false.
// `progress` may be null; `path` is only used for the progress text.
bool scanMpegAudio(ByteSource& source, std::uint64_t start, int scanMode,
                   const ProgressCallback& progress, std::string_view path, MpegAudioInfo* info);

// The same on an open descriptor, read with pread (its file position is left
// alone); the file size comes from fstat.
bool scanMpegAudio(int fd, std::uint64_t start, int scanMode, const ProgressCallback& progress,
                   std::string_view path, MpegAudioInfo* info);

}  // namespace tagwr
