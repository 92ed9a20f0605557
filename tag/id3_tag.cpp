/*
 * Implements the track object's own members: frequency and star rating worked out from stored
 * fields, resetting the object and its audio information, a picture list created on first use, and
 * setters that cut or normalise text before storing it. The constructor runs reset(), so every new
 * object starts with its tags and audio information cleared.
 */
#include "tag/id3_tag.h"

#include <cstring>
#include <string>

#include "mpeg/sampling.h"
#include "support/format.h"
#include "tag/fixed_text.h"

namespace tagwr {
namespace {

// setCut counts these limits in bytes, with strnlen.
constexpr std::size_t kIsrcChars = 12;
constexpr std::size_t kInitialKeyChars = 3;

// Stores at most `maxChars` characters of `text`; null or empty clears.
void setCut(OwnedText& dst, const char* text, std::size_t maxChars) {
  if (text == nullptr || text[0] == 0) {
    dst.reset();
    return;
  }
  setText(dst, std::string_view(text, strnlen(text, maxChars)));
}

void setTimestamp(OwnedText& dst, const char* text) {
  const std::string normalized = normalizeTimestamp(text, true, false);
  if (normalized.empty()) {
    dst.reset();
  } else {
    setText(dst, normalized);
  }
}

}  // namespace

Tag::Tag() = default;
Tag::~Tag() = default;

ID3Tag::ID3Tag() { reset(); }

ID3Tag::~ID3Tag() = default;

float ID3Tag::frequencyKHz() const { return frequencyHz() / 1000.0f; }

float ID3Tag::frequencyHz() const {
  // AIFF keeps the rate itself in `samplerate`; for MPEG it is a frequency index that
  // samplingFrequencyHz looks up together with the version.
  if (isaiff || mpegversion == kAiffMpegVersion) return static_cast<float>(samplerate);
  return static_cast<float>(samplingFrequencyHz(mpegversion, samplerate));
}

int ID3Tag::rating() const {
  const int rate = tagdata.popularity.rate;
  // Maps the 0..255 popularimeter rate onto 0..5 stars in bands of 51: 1..51 gives 1, 52..102
  // gives 2, and 255 gives 254 / 51 + 1 = 5.
  return rate == 0 ? 0 : (rate - 1) / 51 + 1;
}

void ID3Tag::setRating(int stars) {
  // Stores 51 per star so that rating() returns the same count (2 stars gives 102, and 101 / 51 +
  // 1 = 2); anything outside 1..5 stores 0, which reads back as no rating.
  tagdata.popularity.rate = stars >= 1 && stars <= 5 ? static_cast<std::uint8_t>(stars * 51) : 0;
}

void ID3Tag::reset() {
  ismp3 = false;
  isaiff = false;
  istdf = false;
  path.reset();
  setChanged(false, false);
  // With `true` this also resets the audio information, so reset() does not call resetAudioInfo
  // separately.
  clearTags(true);
  readonly = true;
  allowunicode = true;
  id3aftersound = true;
  ignoreaiffcorruption = true;
}

void ID3Tag::clearTagData(bool /*freeBuffers*/) {
  v2loaded = false;
  tagdata.clear();
}

void ID3Tag::resetAudioInfo() {
  filesize = 0;
  copyToField(filesizetext, sizeText(0));
  mpegversion = 0;
  layer = 0;
  channelmode = 0;
  kbps = 0;
  vbr = false;
  estimated = false;
  bitratetext[0] = 0;
  samplerate = 0;
  firstframe = 0;
  frames = 0;
  setLength(0, 0);
  copyrighted = false;
  isoriginal = false;
  encoderinfo[0] = 0;
  versiontext[0] = 0;
  version = 0;
  samplesize = 0;
}

int ID3Tag::pictureCount() const { return tagdata.picdata != nullptr ? tagdata.picdata->count : 0; }

PictureEntry* ID3Tag::picture(int index) const {
  return tagdata.picdata != nullptr ? tagdata.picdata->at(index) : nullptr;
}

bool ID3Tag::addPicture(const std::uint8_t* data, std::int32_t size, const char* format,
                        bool first) {
  if (size <= 0) return false;
  std::unique_ptr<PictureEntry> entry = PictureEntry::make(data, size, format);
  if (entry == nullptr) return false;
  // The list exists only after a first add; the picture accessors treat a null list as empty.
  if (tagdata.picdata == nullptr) tagdata.picdata = std::make_unique<PicDataArray>();
  return tagdata.picdata->insert(first ? 0 : tagdata.picdata->count, std::move(entry));
}

void ID3Tag::removePicture(int index) {
  if (tagdata.picdata != nullptr) tagdata.picdata->remove(index);
}

void ID3Tag::setIsrc(const char* text) { setCut(tagdata.isrc, text, kIsrcChars); }

void ID3Tag::setInitialKey(const char* text) { setCut(tagdata.initialkey, text, kInitialKeyChars); }

void ID3Tag::setReleaseTime(const char* text) { setTimestamp(tagdata.releasetime, text); }

void ID3Tag::setRecordTime(const char* text) { setTimestamp(tagdata.recordtime, text); }

void ID3Tag::setLength(std::uint64_t total, std::uint64_t divisor) {
  // Without a divisor the length is unknown: 0 seconds, and the text says so
  // too rather than showing the total as a number of seconds.
  seconds = divisor != 0 ? total / divisor : 0;
  copyToField(lengthtext, durationText(seconds, 1));
}

}  // namespace tagwr
