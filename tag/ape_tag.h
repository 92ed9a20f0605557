// Finding an APEv2 tag at the end of an MP3 file, in front of the ID3v1
// block when there is one. The tag is a 32-byte header, the items and a
// 32-byte footer; header and footer begin with "APETAGEX" (any case), and
// the footer holds, after the preamble, a 4-byte version and the
// little-endian size of items plus footer. Only a tag with a header is
// recognised, so that removing it never cuts into audio data.
#pragma once

#include <cstdint>
#include <optional>

namespace tagwr {

class File;

inline constexpr std::uint64_t kApeFooterSize = 32;

struct ApeTagPlace {
  std::uint64_t start = 0;  // offset of the header
  std::uint64_t end = 0;    // offset after the footer
};

// Looks for the tag in `file` of `size` bytes. `error` receives the system
// error number of a failed read (0 otherwise); the result is then empty.
std::optional<ApeTagPlace> findApeTag(File& file, std::uint64_t size, int* error);

}  // namespace tagwr
