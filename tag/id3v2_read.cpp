// ID3v2 tag reading: the tag header, undoing unsynchronisation, the
// extended header, and the walk over the frames. The content of each frame
// is handled by readFrameFields; frames it does not take are kept verbatim
// in `privdata` or dropped, as `tagtype` says.
//
// Frame headers:
//   2.2            3-byte identifier, 3-byte big-endian size, no flags
//   2.3            4-byte identifier, 4-byte big-endian size, 2 flag bytes
//   2.4 and later  4-byte identifier, 4-byte synchsafe size, 2 flag bytes
// Some writers put plain big-endian sizes into 2.4 frames; when the synchsafe
// reading of a size does not land on a plausible next frame, the plain
// reading is tried.

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "support/byte_order.h"
#include "support/log.h"
#include "tag/id3_tag.h"
#include "tag/id3v2_read_frames.h"
#include "tag/id3v2_read_ids.h"
#include "tag/id3v2_read_text.h"

namespace tagwr {
namespace {

constexpr std::size_t kTagHeaderSize = 10;
constexpr int kNewestMajorVersion = 4;
constexpr std::uint8_t kTagUnsynchronised = 0x80;
constexpr std::uint8_t kTagExtendedHeader = 0x40;
constexpr std::uint16_t kFrameDataLengthIndicator = 0x0001;
constexpr std::uint16_t kFrameUnsynchronised = 0x0002;
constexpr std::size_t kDataLengthIndicatorSize = 4;
constexpr std::size_t kInitialBufferSize = 256;

// Removes the zero byte that unsynchronisation put after every 0xFF byte.
// Works in place; returns the new size.
std::size_t resynchronise(std::uint8_t* data, std::size_t size) {
  std::size_t out = 0;
  for (std::size_t i = 0; i < size; ++i) {
    data[out++] = data[i];
    if (data[i] == 0xFF && i + 1 < size && data[i + 1] == 0) ++i;
  }
  return out;
}

bool isLetterOrDigit(std::uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The frame data buffer, reused for every frame and grown only when a larger
// frame arrives. Its capacity always has kFrameSlackBytes to spare.
class FrameBuffer {
 public:
  FrameBuffer() : data_(new (std::nothrow) std::uint8_t[kInitialBufferSize + kFrameSlackBytes]) {
    if (data_ != nullptr) capacity_ = kInitialBufferSize;
  }

  // False when the memory cannot be had (the buffer stays as it was).
  bool reserve(std::size_t size) {
    if (size <= capacity_) return true;
    std::unique_ptr<std::uint8_t[]> larger(new (std::nothrow)
                                               std::uint8_t[size + kFrameSlackBytes]);
    if (larger == nullptr) return false;
    data_ = std::move(larger);
    capacity_ = size;
    return true;
  }

  std::size_t capacity() const { return capacity_; }

  // Copies `size` bytes (at most the capacity) followed by the slack zeros.
  void fill(const std::uint8_t* source, std::size_t size) {
    std::memcpy(data_.get(), source, size);
    terminate(size);
  }
  void terminate(std::size_t size) { std::memset(data_.get() + size, 0, kFrameSlackBytes); }
  std::uint8_t* data() { return data_.get(); }

 private:
  std::unique_ptr<std::uint8_t[]> data_;
  std::size_t capacity_ = 0;
};

// One pass over the frames of a tag.
class FrameWalker {
 public:
  FrameWalker(ID3Tag& tag, const std::uint8_t* bytes, std::size_t length, bool unsyncFrames,
              bool allowUnicode)
      : bytes_(bytes),
        length_(length),
        version_(tag.version),
        shortFrames_(tag.version <= 2),
        synchsafeSizes_(tag.version >= 4),
        unsyncFrames_(unsyncFrames),
        context_{tag.tagdata, tag.tagtype, allowUnicode} {}

  // Reads frames from `pos` to the end of the tag or the first structural
  // error. False only when the tag position could not be confirmed after a
  // frame read with a plain size: the tag then does not count as loaded.
  bool walk(std::size_t pos);

 private:
  struct Header {
    std::string id;
    std::uint32_t size = 0;
    std::uint32_t plainSize = 0;  // 2.4: the size bytes read as a plain integer
    std::uint16_t flags = 0;
    std::size_t dataStart = 0;
  };
  enum class Step { kNext, kEnd, kInvalid };

  Step readHeader(std::size_t pos, Header& header);
  Step readFrame(std::size_t& pos);
  bool plausibleFrameStart(std::size_t pos) const;
  void keepUntaken(const FrameData& frame, bool standard);

  const std::uint8_t* bytes_;
  const std::size_t length_;
  const int version_;
  const bool shortFrames_;
  const bool synchsafeSizes_;
  const bool unsyncFrames_;
  FrameReadContext context_;
  FrameBuffer buffer_;
};

bool FrameWalker::walk(std::size_t pos) {
  if (buffer_.capacity() == 0) {
    logMessage(kLogError, "Failed to allocate a frame buffer of size %d", 0);
    return true;
  }
  while (pos < length_) {
    const Step step = readFrame(pos);
    if (step == Step::kEnd) return true;
    if (step == Step::kInvalid) return false;
  }
  return true;
}

FrameWalker::Step FrameWalker::readHeader(std::size_t pos, Header& header) {
  const std::size_t remaining = length_ - pos;
  const std::uint8_t* p = bytes_ + pos;
  // A zero byte where an identifier should begin is padding.
  if (p[0] == 0) return Step::kEnd;
  if (shortFrames_) {
    if (remaining < 4) {
      logMessage(kLogError, "Failed to read the 2.2 frame ID (%zu:%zu)", length_, pos + 4);
      return Step::kEnd;
    }
    if (remaining < 6) {
      logMessage(kLogError, "Failed to get the frame size (%zu:%zu)", length_, pos + 6);
      return Step::kEnd;
    }
    header.id.assign(reinterpret_cast<const char*>(p),
                     strnlen(reinterpret_cast<const char*>(p), 3));
    header.size = readBE24(p + 3);
    header.plainSize = header.size;
    header.dataStart = pos + 6;
    return Step::kNext;
  }
  if (remaining < 4) {
    logMessage(kLogError, "Failed to get the 2.%d frame ID (%zu:%zu)", version_, length_, pos + 4);
    return Step::kEnd;
  }
  header.id.assign(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), 4));
  if (remaining < 10) {
    logMessage(kLogError, "Failed to get the frame size (%zu:%zu)", length_, pos + 10);
    return Step::kEnd;
  }
  header.plainSize = readBE32(p + 4);
  header.size = synchsafeSizes_ ? readSynchsafe32(p + 4) : header.plainSize;
  header.flags = readBE16(p + 8);
  header.dataStart = pos + 10;
  return Step::kNext;
}

// The bytes at `pos` can begin the next frame: the end of the tag, padding,
// or four letters or digits.
bool FrameWalker::plausibleFrameStart(std::size_t pos) const {
  if (pos >= length_ || bytes_[pos] == 0) return true;
  if (length_ - pos < 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    if (!isLetterOrDigit(bytes_[pos + i])) return false;
  }
  return true;
}

FrameWalker::Step FrameWalker::readFrame(std::size_t& pos) {
  Header header;
  const Step step = readHeader(pos, header);
  if (step != Step::kNext) return step;

  const std::string shownId = printableFrameId(header.id);
  const bool standard = isStandardFrameId(header.id, version_);
  if (!standard) {
    logMessage(kLogError, "Non-standard 2.%d tag ID found '%s' (size %u)", version_,
               shownId.c_str(), header.size);
  }
  if (header.size == 0 || header.size > length_) {
    logMessage(kLogError, "Tag 2.%d frame %s size error (%u, max %lu)", version_, shownId.c_str(),
               header.size, static_cast<unsigned long>(length_));
    return Step::kEnd;
  }

  // Sizes count the whole frame data; the data length indicator (2.4) is
  // four bytes in front of the data proper.
  const std::size_t frameStart = header.dataStart;
  std::size_t size = header.size;
  std::size_t plainSize = header.plainSize;
  std::size_t dataStart = frameStart;
  const bool indicator = synchsafeSizes_ && (header.flags & kFrameDataLengthIndicator) != 0;
  const std::size_t remainingFromFrame = length_ - frameStart;
  if (indicator) {
    if (size < kDataLengthIndicatorSize) {
      logMessage(kLogError, "Frame buffer size mismatch (%zu:%zu %zu)", size, buffer_.capacity(),
                 remainingFromFrame);
      return Step::kEnd;
    }
    size -= kDataLengthIndicatorSize;
    plainSize -= kDataLengthIndicatorSize;
    dataStart += kDataLengthIndicatorSize;
  }
  const std::size_t remaining = dataStart <= length_ ? length_ - dataStart : 0;

  // Large enough for either reading of the size, but never for more bytes
  // than the tag still holds.
  std::size_t wanted = size > plainSize ? size : plainSize;
  if (wanted > remaining) wanted = remaining;
  const std::size_t held = buffer_.capacity();
  if (!buffer_.reserve(wanted)) {
    logMessage(kLogError, "Failed to allocate a frame buffer of size %zu", held);
    return Step::kEnd;
  }
  if (buffer_.capacity() < size || remaining < size) {
    logMessage(kLogError, "Frame buffer size mismatch (%zu:%zu %zu)", size, buffer_.capacity(),
               remaining);
    return Step::kEnd;
  }
  buffer_.fill(bytes_ + dataStart, size);
  pos = dataStart + size;

  if (synchsafeSizes_ && pos < length_ && header.plainSize != header.size &&
      !plausibleFrameStart(pos)) {
    const std::uint64_t plainEnd = static_cast<std::uint64_t>(frameStart) + header.plainSize;
    if (plainEnd > length_) {
      logMessage(kLogError, "Failed to read the 2.%d non-syncsafe frame (%zu:%llu)", version_,
                 length_, static_cast<unsigned long long>(plainEnd));
      return Step::kEnd;
    }
    size = plainSize;
    buffer_.fill(bytes_ + dataStart, size);
    pos = static_cast<std::size_t>(plainEnd);
    if (!plausibleFrameStart(pos)) {
      logMessage(kLogError, "Failed to validate the tag position after a non-syncsafe frame");
      return Step::kInvalid;
    }
  }

  if (synchsafeSizes_ && (unsyncFrames_ || (header.flags & kFrameUnsynchronised) != 0)) {
    size = resynchronise(buffer_.data(), size);
    buffer_.terminate(size);
  }

  const FrameData frame{header.id, buffer_.data(), size};
  if (!readFrameFields(frame, context_)) keepUntaken(frame, standard);
  return Step::kNext;
}

void FrameWalker::keepUntaken(const FrameData& frame, bool standard) {
  const std::string shownId = printableFrameId(frame.id);
  if (context_.tagtype == 2) {
    logMessage(kLogStatus, "Adding unsupported but valid tag field '%s'", shownId.c_str());
  } else if (context_.tagtype == 1 && standard) {
    logMessage(kLogStatus, "Adding non-standard tag field '%s'", shownId.c_str());
  } else {
    return;
  }
  if (shortFrames_) {
    // ID3v2.2 frames cannot be written back into a 2.3 or 2.4 tag as they are.
    if (standard) {
      logMessage(kLogWarning,
                 "Copying all tag data is not supported for frame ID %s in version 2.%d",
                 shownId.c_str(), version_);
    }
    return;
  }
  if (frame.size > static_cast<std::size_t>(INT32_MAX)) return;
  auto entry = PrivateFrameEntry::make(std::string(frame.id).c_str(), frame.data,
                                       static_cast<std::int32_t>(frame.size));
  if (entry == nullptr) return;
  TagData& tagdata = context_.tagdata;
  if (tagdata.privdata == nullptr) tagdata.privdata = std::make_unique<PrivateDataArray>();
  tagdata.privdata->append(std::move(entry));
}

}  // namespace

bool ID3Tag::readV2(const std::uint8_t* buffer, std::size_t length, bool allowUnicode) {
  if (buffer == nullptr || length < kTagHeaderSize) return true;
  version = buffer[3];
  if (version > kNewestMajorVersion) {
    logMessage(kLogWarning, "Warning: Tag version 2.%d found (max allowed is 2.%d)", version,
               kNewestMajorVersion);
  }
  const std::uint8_t flags = buffer[5];
  const std::uint8_t* bytes = buffer;
  std::size_t tagLength = length;

  // Up to 2.3 unsynchronisation covers everything after the header, so it is
  // undone on a copy before anything else is read. From 2.4 on it is a
  // property of each frame, and the header flag says that all frames have it.
  std::unique_ptr<std::uint8_t[]> resynchronised;
  const bool unsynchronised = (flags & kTagUnsynchronised) != 0;
  if (unsynchronised && version < kNewestMajorVersion) {
    resynchronised.reset(new (std::nothrow) std::uint8_t[length]);
    if (resynchronised == nullptr) {
      logMessage(kLogError, "Failed to read the version 2 tag data (pos: %zu)", kTagHeaderSize);
      return true;
    }
    std::memcpy(resynchronised.get(), buffer, length);
    tagLength = kTagHeaderSize +
                resynchronise(resynchronised.get() + kTagHeaderSize, length - kTagHeaderSize);
    bytes = resynchronised.get();
  }

  std::size_t framesStart = kTagHeaderSize;
  if ((flags & kTagExtendedHeader) != 0 && version >= 3) {
    if (tagLength - kTagHeaderSize < 4) {
      framesStart = tagLength;
    } else if (version == 3) {
      // The 2.3 size leaves out its own four bytes.
      framesStart = kTagHeaderSize + 4 + static_cast<std::size_t>(readBE32(bytes + kTagHeaderSize));
    } else {
      framesStart = kTagHeaderSize + readSynchsafe32(bytes + kTagHeaderSize);
    }
  }

  FrameWalker walker(*this, bytes, tagLength, unsynchronised && version >= kNewestMajorVersion,
                     allowUnicode);
  v2loaded = walker.walk(framesStart);
  takeYearFromRecordTime(tagdata);
  return true;
}

}  // namespace tagwr
