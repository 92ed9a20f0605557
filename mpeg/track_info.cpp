#include "mpeg/track_info.h"

#include <limits>
#include <vector>

#include "mpeg/buffered_reader.h"
#include "mpeg/encoder_text.h"
#include "mpeg/frame_header.h"
#include "mpeg/sampling.h"
#include "mpeg/track_names.h"
#include "support/byte_order.h"
#include "support/log.h"
#include "support/strings.h"

namespace tagwr {
namespace {

// The Xing/"Info" identifier sits behind the header and 32 bytes of MPEG-1
// stereo side information; the LAME text behind a full 120-byte Xing header.
// The probe uses these offsets for every version and mode.
constexpr std::uint64_t kVbrHeaderOffset = 36;
constexpr std::uint64_t kLameTextOffset = 156;
constexpr std::size_t kLameTextBytes = 255;
constexpr std::size_t kSignatureBytes = 9;  // "LAME" and a version such as 3.100

// Frame bodies are searched for an encoder text only among the first frames.
constexpr std::uint64_t kEncoderSearchFrames = 199;
// Frames shorter than this carry no room for a signature.
constexpr unsigned kMinSearchedFrameBytes = 13;
// Quick mode assumes CBR once this many frames have passed without a change.
constexpr std::uint64_t kQuickFrames = 1000;
// The frame buffer grows to the frame length plus this margin.
constexpr std::size_t kBufferMargin = 64;
constexpr std::size_t kMaxEncoderChars = 255;

enum class Outcome { kFound, kEnd, kReadError };

std::uint32_t saturatedFrameCount(std::uint64_t frames) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(frames < kMax ? frames : kMax);
}

class StreamScanner {
 public:
  StreamScanner(ByteSource& source, std::uint64_t fileSize, bool quick, MpegAudioInfo* info)
      : reader_(source), fileSize_(fileSize), quick_(quick), info_(info) {}

  // Runs the search, the walk and its restarts from `start`.
  Outcome run(std::uint64_t start);

  // True once a header has been decoded into the track information.
  bool headerDecoded() const { return headerDecoded_; }

 private:
  // Result of one frame walk.
  struct Walk {
    Outcome outcome = Outcome::kFound;
    bool restart = false;      // a frame with an unusable frequency: search again
    std::uint64_t end = 0;     // offset behind the last bytes read
    std::uint64_t frames = 0;  // frames counted
    std::uint64_t rateTotal = 0;
    std::uint64_t lengthTotal = 0;
    bool vbr = false;
    bool estimated = false;
  };

  // Copies up to `count` bytes at `offset`, none at or beyond the file size.
  // Returns the number copied or -1 on a read error.
  std::int64_t read(std::uint64_t offset, std::uint8_t* dest, std::size_t count);
  // The sliding search for a first header from `from`.
  Outcome findFirstHeader(std::uint64_t from, std::uint64_t* headerOffset);
  // The Xing/"Info"/LAME probe of the frame at `headerOffset`.
  Outcome probeEncoderText(std::uint64_t headerOffset, std::string* text);
  // Walks from the first frame at `headerOffset` of `length` bytes and bit
  // rate `kbps`.
  Walk walkFrames(std::uint64_t headerOffset, unsigned length, unsigned kbps, std::string* encoder);

  BufferedReader reader_;
  std::uint64_t fileSize_;
  bool quick_;
  MpegAudioInfo* info_;
  bool headerDecoded_ = false;
  std::vector<std::uint8_t> frame_;  // frame bodies, grown only
};

std::int64_t StreamScanner::read(std::uint64_t offset, std::uint8_t* dest, std::size_t count) {
  if (offset >= fileSize_) return 0;
  if (count > fileSize_ - offset) count = static_cast<std::size_t>(fileSize_ - offset);
  return reader_.read(offset, dest, count);
}

Outcome StreamScanner::findFirstHeader(std::uint64_t from, std::uint64_t* headerOffset) {
  if (from >= fileSize_) return Outcome::kEnd;
  int previous = reader_.byteAt(from);
  for (std::uint64_t offset = from; offset + 1 < fileSize_; ++offset) {
    int current = reader_.byteAt(offset + 1);
    if (previous == BufferedReader::kError || current == BufferedReader::kError) {
      return Outcome::kReadError;
    }
    if (current == BufferedReader::kEnd) return Outcome::kEnd;
    if (previous >= 0 && startsFirstHeader(static_cast<std::uint8_t>(previous),
                                           static_cast<std::uint8_t>(current))) {
      *headerOffset = offset;
      return Outcome::kFound;
    }
    previous = current;
  }
  return previous == BufferedReader::kError ? Outcome::kReadError : Outcome::kEnd;
}

Outcome StreamScanner::probeEncoderText(std::uint64_t headerOffset, std::string* text) {
  text->clear();
  std::uint8_t tag[kSignatureBytes] = {};
  if (read(headerOffset + kVbrHeaderOffset, tag, sizeof tag) < 0) return Outcome::kReadError;
  const char* id = reinterpret_cast<const char*>(tag);
  if (compareIgnoreCaseN(id, "xing", 4) == 0 || compareIgnoreCaseN(id, "info", 4) == 0) {
    std::uint8_t lame[kLameTextBytes] = {};
    if (read(headerOffset + kLameTextOffset, lame, sizeof lame) < 0) return Outcome::kReadError;
    *text = encoderTextBehindVbrHeader(lame, sizeof lame);
  } else {
    *text = encoderTextAtSignature(tag, sizeof tag);
  }
  return Outcome::kFound;
}

StreamScanner::Walk StreamScanner::walkFrames(std::uint64_t headerOffset, unsigned length,
                                              unsigned kbps, std::string* encoder) {
  Walk walk;
  walk.frames = 1;
  walk.rateTotal = kbps;
  walk.lengthTotal = length;
  unsigned previousKbps = kbps;
  for (;;) {
    if (walk.frames <= kEncoderSearchFrames && encoder->empty() &&
        length >= kMinSearchedFrameBytes) {
      const std::size_t bodySize = length - 4;
      const std::uint64_t bodyOffset = headerOffset + 4;
      if (bodyOffset > fileSize_ || bodySize > fileSize_ - bodyOffset) {
        walk.end = fileSize_;  // the last frame is cut short: nothing follows it
        return walk;
      }
      if (frame_.size() < length) frame_.resize(length + kBufferMargin);
      std::int64_t got = read(bodyOffset, frame_.data(), bodySize);
      if (got < 0) {
        walk.outcome = Outcome::kReadError;
        return walk;
      }
      *encoder = findEncoderTextInFrame(frame_.data(), bodySize);
    }

    const std::uint64_t next = headerOffset + length;
    std::uint8_t bytes[4];
    std::int64_t got = read(next, bytes, sizeof bytes);
    if (got < 0) {
      walk.outcome = Outcome::kReadError;
      return walk;
    }
    if (got < 4) {
      walk.end = fileSize_;
      return walk;
    }
    walk.end = next + 4;
    const std::uint32_t word = readBE32(bytes);
    if (!hasFrameSync(word)) return walk;

    ++walk.frames;
    const FrameHeader header = decodeFrameHeader(word);
    const unsigned frameKbps = bitRateKbps(header.version, header.layer, header.bitrateIndex);
    if (frameKbps != previousKbps) walk.vbr = true;
    const unsigned hz = samplingFrequencyHz(header.version, header.frequencyIndex);
    if (hz == 0) {
      walk.restart = true;
      return walk;
    }
    const unsigned frameLength =
        frameLengthBytes(header.version, header.layer, frameKbps, hz, header.padding);
    walk.rateTotal += frameKbps;
    walk.lengthTotal += frameLength;
    previousKbps = frameKbps;

    if (quick_ && !walk.vbr && walk.frames > kQuickFrames) {
      walk.estimated = true;
      logMessage(kLogStatus, "VBR has not been found in the first %d frames (assuming CBR)",
                 static_cast<int>(kQuickFrames));
      return walk;
    }
    if (frameLength == 0) return walk;
    headerOffset = next;
    length = frameLength;
  }
}

Outcome StreamScanner::run(std::uint64_t start) {
  std::uint64_t position = start;
  for (;;) {
    std::uint64_t headerOffset = 0;
    Outcome found = findFirstHeader(position, &headerOffset);
    if (found != Outcome::kFound) return found;
    std::uint8_t bytes[4];
    std::int64_t got = read(headerOffset, bytes, sizeof bytes);
    if (got < 0) return Outcome::kReadError;
    if (got < 4) return Outcome::kEnd;

    const FrameHeader header = decodeFrameHeader(readBE32(bytes));
    *info_ = MpegAudioInfo{};
    info_->mpegversion = header.version;
    info_->layer = static_cast<std::uint8_t>(header.layer);
    info_->channelmode = static_cast<std::uint8_t>(header.channelMode);
    info_->samplerate = header.frequencyIndex;
    info_->copyrighted = header.copyrighted;
    info_->isoriginal = header.original;
    info_->firstframe = static_cast<std::int64_t>(headerOffset);
    headerDecoded_ = true;

    std::string encoder;
    if (probeEncoderText(headerOffset, &encoder) != Outcome::kFound) return Outcome::kReadError;

    position = headerOffset + 4;
    const unsigned kbps = bitRateKbps(header.version, header.layer, header.bitrateIndex);
    const unsigned hz = samplingFrequencyHz(header.version, header.frequencyIndex);
    if (hz == 0) continue;
    const unsigned length =
        frameLengthBytes(header.version, header.layer, kbps, hz, header.padding);
    if (length == 0) continue;

    const Walk walk = walkFrames(headerOffset, length, kbps, &encoder);
    if (walk.outcome == Outcome::kReadError) return Outcome::kReadError;
    position = walk.end;
    if (walk.restart) continue;

    info_->vbr = walk.vbr;
    info_->estimated = walk.estimated;
    info_->kbps = static_cast<std::uint32_t>(walk.rateTotal / walk.frames);
    info_->bitratetext = bitRateText(info_->kbps, info_->vbr, info_->estimated);
    const std::uint64_t audioBytes = fileSize_ - headerOffset;
    const std::uint64_t averageLength = walk.lengthTotal / walk.frames;
    if (walk.estimated && averageLength > 0) {
      info_->frames = saturatedFrameCount(audioBytes / averageLength);
    } else {
      info_->frames = saturatedFrameCount(walk.frames);
    }
    if (info_->kbps == 0) continue;

    info_->lengthTotal = audioBytes * 8;
    info_->lengthDivisor = std::uint64_t{info_->kbps} * 1000;
    info_->encoderinfo = encoder.substr(0, kMaxEncoderChars);
    return Outcome::kFound;
  }
}

void reportLoaded(const ProgressCallback& progress, std::string_view path) {
  if (!progress) return;
  std::string text = "Loading ";
  text.append(path);
  progress(text.c_str(), 100);
}

}  // namespace

bool scanMpegAudio(ByteSource& source, std::uint64_t start, int scanMode,
                   const ProgressCallback& progress, std::string_view path, MpegAudioInfo* info) {
  const std::int64_t size = source.size();
  if (size < 0) {
    logMessage(kLogError, "Failed to parse the MPEG data");
    reportLoaded(progress, path);
    return false;
  }
  StreamScanner scanner(source, static_cast<std::uint64_t>(size), scanMode == kQuickScanMode, info);
  switch (scanner.run(start)) {
    case Outcome::kFound:
      reportLoaded(progress, path);
      return true;
    case Outcome::kEnd:
      return false;
    case Outcome::kReadError:
      break;
  }
  logMessage(kLogError, "Failed to parse the MPEG data");
  reportLoaded(progress, path);
  return scanner.headerDecoded();
}

bool scanMpegAudio(int fd, std::uint64_t start, int scanMode, const ProgressCallback& progress,
                   std::string_view path, MpegAudioInfo* info) {
  FileByteSource source(fd);
  return scanMpegAudio(source, start, scanMode, progress, path, info);
}

}  // namespace tagwr
