// Opening a track: the type from the extension, the content check, the
// ID3v1 block, the ID3v2 tag (at the start of an MP3 or tag data file, in
// the "ID3 " chunk of an AIFF file), the audio information and the
// description of the tags found. Opening never changes the file.

#include "tag/track_open.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "mpeg/track_info.h"
#include "support/byte_order.h"
#include "support/file.h"
#include "support/file_info.h"
#include "support/file_system.h"
#include "support/format.h"
#include "support/log.h"
#include "support/strings.h"
#include "tag/aiff_chunks.h"
#include "tag/file_type.h"
#include "tag/fixed_text.h"
#include "tag/id3_tag.h"
#include "tag/track_open_checks.h"

namespace tagwr {
namespace {

constexpr std::uint8_t kChannelModeMono = 3;
constexpr std::uint8_t kChannelModeMulti = 4;
constexpr std::uint32_t kLengthRoundingSamples = 5;
constexpr std::size_t kMaxReloadPath = 1023;
constexpr int kUnsupportedVersion = 5;
constexpr std::size_t kVersionTextMax = 63;

void report(ProgressCallback progress, const char* text, int percent) {
  if (progress != nullptr) progress(text, percent);
}

// The audio members of an AIFF track from its sound format; false when the
// sample rate is unknown.
bool setAiffSound(ID3Tag& tag, const AiffSoundFormat& format) {
  tag.layer = kAiffLayer;
  tag.mpegversion = kAiffMpegVersion;
  const std::uint32_t rate = format.sampleRate;
  if (rate == 0) return false;
  tag.samplesize = format.sampleSize;
  const std::uint64_t bitsPerSecond =
      static_cast<std::uint64_t>(format.channels) * format.sampleSize * rate;
  const std::uint64_t rateKbps = bitsPerSecond / 1000;
  tag.kbps = rateKbps > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(rateKbps);
  if (format.channels == 1) {
    tag.channelmode = kChannelModeMono;
  } else if (format.channels > 2) {
    tag.channelmode = kChannelModeMulti;
  }
  tag.frames = format.sampleFrames;
  tag.samplerate = rate;
  // Whole seconds, one more when 5 or more samples are left over.
  const std::uint64_t total = format.sampleFrames % rate >= kLengthRoundingSamples
                                  ? static_cast<std::uint64_t>(format.sampleFrames) + rate
                                  : format.sampleFrames;
  tag.setLength(total, rate);
  return true;
}

}  // namespace

std::string tagVersionText(bool v1, bool v2, int version, bool podcast) {
  const char* unsupported = version < kUnsupportedVersion ? "" : " (unsupported)";
  std::string text;
  if (v2) {
    text = (v1 ? "V1 and V2." : "V2.") + std::to_string(version) + unsupported;
  } else if (v1) {
    text = "V1";
  }
  if (podcast) text += " (podcast)";
  if (text.size() > kVersionTextMax) text.resize(kVersionTextMax);
  return text;
}

bool ID3Tag::open(const char* pathText, int scanMode, ProgressCallback progress,
                  bool checkWritable) {
  readonly = true;
  if (pathText == nullptr) return false;
  const std::string trackPath(pathText);
  const TrackFileType type = fileTypeFromPath(trackPath);
  if (type == TrackFileType::None) return false;
  ismp3 = type == TrackFileType::Mp3;
  isaiff = type == TrackFileType::Aiff;
  istdf = type == TrackFileType::Tdf;

  logMessage(kLogStatus, "Opening ID3 track: %s", trackPath.c_str());
  if (checkWritable) readonly = !writeCheck(trackPath);

  // Only a regular file is a track: a folder holds no bytes to read, and a
  // FIFO or device would block the open or the first read for ever.
  File file;
  if (!file.openRegular(trackPath, O_RDONLY | O_CLOEXEC)) {
    logMessage(kLogError, "Failed to open the file '%s' for reading (error: %s)", trackPath.c_str(),
               systemErrorText(file.error()).c_str());
    return false;
  }

  {
    std::vector<std::uint8_t> probe(kContentProbeSize);
    const std::size_t n = file.readAt(probe.data(), probe.size(), 0);
    if (!checkTrackContent(probe.data(), n, type)) return false;
  }

  path = duplicateText(trackPath.c_str());
  report(progress, "Starting...", 0);

  clearTags(true);
  const std::int64_t size = file.size();
  if (size < 0) {
    logMessage(kLogError, "Failed to open the ID3 data in the file '%s'", trackPath.c_str());
    return false;
  }
  const auto fileSize = static_cast<std::uint64_t>(size);

  // Where the ID3v2 tag header may be: the start of an MP3 or tag data
  // file, the data of the "ID3 " chunk of an AIFF file.
  std::uint64_t tagOffset = 0;
  bool tagPossible = true;
  AiffChunkWalk walk;
  if (isaiff) {
    std::uint8_t form[kAiffFormHeaderSize];
    const std::size_t n = file.readAt(form, sizeof form, 0);
    tagPossible = false;
    if (n >= 8 && aiffIdEquals(form, "FORM")) {
      const std::uint64_t formSize = readBE32(form + 4);
      if (formSize + 8 != fileSize) {
        logMessage(kLogWarning,
                   "Size in header is not consistent with file size (%lu <> %lu - 8)%s",
                   static_cast<unsigned long>(formSize), static_cast<unsigned long>(fileSize),
                   ignoreaiffcorruption ? " (ignoring...)" : "");
        if (!ignoreaiffcorruption) return false;
      }
      if (n < kAiffFormHeaderSize) {
        // No form type to read: nothing more to find.
      } else if (!aiffIdEquals(form + 8, "AIFF") && !aiffIdEquals(form + 8, "AIFC")) {
        logMessage(kLogError, "AIFF error: Expected AIFF but found %s",
                   aiffIdText(form + 8).c_str());
      } else {
        logMessage(kLogStatus, "%sAIFF header found",
                   std::toupper(form[11]) == 'C' ? "Compressed " : "");
        walk = walkAiffChunks(file, kAiffFormHeaderSize);
        tagPossible = walk.foundId3;
        tagOffset = walk.id3Offset;
      }
    }
  } else {
    report(progress, "Loading V1...", 20);
    loadV1(file);
  }

  std::uint64_t audioStart = 0;
  const V2TagExtent extent = tagPossible ? v2TagExtentAt(file, tagOffset) : V2TagExtent{};
  if (extent.tagSize > 0) {
    report(progress, "Loading V2...", 40);
    // The header promises the size; the file may not hold that much.
    const std::uint64_t remaining = fileSize > tagOffset ? fileSize - tagOffset : 0;
    if (extent.tagSize > remaining) {
      logMessage(kLogError, "Failed to load the tag data (error: %s)", "unexpected end of file");
    } else {
      std::unique_ptr<std::uint8_t[]> bytes(
          new (std::nothrow) std::uint8_t[static_cast<std::size_t>(extent.tagSize)]);
      if (bytes == nullptr) {
        logMessage(kLogError, "Failed to open the ID3 data in the file '%s'", trackPath.c_str());
        return false;
      }
      const auto tagSize = static_cast<std::size_t>(extent.tagSize);
      if (file.readAt(bytes.get(), tagSize, tagOffset) != tagSize) {
        const int error = file.error();
        logMessage(kLogError, "Failed to load the tag data (error: %s)",
                   error != 0 ? systemErrorText(error).c_str() : "unexpected end of file");
      } else {
        readV2(bytes.get(), tagSize, allowunicode);
      }
    }
    audioStart = tagOffset + extent.totalSize;
    tagdata.enabled = v2loaded;
  }

  report(progress, "Parsing...", 70);
  bool result = false;
  if (ismp3) {
    MpegAudioInfo audio;
    result = scanMpegAudio(file.fd(), audioStart, scanMode, progress, trackPath, &audio);
    mpegversion = audio.mpegversion;
    layer = audio.layer;
    channelmode = audio.channelmode;
    kbps = audio.kbps;
    vbr = audio.vbr;
    estimated = audio.estimated;
    copyToField(bitratetext, audio.bitratetext);
    samplerate = audio.samplerate;
    firstframe = audio.firstframe;
    frames = audio.frames;
    copyrighted = audio.copyrighted;
    isoriginal = audio.isoriginal;
    copyToField(encoderinfo, audio.encoderinfo);
    setLength(audio.lengthTotal, audio.lengthDivisor);
  } else if (isaiff) {
    result = setAiffSound(*this, walk.format);
  }

  copyToField(versiontext, tagVersionText(v1loaded, v2loaded, version, tagdata.podcast));
  filesize = fileSize;
  copyToField(filesizetext, sizeText(filesize));
  report(progress, "Finished", 90);
  return result;
}

bool ID3Tag::reload() {
  if (path == nullptr) return false;
  const std::string copy(path.get(), strnlen(path.get(), kMaxReloadPath));
  if (!open(copy.c_str(), 0, nullptr, true)) return false;
  setChanged(false, false);
  return ismp3 || isaiff;
}

void ID3Tag::clearTags(bool withAudio) {
  v1loaded = false;
  v1data.clear();
  clearTagData(true);
  if (withAudio) resetAudioInfo();
}

}  // namespace tagwr
