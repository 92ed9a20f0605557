// The track object: one audio file (MP3, AIFF or tag data file) with its
// path and type, its ID3v2 values (`tagdata`), its ID3v1 values (`v1data`),
// its size, length and audio information, and the switches that drive
// reading and saving. Front ends read and change the public members
// directly, mark what must be saved with setChanged() and save.
//
// The object owns every buffer it holds; nothing is shared between two
// objects. It is not copyable and not meant to be shared between threads.
#pragma once

#include <cstdint>
#include <memory>

#include "tag/tag_data.h"

namespace tagwr {

class File;

// Progress reporting for long operations: a text and a percentage. A null
// callback means no reporting.
using ProgressCallback = void (*)(const char* text, int percent);

// The part of a track common to every kind of file.
class Tag {
 public:
  virtual ~Tag();

  Tag(const Tag&) = delete;
  Tag& operator=(const Tag&) = delete;

  // Sampling frequency in kHz and Hz; 0 when unknown.
  virtual float frequencyKHz() const = 0;
  virtual float frequencyHz() const = 0;
  // Star rating 0..5 from the popularimeter, and its inverse.
  virtual int rating() const = 0;
  virtual void setRating(int stars) = 0;

  TagData tagdata;
  bool v2loaded = false;       // an ID3v2 tag was found and parsed
  bool writetotalonly = true;  // write a known total without a number as "/%u"
  std::uint32_t bitrateinfo = 0;
  // Frames without a field when reading ID3v2: 0 drop (and ignore TXXX),
  // 1 keep standard identifiers, 2 keep all.
  std::int32_t tagtype = 1;
  std::unique_ptr<char[]> path;  // null until opened
  std::uint64_t filesize = 0;
  char filesizetext[48] = "";
  std::uint64_t seconds = 0;  // play length in whole seconds
  char lengthtext[48] = "";
  char encoderinfo[256] = "";
  bool readonly = true;      // not yet confirmed writable
  bool allowunicode = true;  // keep Unicode text when reading ID3v2
  bool ismp3 = false;
  bool isaiff = false;
  bool istdf = false;

 protected:
  Tag();
};

class ID3Tag : public Tag {
 public:
  ID3Tag();
  ~ID3Tag() override;

  float frequencyKHz() const override;
  float frequencyHz() const override;
  int rating() const override;
  void setRating(int stars) override;

  // Back to the state of a new object: no path, no type, both tags cleared,
  // audio information reset, switches at their defaults.
  void reset();
  // Empties `tagdata` (owned buffers are always released; the switch is kept
  // for callers that distinguish the two cases) and clears `v2loaded`.
  void clearTagData(bool freeBuffers);
  // Clears the size, length and audio information members.
  void resetAudioInfo();
  void setChanged(bool v1, bool v2) {
    v1changed = v1;
    v2changed = v2;
  }

  // Pictures of `tagdata`.
  int pictureCount() const;
  // Null when `index` is out of range.
  PictureEntry* picture(int index) const;
  // Adds a copy of `size` bytes with `format` (cut to 4 characters), first
  // or last. False for null data, a size of 0 or less, or no memory.
  bool addPicture(const std::uint8_t* data, std::int32_t size, const char* format, bool first);
  // An index out of range is ignored.
  void removePicture(int index);

  // Setters that keep their own copies; null (or a text that ends up empty)
  // clears the field.
  void setIsrc(const char* text);        // cut to 12 characters
  void setInitialKey(const char* text);  // cut to 3 characters
  // Normalised to "YYYY-MM-DDThh:mm:ss" or a shorter prefix of it.
  void setReleaseTime(const char* text);
  void setRecordTime(const char* text);

  // seconds = total / divisor (0 when the divisor is 0) and its length text.
  void setLength(std::uint64_t total, std::uint64_t divisor);

  // Operations added with the other parts of the engine:
  //   opening:                open
  //   ID3v1:                  saveV1, writeV1, removeV1, removeApe, compareV1
  //   ID3v2 reading:          readV2
  //   ID3v2 writing:          writeV2, autoVersion
  //   saving and removal:     saveV2, removeV2
  //   copying and comparison: importFrom, copyV1ToV2, copyV2ToV1, compareV2
  //   desktop helpers:        reload, clearTags

  // ---- ID3v2 writing, copying, comparison and saving ---------------------
  // (tag/id3v2_write*, tag/tag_copy*, tag/tag_compare*, tag/save_v2*)

  // A copy made the way the desktop application makes one: a new object
  // that imports everything of `other` (importFrom with `all`).
  ID3Tag(const ID3Tag& other);

  // 4 when a field that only an ID3v2.4 tag carries is set (record time,
  // release time, mood, produced notice), else 3.
  int autoVersion() const;

  // Writes `tagdata` as one ID3v2 tag at the current position of `file`:
  // header, frames in the fixed order, padding to a multiple of 128 bytes
  // (10 to 137 bytes), synchsafe size. `version` 2 or less means
  // autoVersion(), above 4 means 4. `trim` removes white space around the
  // text of "T" frames; `replaceMode` 1 or 2 also writes user texts and
  // retained frames. Returns the tag length (header + frames + padding) with
  // the position just after the padding, or 0 on failure.
  std::uint32_t writeV2(File& file, int version, bool trim, int replaceMode) const;

  // ID3v1 values into the ID3v2 fields (8-bit texts, year, track, genre name);
  // sets tagdata.enabled and v2changed.
  void copyV1ToV2();
  // ID3v2 values reduced to printable ASCII and cut to the ID3v1 widths,
  // track, genre index; sets v1data.enabled and v1changed.
  void copyV2ToV1();
  // Merges the tags of `source` into this track as deep copies keeping each
  // text's 8-bit or Unicode form; the four switches choose title, track,
  // composer and original artist and are ignored with `all`.
  void importFrom(const ID3Tag& source, bool all, bool title, bool track, bool composer,
                  bool origArtist);
  // 0 when the V2 data of both tracks agree, else 103 + the FieldId of the
  // first differing field. Record and release times count only when
  // `version` is above 3.
  int compareV2(const ID3Tag& other, int version) const;

  // Result codes of saveV2 and removeV2.
  enum SaveResult : int {
    kSaved = 0,
    kSaveNoPath = 1,
    kSaveSourceNotOpened = 2,
    kSaveOutputNotOpened = 3,
    kSaveAudioNotCopied = 4,
    kSaveTagNotWritten = 5,  // also: AIFF chunks not copied, unexpected failure
    kSaveAiffTagNotWritten = 6,
    kSaveNotVerified = 7,
    kSaveNotReplaced = 8,
  };

  // Rewrites the track with a new ID3v2 tag in front of the audio (MP3) or as
  // its "ID3 " chunk (AIFF), through a temporary file beside the track or
  // into `outPath` (null, or the track path ignoring case: the track itself),
  // then reads the tag back and compares. `version` 0 is automatic;
  // `replaceMode` above 2 counts as 0. Until the replacement the original is
  // never opened for writing; every earlier failure leaves it byte for byte
  // as it was. Returns a SaveResult.
  int saveV2(bool trash, int version, bool keepDates, bool trim, int replaceMode,
             const char* outPath);
  // Rewrites the track (or `path`) without its ID3v2 tag. Returns a
  // SaveResult (0, 1, 2, 3, 4, 5 or 8).
  int removeV2(bool trash, bool keepDates, const char* path);
  // ---- end of ID3v2 writing, copying, comparison and saving ---------------

  V1Tag v1data;
  bool v1loaded = false;
  bool v1changed = false;
  bool v2changed = false;
  bool id3aftersound = true;  // AIFF: put the ID3 chunk right after SSND
  bool ignoreaiffcorruption = true;

  // Audio information.
  std::int32_t mpegversion = 0;  // 2-bit version field; 5 = AIFF
  std::uint8_t layer = 0;        // layer field XOR 3; 4 = AIFF
  std::uint8_t channelmode = 0;
  std::uint32_t kbps = 0;
  bool vbr = false;
  bool estimated = false;
  char bitratetext[64] = "";
  std::uint32_t samplerate = 0;  // MPEG: frequency index; AIFF: rate in Hz
  std::int64_t firstframe = 0;
  std::uint32_t frames = 0;
  bool copyrighted = false;
  bool isoriginal = false;

  char versiontext[64] = "";
  std::int32_t version = 0;  // major version of the ID3v2 tag read; 0 when none
  std::uint16_t samplesize = 0;  // AIFF bits per sample
};

}  // namespace tagwr
