// ID3Tag::writeV2 and ID3Tag::autoVersion: one complete ID3v2.3 or ID3v2.4
// tag (header, frames, padding, synchsafe size) at the current position of
// an open file.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "support/byte_order.h"
#include "support/file.h"
#include "support/format.h"
#include "support/log.h"
#include "support/strings.h"
#include "tag/id3_tag.h"
#include "tag/id3v2_write_frames.h"

namespace tagwr {
namespace {

bool hasText(const OwnedText& text) { return text != nullptr && text[0] != 0; }

bool hasTimestamp(const OwnedText& text) { return !timestampDisplay(text.get()).empty(); }

}  // namespace

int ID3Tag::autoVersion() const {
  const TagData& d = tagdata;
  // Every field that only a version 4 tag carries decides for version 4;
  // a version 3 tag would silently drop it.
  if (hasTimestamp(d.recordtime) || hasTimestamp(d.releasetime) || hasText(d.mood) ||
      hasText(d.producednotice)) {
    return 4;
  }
  return 3;
}

std::vector<std::uint8_t> ID3Tag::renderV2(int version, bool trim, int replaceMode) const {
  if (version <= 2) version = autoVersion();
  if (version > 4) version = 4;
  const std::vector<FrameBytes> frames = renderV2Frames(*this, version, trim, replaceMode);
  std::uint64_t framesSize = 0;
  for (const FrameBytes& frame : frames) framesSize += frame.size();
  const std::uint64_t padding = v2PaddingFor(framesSize);
  const std::uint64_t size = framesSize + padding;
  if (size > kMaxSynchsafe) {
    logMessage(kLogError, "Failed to save the version 2 tag data");
    return {};
  }
  std::vector<std::uint8_t> bytes = {'I', 'D', '3', static_cast<std::uint8_t>(version), 0, 0};
  bytes.resize(kV2HeaderSize);
  writeSynchsafe32(bytes.data() + 6, static_cast<std::uint32_t>(size));
  bytes.reserve(kV2HeaderSize + size);
  for (const FrameBytes& frame : frames) bytes.insert(bytes.end(), frame.begin(), frame.end());
  bytes.resize(kV2HeaderSize + size, 0);
  return bytes;
}

std::uint32_t ID3Tag::writeV2(File& file, int version, bool trim, int replaceMode) const {
  if (version <= 2) version = autoVersion();
  // Frames are laid out by the version 4 rules for any later version too, so
  // the header says 4 and readers take it as the tag it is.
  if (version > 4) version = 4;

  const std::int64_t start = file.tell();
  if (start < 0) {
    logMessage(kLogError, "Failed to save the version 2 tag data");
    return 0;
  }
  const std::vector<FrameBytes> frames = renderV2Frames(*this, version, trim, replaceMode);
  std::uint64_t framesSize = 0;
  for (const FrameBytes& frame : frames) framesSize += frame.size();
  const std::uint64_t padding = v2PaddingFor(framesSize);
  const std::uint64_t size = framesSize + padding;
  if (size > kMaxSynchsafe) {
    logMessage(kLogError, "Failed to save the version 2 tag data");
    return 0;
  }

  const std::uint8_t header[kV2HeaderSize] = {'I', 'D', '3', static_cast<std::uint8_t>(version)};
  if (!file.writeAll(header, sizeof header)) return 0;
  for (const FrameBytes& frame : frames) {
    if (!file.writeAll(frame.data(), frame.size())) return 0;
  }
  const std::vector<std::uint8_t> zeros(padding, 0);
  if (!file.writeAll(zeros.data(), zeros.size())) return 0;

  std::uint8_t sizeBytes[4];
  writeSynchsafe32(sizeBytes, static_cast<std::uint32_t>(size));
  if (file.seek(start + 6) < 0 || !file.writeAll(sizeBytes, sizeof sizeBytes)) {
    logMessage(kLogError, "Failed to write the syncsafe size %u (error: %s)",
               static_cast<unsigned>(size), systemErrorText(file.error()).c_str());
    return 0;
  }
  const std::int64_t end = start + static_cast<std::int64_t>(kV2HeaderSize + size);
  if (file.seek(end) != end) return 0;
  return static_cast<std::uint32_t>(kV2HeaderSize + size);
}

}  // namespace tagwr
