// The ID3v1 block: the fixed 128 bytes at the very end of an MP3 file (and
// of a tag data file). Texts are ISO-8859-1, padded with zero bytes:
//
//   0 "TAG"  3 title[30]  33 artist[30]  63 album[30]  93 year[4]
//   97 comment[29]  126 track (ID3v1.1; 0 = none)  127 genre index
//
// In ID3v1.1 the comment has 28 bytes and byte 125 is zero whenever a track
// number is present; a non-zero byte 125 makes other readers treat the block
// as ID3v1.0, with byte 126 as the 30th comment character.
//
// The reading, writing and removal operations are members of ID3Tag
// (tag/id3_tag.h); this header has the block format and their result codes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "tag/tag_data.h"

namespace tagwr {

inline constexpr std::size_t kV1BlockSize = 128;
using V1Block = std::array<std::uint8_t, kV1BlockSize>;

// Result codes of ID3Tag::saveV1, removeV1 (and writeV1: 0 or kV1WriteFailed).
enum V1Result : int {
  kV1Done = 0,
  kV1NotMp3 = 1,          // not an MP3 track, or no path
  kV1OpenFailed = 2,      // the file could not be opened for writing
  kV1WriteFailed = 5,     // the block could not be written, or an unexpected failure
  kV1VerifyFailed = 7,    // the block read back differs from the one saved
  kV1TruncateFailed = 9,  // the file could not be truncated
};

// True when `bytes` (at least 3) begin with exactly "TAG".
bool isV1Block(const std::uint8_t* bytes);

// Fills `tag` from a block that begins with "TAG": each text up to its first
// zero byte (title, artist, album 30, year 4, comment 29 characters), track
// from byte 126 (0 reads as 255, unset), genre from byte 127 (255 stays
// unset; any other value from 80 on reads as 12, "Other"), enabled true.
void parseV1Block(const std::uint8_t* block, V1Tag* tag);

// The block for `tag`: zero-filled, "TAG", the texts (title, artist and
// album at most 30, year 4, comment 29 characters, or 28 when a track number
// is written so that byte 125 stays zero), each trimmed of white space at
// both ends when `trim` is set; byte 126 the track (0 for 0 and 255), byte
// 127 the genre as stored.
V1Block buildV1Block(const V1Tag& tag, bool trim);

}  // namespace tagwr
