/*
 * Finds an APEv2 tag at the end of a file and cuts it off. findApeTag steps back over an ID3v1
 * block if isV1Block recognises one, then reads the footer in front of it. It takes the tag size
 * from the footer and confirms the preamble again at the header position that size points to.
 * removeApe opens the file read-write, runs that search, and truncates the file at the header it
 * returns.
 */
#include "tag/ape_tag.h"

#include <cerrno>
#include <cstring>

#include "support/byte_order.h"
#include "support/file.h"
#include "support/log.h"
#include "support/strings.h"
#include "tag/id3_tag.h"
#include "tag/id3v1.h"

namespace tagwr {
namespace {

constexpr char kPreamble[] = "APETAGEX";
constexpr std::size_t kPreambleSize = 8;
constexpr std::size_t kSizeOffset = 12;  // after the preamble and the version

// A short read with no recorded system error is reported as EIO, so callers can tell a failed read
// (error set) from a missing tag (error 0).
bool readExactly(File& file, void* buffer, std::size_t count, std::uint64_t offset, int* error) {
  if (file.readAt(buffer, count, offset) == count) return true;
  *error = file.error() != 0 ? file.error() : EIO;
  return false;
}

}  // namespace

std::optional<ApeTagPlace> findApeTag(File& file, std::uint64_t size, int* error) {
  *error = 0;
  // The number of bytes from the start of the footer to the end of the file.
  std::uint64_t tail = kApeFooterSize;
  if (size >= kV1BlockSize) {
    std::uint8_t marker[3];
    if (!readExactly(file, marker, sizeof marker, size - kV1BlockSize, error)) return std::nullopt;
    if (isV1Block(marker)) tail += kV1BlockSize;
  }
  // A file shorter than the footer, plus any ID3v1 block, holds no tag.
  if (size < tail) return std::nullopt;

  const std::uint64_t footer = size - tail;
  // These 16 bytes are the preamble, the 4-byte version and the 4-byte size.
  std::uint8_t head[16];
  if (!readExactly(file, head, sizeof head, footer, error)) return std::nullopt;
  if (compareIgnoreCaseN(reinterpret_cast<const char*>(head), kPreamble, kPreambleSize) != 0) {
    return std::nullopt;
  }
  // The size counts items and footer; the header lies in front of the items.
  const std::uint64_t tagSize = readLE32(head + kSizeOffset);
  // The size must cover at least the footer, and the header must fit in front of it; a footer at
  // 10,000 with a size of 2,032 puts the items at 8,000 and the header at 7,968.
  if (tagSize < kApeFooterSize || tagSize > footer) return std::nullopt;
  const std::uint64_t header = footer - tagSize;
  char preamble[kPreambleSize];
  if (!readExactly(file, preamble, sizeof preamble, header, error)) return std::nullopt;
  if (compareIgnoreCaseN(preamble, kPreamble, kPreambleSize) != 0) return std::nullopt;
  return ApeTagPlace{header, footer + kApeFooterSize};
}

bool ID3Tag::removeApe(const char* pathArg) {
  const char* target = pathArg != nullptr ? pathArg : path.get();
  // Refused unless ismp3 is set; pathArg, when given, takes the place of the stored path.
  if (!ismp3 || target == nullptr || target[0] == 0) return false;
  File file;
  if (!file.openRegular(target, O_RDWR)) {
    logMessage(kLogError, "Failed to open the file '%s' to remove the APE tag (error: %s)", target,
               systemErrorText(file.error()).c_str());
    return false;
  }
  const std::int64_t size = file.size();
  int error = 0;
  std::optional<ApeTagPlace> place;
  if (size >= 0) place = findApeTag(file, static_cast<std::uint64_t>(size), &error);
  // A failed size or read is logged as an error, while an absent tag returns false without a log.
  if (size < 0 || error != 0) {
    logMessage(kLogError, "Failed to remove the APE tag from '%s'", target);
    return false;
  }
  if (!place) return false;
  // Everything from the header on goes, the ID3v1 block behind the footer too.
  if (!file.truncate(place->start) || !file.close()) {
    logMessage(kLogError, "Failed to truncate the file '%s' after removing the APE tag (error: %s)",
               target, systemErrorText(file.error()).c_str());
    return false;
  }
  return true;
}

}  // namespace tagwr
