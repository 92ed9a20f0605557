/*
 * Decides whether the first bytes of a file fit the type its extension gives. It also turns an
 * ID3v2 header into the size of the tag and the size of everything the tag occupies.
 * checkTrackContent tests the case-insensitive magic words first and only then scans for an MPEG
 * frame sync. v2TagExtentAt reads the header bytes from the file and passes them to v2TagExtent.
 */
#include "tag/track_open_checks.h"

#include <cctype>

#include "support/byte_order.h"
#include "support/log.h"

namespace tagwr {
namespace {

constexpr int kNewestMajorVersion = 4;
constexpr std::uint8_t kKnownHeaderFlags = 0x80 | 0x40 | 0x10;
constexpr std::uint8_t kFooterFlag = 0x10;

bool equalsIgnoreCase(const std::uint8_t* bytes, const char* text, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (std::tolower(bytes[i]) != std::tolower(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

bool isFrameSync(std::uint8_t first, std::uint8_t second) {
  return first == 0xFF && second >= 0xE0;
}

// Layer field 01 (Layer III) or 11 (Layer I).
bool isLayerOneOrThree(std::uint8_t second) { return (second & 0x02) != 0; }

bool hasFrameSync(const std::uint8_t* bytes, std::size_t size, TrackFileType type) {
  bool remembered = false;
  // Each pair is bytes i-1 and i. A Layer II sync only sets `remembered`, and the next pair
  // without a sync clears it, so that sync counts only as the last pair. For example, 0xFF 0xFD is
  // Layer II (0xFD & 0x06 is 0x04) and 0xFF 0xFB is Layer III.
  for (std::size_t i = 1; i < size; ++i) {
    if (!isFrameSync(bytes[i - 1], bytes[i])) {
      remembered = false;
      continue;
    }
    if (type == TrackFileType::Tdf || isLayerOneOrThree(bytes[i])) return true;
    remembered = true;
  }
  return remembered;
}

}  // namespace

V2TagExtent v2TagExtent(const std::uint8_t* header, std::size_t available) {
  V2TagExtent extent;
  if (header == nullptr || available < kV2HeaderSize || header[0] != 'I' || header[1] != 'D' ||
      header[2] != '3') {
    return extent;
  }
  const int major = header[3];
  if (major > kNewestMajorVersion) {
    logMessage(kLogError, "ID3 tag version 2.%d is incompatible (max 2.%d)", major,
               kNewestMajorVersion);
  }
  const std::uint8_t flags = header[5];
  // A flags byte with one of the known bits passes even when unknown bits are set as well.
  if (flags != 0 && (flags & kKnownHeaderFlags) == 0) return extent;
  // Size bytes 00 00 02 01 give 2 * 128 + 1 = 257, so tagSize is 267. A 2.4 tag with flag 0x10
  // then occupies 277, and a 2.3 tag with that flag gets no footer.
  extent.tagSize = kV2HeaderSize + readSynchsafe32(header + 6);
  extent.totalSize = extent.tagSize;
  if ((flags & kFooterFlag) != 0 && major >= kNewestMajorVersion) {
    extent.totalSize += kV2FooterSize;
  }
  return extent;
}

V2TagExtent v2TagExtentAt(File& file, std::uint64_t offset) {
  std::uint8_t header[kV2HeaderSize];
  // A short read near the end of the file leaves fewer than 10 bytes, which v2TagExtent treats as
  // no tag.
  const std::size_t n = file.readAt(header, sizeof header, offset);
  return v2TagExtent(header, n);
}

bool checkTrackContent(const std::uint8_t* bytes, std::size_t size, TrackFileType type) {
  if (size > kContentProbeSize) size = kContentProbeSize;
  std::uint8_t first[4] = {};
  for (std::size_t i = 0; i < 4 && i < size; ++i) first[i] = bytes[i];
  if (type == TrackFileType::Aiff) {
    if (size >= 4 && equalsIgnoreCase(bytes, "FORM", 4)) return true;
    logMessage(kLogError, "File is not a valid AIFF file (0x%02X%02X%02X%02X)", first[0], first[1],
               first[2], first[3]);
    return false;
  }
  if (size >= 3 && equalsIgnoreCase(bytes, "ID3", 3)) return true;
  if (size >= 8 && equalsIgnoreCase(bytes + 4, "ftyp", 4)) {
    logMessage(kLogError, "File appears to be an MP4 not a valid MP3 file");
    return false;
  }
  if (hasFrameSync(bytes, size, type)) return true;
  logMessage(kLogError, "File is not a valid MP3 file (0x%02X%02X%02X%02X)", first[0], first[1],
             first[2], first[3]);
  return false;
}

}  // namespace tagwr
