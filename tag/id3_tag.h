// The track object: one audio file (MP3, AIFF or tag data file) with its
// path and type, its ID3v2 values (`tagdata`), its ID3v1 values (`v1data`),
// its size, length and audio information, and the switches that drive
// reading and saving. Front ends read and change the public members
// directly, mark what must be saved with setChanged() and save.
//
// The object owns every buffer it holds; nothing is shared between two
// objects. It is neither copyable nor movable: containers hold tracks by
// std::unique_ptr, and a copy is asked for by name (importedCopy).
//
// Threading: one object belongs to one thread at a time. Different objects
// (different tracks) may be opened, changed and saved on different threads
// at once; the engine's only shared state, the log and the installed file
// system, is safe for that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "support/progress.h"
#include "tag/tag_data.h"
#include "tag/tag_options.h"

namespace tagwr {

class File;

// `mpegversion` and `layer` of an AIFF track: values no MPEG header has.
inline constexpr std::int32_t kAiffMpegVersion = 5;
inline constexpr std::uint8_t kAiffLayer = 4;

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
  ID3Tag(const ID3Tag&) = delete;
  ID3Tag& operator=(const ID3Tag&) = delete;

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

  // A copy made the way the desktop application makes one: a new object of
  // the same file type that imports everything of this one (importFrom with
  // `all`). Path, audio information, user texts, retained frames and the
  // fields an import leaves out are not copied, which is why there is no
  // copy constructor: a copy made behind the caller's back (a growing
  // container) would lose them.
  std::unique_ptr<ID3Tag> importedCopy() const;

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
  // The bytes writeV2 would write; empty when the tag cannot be written.
  std::vector<std::uint8_t> renderV2(int version, bool trim, int replaceMode) const;

  // ID3v1 values into the ID3v2 fields (8-bit texts, year, track, genre name);
  // sets tagdata.enabled and v2changed.
  void copyV1ToV2();
  // ID3v2 values reduced to printable ASCII and cut to the ID3v1 widths,
  // track, genre index; sets v1data.enabled and v1changed.
  void copyV2ToV1();
  // Merges the tags of `source` into this track as deep copies keeping each
  // text's 8-bit or Unicode form; `options` chooses title, track, composer
  // and original artist (all of them, and the lyrics, with `all`).
  void importFrom(const ID3Tag& source, const ImportOptions& options);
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
  // into `options.outPath`, then reads the tag back and compares.
  // `replaceMode` outside 0..2 counts as 0. Until the replacement the
  // original is never opened for writing; every earlier failure leaves it
  // byte for byte as it was. A new tag of exactly the old tag's length is
  // written over the old one instead (`options.inPlace`, tracks only),
  // behind the save journal: the same bytes, and the file keeps its inode.
  // Returns a SaveResult.
  int saveV2(const V2SaveOptions& options);
  // Reads the saved track back and compares its tag (`version` as written):
  // kSaved or kSaveNotVerified.
  int verifySaved(int version) const;
  // Rewrites the track (or `options.path`) without its ID3v2 tag. Returns a
  // SaveResult (0, 1, 2, 3, 4, 5 or 8).
  int removeV2(const V2RemoveOptions& options);
  // ---- end of ID3v2 writing, copying, comparison and saving ---------------

  // ---- ID3v2 reading (tag/id3v2_read*.cpp) ----
  // Reads the ID3v2 tag of `length` bytes at `buffer`, header included, into
  // `tagdata`, which the caller has emptied, and sets `version` to the major
  // version (2.2 to 2.4; later versions are read with the 2.4 rules). Each
  // field takes the first frame that carries it (track and set numbers, year
  // and timestamps the last); frames without a field are kept in `privdata`
  // or dropped as `tagtype` says. With `allowUnicode` false every Unicode
  // text is reduced to 8-bit. Reading stops at the first damaged frame and
  // keeps what was read; problems are logged, never returned: the result is
  // always true. Sets `v2loaded` unless `buffer` holds no complete header or
  // the frame layout could not be confirmed after a frame with a plain
  // (non-synchsafe) 2.4 size.
  bool readV2(const std::uint8_t* buffer, std::size_t length, bool allowUnicode);
  // ---- end of ID3v2 reading ----

  // ---- ID3v1 and APE tags (tag/id3v1.cpp, tag/ape_tag.cpp) ----
  // Result codes: V1Result in tag/id3v1.h. A null `path` means the track's
  // own path. Writing, saving and removing apply to MP3 tracks only.

  // Reads the last 128 bytes of the open file; the file position does not
  // move. A block that begins with "TAG" fills `v1data` and sets `v1loaded`;
  // any other block leaves both untouched. A file shorter than 128 bytes has
  // no block. False (logged) only when the bytes cannot be read.
  bool loadV1(File& file);
  bool loadV1(std::FILE* file);
  // Writes `v1data` over the block at the end of the open file, or appends
  // it when the file has none. 0, or kV1WriteFailed (logged); a failed write
  // puts back the bytes that were there.
  int writeV1(File& file, bool trim);
  // Writes the block into the file (removing an APE tag first when asked),
  // restores the file's dates when asked, and verifies the block by reading
  // it back.
  int saveV1(const V1SaveOptions& options);
  // Cuts the block off the end of the file (with an APE tag in front of it
  // when asked).
  int removeV1(const V1RemoveOptions& options);
  // Cuts an APE tag (header, items and footer) off the end of the file,
  // together with the ID3v1 block behind it. True when one was removed; a
  // tag without a header is left alone.
  bool removeApe(const char* path = nullptr);
  // 0 when the ID3v1 values of both MP3 tracks agree (or either is not
  // enabled), else the comparison code of the first differing field: title
  // 103, album 104, artist 105, comment 106, year 107, track 108, genre 110.
  int compareV1(const ID3Tag& other) const;
  // ---- end of ID3v1 and APE tags ----

  // ---- Track opening (tag/track_open*.cpp) ----
  // Opens the track at `path`: the type from the extension (".mp3", ".aif*",
  // ".tdf"; any other path gives false without a message), the content
  // check, then both tags and the audio information; `path` is stored once
  // the content check has passed. With `checkWritable`, `readonly` comes
  // from a write check, otherwise it stays true. `scanMode` goes to the MPEG
  // scan (2 = quick). `progress` (may be empty) hears "Starting..." 0,
  // "Loading V1..." 20, "Loading V2..." 40, "Parsing..." 70, "Loading
  // <path>" 100 from the MPEG scan and "Finished" 90. A stop answer at any
  // of them ends the open with false (logged as cancelled), the tags and
  // audio information cleared and no path; the file is only ever read.
  // Returns the result of the audio scan for MP3, of reading the sound
  // format for AIFF, and false for a tag data file and on every failure
  // (logged); callers that only need the tags look at v1loaded/v2loaded.
  bool open(const char* path, int scanMode, const ProgressCallback& progress, bool checkWritable);
  // Opens the track again from its own path with the write check, a full
  // scan and no progress. False when that fails; otherwise clears both
  // changed flags and returns true for MP3 and AIFF tracks.
  bool reload();
  // Clears the ID3v1 values and `tagdata` as opening does, and with
  // `withAudio` also the audio information.
  void clearTags(bool withAudio);
  // ---- end of track opening ----

  V1Tag v1data;
  bool v1loaded = false;
  bool v1changed = false;
  bool v2changed = false;
  bool id3aftersound = true;  // AIFF: put the ID3 chunk right after SSND
  bool ignoreaiffcorruption = true;

  // Audio information.
  std::int32_t mpegversion = 0;  // 2-bit version field; kAiffMpegVersion = AIFF
  std::uint8_t layer = 0;        // layer field XOR 3; kAiffLayer = AIFF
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
  std::int32_t version = 0;      // major version of the ID3v2 tag read; 0 when none
  std::uint16_t samplesize = 0;  // AIFF bits per sample
};

}  // namespace tagwr
