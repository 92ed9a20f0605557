#include "mpeg/stream_check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "mpeg/crc16.h"
#include "mpeg/stream_messages.h"
#include "mpeg/stream_output.h"
#include "support/byte_order.h"

namespace tagwr {
namespace {

constexpr std::int64_t kId3v1Size = 128;
constexpr std::int64_t kId3v2HeaderSize = 10;
constexpr std::uint8_t kId3v2FooterFlag = 0x10;
constexpr std::int64_t kApeHeaderSize = 32;
constexpr std::int64_t kApeMinimum = 16;  // identifier, version and size
// Frames that must follow back to back where a stream is picked up again.
constexpr int kRunAtStart = 8;
constexpr int kRunElsewhere = 6;
// Header position of a VBRI header in the first frame, and of its byte and
// frame counts within it.
constexpr std::int64_t kVbriOffset = 36;
constexpr std::int64_t kVbriBytesField = 10;
constexpr std::int64_t kVbriFramesField = 14;
// Xing/Info header: identifier, 32-bit flags (low two bits used in byte 7),
// then the frame count and/or the byte count.
constexpr std::int64_t kXingFlagsByte = 7;
constexpr std::int64_t kXingFirstField = 8;

bool hasId(const std::uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// Records a parsed header in the state, in the order that decides what a
// rejected header leaves behind: the CRC flag always, the kind counter once
// the kind is known, the bit-rate comparison once the bit rate is valid, the
// rest only for a valid header.
void recordHeader(StreamCheckState& state, const StreamHeader& header) {
  state.frameHasCrc = header.hasCrc;
  if (header.hasCrc) state.crcSeen = true;
  if (header.stage == StreamHeader::Stage::kBadKind) return;
  ++state.frames[header.kind];
  if (header.stage == StreamHeader::Stage::kBadBitrate) return;
  if (state.previousBitrate > 0 && state.previousBitrate != header.bitrateKbps) state.isVbr = true;
  state.previousBitrate = header.bitrateKbps;
  if (header.stage == StreamHeader::Stage::kBadFrequency) return;
  state.notMono = !header.mono;
  state.lastVersionClass = header.versionClass;
  state.lastLayer = header.layer;
  state.totalBytes += header.length;
}

// One analysis pass; see analyseStream.
class StreamWalk {
 public:
  StreamWalk(const std::uint8_t* data, std::uint64_t size, StreamCheckState& state,
             std::ostream& messages, RepairOutput* output)
      : data_(data),
        end_(static_cast<std::int64_t>(size)),
        state_(state),
        messages_(messages),
        output_(output) {}

  bool run();

 private:
  enum class Block { kNone, kTag, kFrame };

  bool repairing() const { return output_ != nullptr; }
  void warn(const char* text);

  std::int64_t findTags();
  std::int64_t riffDataChunk(std::int64_t pos);
  bool acceptFrame(std::int64_t pos, const StreamHeader& header);
  void readVbrHeader(std::int64_t pos, const StreamHeader& header);
  bool resynchronises(std::int64_t candidate, int run) const;
  std::int64_t resynchronise(std::int64_t start, int run) const;

  bool writeBlock(const std::uint8_t* bytes, std::int64_t count, Block kind);
  bool takeBackFrame();
  bool finishRepair();

  const std::uint8_t* data_;
  std::int64_t end_;
  StreamCheckState& state_;
  std::ostream& messages_;
  RepairOutput* output_;

  std::int64_t v1Offset_ = -1;
  std::int64_t lastFrame_ = 0;
  bool firstSeen_ = false;
  std::int64_t apeEnd_ = 0;  // end of the furthest APE tag met

  // Repair output bookkeeping.
  Block lastBlock_ = Block::kNone;
  std::uint64_t lastBlockSize_ = 0;
  std::int64_t lastFrameLength_ = 0;
  std::int64_t framesWritten_ = 0;
  std::int64_t firstFrameOutput_ = -1;
  bool firstFrameGone_ = false;
  std::int64_t vbrFieldOffset_ = -1;  // of the first count field, within the first frame
  std::vector<std::uint8_t> scratch_;
};

void StreamWalk::warn(const char* text) {
  if (!repairing()) streamMessage(messages_, kStreamWarning, "%s", text);
  ++state_.problems;
}

// Finds the ID3v1 tag at the end and the ID3v2 tag at the start; returns
// the offset where the walk begins.
std::int64_t StreamWalk::findTags() {
  if (end_ >= kId3v1Size && std::memcmp(data_ + end_ - kId3v1Size, "TAG", 3) == 0) {
    state_.id3v1Count = 1;
    end_ -= kId3v1Size;
    v1Offset_ = end_;
  }
  if (end_ > 3 && std::memcmp(data_, "ID3", 3) == 0) {
    if (end_ < kId3v2HeaderSize) {
      state_.truncatedOffset = 0;
      return 0;
    }
    ++state_.id3v2Count;
    // The size bytes are summed as they stand, top bits included.
    std::int64_t tagEnd = kId3v2HeaderSize + (std::int64_t{data_[6]} << 21) +
                          (std::int64_t{data_[7]} << 14) + (std::int64_t{data_[8]} << 7) + data_[9];
    if (data_[5] & kId3v2FooterFlag) tagEnd += kId3v2HeaderSize;
    return tagEnd;
  }
  return 0;
}

// For a "RIFF" header at `pos`: the offset of the body of its WAVE "data"
// chunk (lowering the end of the region to the chunk's end), or -1.
std::int64_t StreamWalk::riffDataChunk(std::int64_t pos) {
  if (end_ - pos < 12 || !hasId(data_ + pos + 8, "WAVE")) return -1;
  std::int64_t chunk = pos + 12;
  while (end_ - chunk >= 8) {
    const std::int64_t size = readLE32(data_ + chunk + 4);
    if (hasId(data_ + chunk, "data")) {
      end_ = std::min(end_, chunk + 8 + size);
      return chunk + 8;
    }
    chunk += 8 + size + (size & 1);
  }
  return -1;
}

bool StreamWalk::acceptFrame(std::int64_t pos, const StreamHeader& header) {
  bool crcWrong = false;
  std::uint16_t crc = 0;
  const std::int64_t crcSpan = 6 + header.sideInfoBytes;
  if (header.layer == 3 && header.hasCrc && pos + header.length <= end_ &&
      crcSpan <= header.length) {
    const std::uint8_t* frame = data_ + pos;
    crc = mpegCrc16(frame + 2, 2);
    crc = mpegCrc16(frame + 6, static_cast<std::size_t>(header.sideInfoBytes), crc);
    if (crc != readBE16(frame + 4)) {
      crcWrong = true;
      ++state_.crcErrors;
      state_.crcMismatch = true;
    }
  }

  if (repairing()) {
    if (!firstSeen_) firstFrameOutput_ = static_cast<std::int64_t>(output_->position());
    const std::int64_t count = std::min(header.length, end_ - pos);
    const std::uint8_t* bytes = data_ + pos;
    if (crcWrong) {
      // The input stays untouched; the corrected frame is written from a copy.
      scratch_.assign(bytes, bytes + count);
      writeBE16(scratch_.data() + 4, crc);
      bytes = scratch_.data();
    }
    if (!writeBlock(bytes, count, Block::kFrame)) return false;
    lastFrameLength_ = header.length;
    ++framesWritten_;
  }

  lastFrame_ = pos;
  if (!firstSeen_) {
    readVbrHeader(pos, header);
    firstSeen_ = true;
  }
  return true;
}

// Looks for a Xing/Info header after the side information of the first
// frame and, failing that, for a VBRI header at its fixed place. Only bytes
// of the frame itself (within the region) are read; a count field that
// would lie beyond them counts as absent.
void StreamWalk::readVbrHeader(std::int64_t pos, const StreamHeader& header) {
  const std::int64_t limit = std::min(pos + header.length, end_);
  const std::int64_t xing = pos + 4 + header.sideInfoBytes;
  if (limit - xing >= kXingFirstField &&
      (hasId(data_ + xing, "Xing") || hasId(data_ + xing, "Info"))) {
    state_.hasVbrHeader = true;
    state_.isXingHeader = true;
    const int flags = data_[xing + kXingFlagsByte] & 0x03;
    std::int64_t field = xing + kXingFirstField;
    vbrFieldOffset_ = field - pos;
    if ((flags & 1) && limit - field >= 4) {
      state_.headerHasFrames = true;
      state_.headerFrames = readBE32(data_ + field);
      field += 4;
    }
    if ((flags & 2) && limit - field >= 4) {
      state_.headerHasBytes = true;
      state_.headerBytes = readBE32(data_ + field);
    }
    return;
  }
  const std::int64_t vbri = pos + kVbriOffset;
  if (limit - vbri >= 4 && hasId(data_ + vbri, "VBRI")) {
    state_.hasVbrHeader = true;
    state_.isXingHeader = false;
    if (limit - vbri >= kVbriFramesField + 4) {
      state_.headerHasBytes = true;
      state_.headerBytes = readBE32(data_ + vbri + kVbriBytesField);
      state_.headerHasFrames = true;
      state_.headerFrames = readBE32(data_ + vbri + kVbriFramesField);
      vbrFieldOffset_ = kVbriOffset + kVbriBytesField;
    }
  }
}

// True when a frame of the same version and layer starts at `candidate` and
// `run` - 1 more follow it back to back, each header starting at least 4
// bytes before the end.
bool StreamWalk::resynchronises(std::int64_t candidate, int run) const {
  const std::uint8_t* p = data_ + candidate;
  if (!hasStreamSync(p)) return false;
  const StreamHeader first = decodeStreamHeader(p);
  if (!first.valid()) return false;
  std::int64_t next = candidate + first.length;
  for (int i = 1; i < run; ++i) {
    if (end_ - next < 4 || !hasStreamSync(data_ + next)) return false;
    const StreamHeader header = decodeStreamHeader(data_ + next);
    if (!header.valid() || header.versionClass != first.versionClass ||
        header.layer != first.layer) {
      return false;
    }
    next += header.length;
  }
  return true;
}

// The first offset from `start` where a run of `run` frames begins, or -1.
std::int64_t StreamWalk::resynchronise(std::int64_t start, int run) const {
  const std::int64_t last = end_ - 4;  // last offset with a whole header before the end
  for (std::int64_t pos = std::max<std::int64_t>(start, 0); pos <= last; ++pos) {
    const void* hit = std::memchr(data_ + pos, 0xFF, static_cast<std::size_t>(last - pos + 1));
    if (hit == nullptr) return -1;
    pos = static_cast<const std::uint8_t*>(hit) - data_;
    if (resynchronises(pos, run)) return pos;
  }
  return -1;
}

bool StreamWalk::writeBlock(const std::uint8_t* bytes, std::int64_t count, Block kind) {
  if (count < 0) count = 0;
  if (!output_->write(bytes, static_cast<std::size_t>(count))) return false;
  lastBlock_ = kind;
  lastBlockSize_ = static_cast<std::uint64_t>(count);
  return true;
}

// Takes the last written block back out of the output when it is a frame.
// A tag is never taken back: the data that follows it is dropped instead.
bool StreamWalk::takeBackFrame() {
  if (lastBlock_ != Block::kFrame) return true;
  if (!output_->rewind(output_->position() - lastBlockSize_)) return false;
  lastBlock_ = Block::kNone;
  ++state_.droppedFrames;
  state_.totalBytes -= lastFrameLength_;
  if (--framesWritten_ == 0) firstFrameGone_ = true;
  return true;
}

// After the walk of a repair pass: drops a frame cut short, appends the
// ID3v1 tag, cuts the output there and rewrites the counts of the VBR header
// of the first frame, when that frame is still in the output.
bool StreamWalk::finishRepair() {
  if (state_.truncatedOffset >= 0 && !takeBackFrame()) return false;
  if (state_.id3v1Count > 0 && !writeBlock(data_ + v1Offset_, kId3v1Size, Block::kTag)) {
    return false;
  }
  if (!output_->truncate()) return false;

  if (state_.hasVbrHeader && vbrFieldOffset_ >= 0 && firstFrameOutput_ >= 0 && !firstFrameGone_) {
    const std::uint64_t at = static_cast<std::uint64_t>(firstFrameOutput_ + vbrFieldOffset_);
    // Frames actually written; bytes of those frames. Xing fields are 32 bits.
    const auto field = [](std::int64_t value) {
      return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, UINT32_MAX));
    };
    std::uint8_t counts[8];
    std::size_t length = 0;
    const auto append = [&](std::int64_t value) {
      writeBE32(counts + length, field(value));
      length += 4;
    };
    if (state_.isXingHeader) {
      if (state_.headerHasFrames) append(framesWritten_);
      if (state_.headerHasBytes) append(state_.totalBytes);
    } else {
      append(state_.totalBytes);
      append(framesWritten_);
    }
    if (length > 0 && !output_->patch(at, counts, length)) return false;
  }
  state_.keptFrames = framesWritten_;
  state_.problems = 1;
  return true;
}

bool StreamWalk::run() {
  state_ = StreamCheckState{};
  std::int64_t pos = findTags();
  if (repairing() && pos > 0 && !writeBlock(data_, std::min(pos, end_), Block::kTag)) {
    return false;
  }

  while (pos != end_) {
    if (end_ - pos < 4) {
      state_.truncatedOffset = pos;
      break;
    }
    const std::uint8_t* p = data_ + pos;
    if (!firstSeen_ && hasId(p, "RIFF")) {
      state_.riffOffset = pos;
      const std::int64_t body = riffDataChunk(pos);
      if (body >= 0) {
        pos = body;
        continue;
      }
    }
    if (hasStreamSync(p)) {
      const StreamHeader header = decodeStreamHeader(p);
      recordHeader(state_, header);
      if (header.valid()) {
        if (!acceptFrame(pos, header)) return false;
        pos += header.length;
        continue;
      }
    }
    if (hasId(p, "APET")) {
      if (end_ - pos < kApeMinimum) {
        state_.truncatedOffset = pos;
        break;
      }
      const std::int64_t length = std::int64_t{readLE32(p + 12)} + kApeHeaderSize;
      // After a step back into the last frame the walk can meet a tag it has
      // already passed: it is neither counted nor written again.
      if (pos >= apeEnd_) {
        ++state_.apeCount;
        if (repairing() && !writeBlock(p, std::min(length, end_ - pos), Block::kTag)) return false;
        apeEnd_ = pos + length;
      }
      pos += length;
      continue;
    }

    // Invalid data. The frame before it may be damaged as well.
    if (repairing() && !takeBackFrame()) return false;
    if (pos == 0) {
      const std::int64_t found = resynchronise(0, kRunAtStart);
      if (found < 0) {
        state_.unknownFormat = 0;
        break;
      }
      warn("Invalid data at the beginning of the file");
      pos = found;
      continue;
    }
    const std::int64_t found = resynchronise(firstSeen_ ? lastFrame_ + 1 : pos, kRunElsewhere);
    if (found < 0) {
      warn("Invalid data at the end of the file");
      break;
    }
    warn("An MPEG stream error has been detected");
    pos = found;
  }

  return !repairing() || finishRepair();
}

}  // namespace

std::int64_t StreamCheckState::totalFrames() const {
  return std::accumulate(frames.begin(), frames.end(), std::int64_t{0});
}

bool analyseStream(const std::uint8_t* data, std::uint64_t size, StreamCheckState& state,
                   std::ostream& messages, RepairOutput* output) {
  return StreamWalk(data, size, state, messages, output).run();
}

}  // namespace tagwr
