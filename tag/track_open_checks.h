// The checks a track passes while it is opened: does the content match the
// type its extension promises, and is there a usable ID3v2 tag header at a
// given place. The V2 header test is also what saving and removing the
// ID3v2 tag use to find the tag they replace.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/file.h"
#include "tag/file_type.h"

namespace tagwr {

inline constexpr std::size_t kV2HeaderSize = 10;
inline constexpr std::size_t kV2FooterSize = 10;

// The extent of an ID3v2 tag as its header describes it.
struct V2TagExtent {
  // Header and frames: 10 + the synchsafe size field. 0 when there is no
  // usable tag.
  std::uint64_t tagSize = 0;
  // Everything the tag occupies: tagSize plus the 10-byte footer that a 2.4
  // tag announces with flag 0x10. Audio (or the next chunk) begins here.
  std::uint64_t totalSize = 0;
};

// The V2 header test on the first `available` bytes of a header. No usable
// tag: fewer than 10 bytes, not exactly "ID3", or a non-zero flags byte
// without any of the bits 0x80, 0x40, 0x10. A major version above 4 logs
// "ID3 tag version 2.%d is incompatible (max 2.%d)" and still counts.
V2TagExtent v2TagExtent(const std::uint8_t* header, std::size_t available);

// The V2 header test on the 10 bytes at `offset` of an open file.
V2TagExtent v2TagExtentAt(File& file, std::uint64_t offset);

// The content test of the opener on the first bytes of a file (`size` of
// them; at most kContentProbeSize are looked at).
//   Aiff: the file begins with "FORM" (any case), else logs "File is not a
//         valid AIFF file (0x%02X%02X%02X%02X)".
//   Mp3, Tdf: "ID3" (any case) at the start passes; "ftyp" at bytes 4..7
//         logs "File appears to be an MP4 not a valid MP3 file" and fails;
//         otherwise an MPEG frame sync (0xFF, then a byte of 0xE0 or more)
//         must appear among the pairs of bytes. A tag data file takes the
//         first sync; an MP3 file takes a Layer I or III sync at once, and a
//         Layer II sync only when it is the very last pair looked at.
//         Failing, it logs "File is not a valid MP3 file (0x%02X%02X%02X%02X)".
// The four bytes shown are the first of the file (00 where it is shorter).
inline constexpr std::size_t kContentProbeSize = 8193;
bool checkTrackContent(const std::uint8_t* bytes, std::size_t size, TrackFileType type);

}  // namespace tagwr
