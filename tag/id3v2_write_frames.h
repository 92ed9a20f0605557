// Rendering the frames of an ID3v2.3 or ID3v2.4 tag from a track's TagData:
// the fixed frame order, every payload form, trimming, the replace modes and
// the frames only version 4 can hold. What was read with a value is written
// back with it: picture types and descriptions, comment and lyrics languages
// and descriptors, the popularimeter's e-mail and play counter, and every
// value of a text frame (split for version 4, joined with "/" for version 3,
// see tag/text_values.h). Each frame comes out whole (header and payload) so
// that the writer can put it on disk with one call. Nothing here touches a
// file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tag/track_open_checks.h"

namespace tagwr {

class ID3Tag;
struct TagData;

using FrameBytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kV2FrameHeaderSize = 10;
inline constexpr std::size_t kV2PaddingBlock = 128;
inline constexpr std::size_t kV2MinimumPadding = 10;

// The frames of `tag` in writing order for `version` (3 or 4). `trim`
// removes white space around the text of "T" frames (not TXXX, TCMP, TRTG,
// TSWC); `replaceMode` 1 and 2 add the user texts (TXXX) and the retained
// frames, 0 leaves them out. Absent and empty values produce no frame.
std::vector<FrameBytes> renderV2Frames(const ID3Tag& tag, int version, bool trim, int replaceMode);

// Zero bytes that follow `framesSize` bytes of frames so that header, frames
// and padding fill a whole number of 128-byte blocks with at least 10 bytes
// of padding (10 to 137 bytes).
std::size_t v2PaddingFor(std::uint64_t framesSize);

// The year TYER carries in `version`: `year` (at most 4 characters, trimmed
// with `trim`); in version 3, when that is empty, the leading 4-digit year of
// the record time, since TDRC itself is not written there. "" when none.
std::string yearForVersion(const TagData& data, int version, bool trim);

// The year a tag written from `data` in either version gives back: `year`,
// or when that is empty the leading 4-digit year of the record time, which
// version 3 writes as TYER and the reader takes from TDRC in version 4.
std::string yearAsRead(const TagData& data);

// True when `id` is a 4-character frame identifier of capital letters and
// digits, the only form a frame header can carry.
bool isWritableFrameId(const char* id);

}  // namespace tagwr
