// What a call that saves, removes or imports tags asks for. Each operation
// of ID3Tag takes one of these records instead of a run of bool arguments;
// the defaults are the plain form of the operation (no trash, no date
// keeping, no trimming, automatic version, the track's own path).
#pragma once

namespace tagwr {

// ID3Tag::saveV1: writes the 128-byte block at the end of an MP3 file.
struct V1SaveOptions {
  bool removeApe = false;      // cut an APE tag (and the block behind it) off first
  bool keepDates = false;      // give the file its former dates back afterwards
  bool trim = false;           // remove white space around the texts
  const char* path = nullptr;  // null: the track's own path
};

// ID3Tag::removeV1: cuts the block off the end of an MP3 file.
struct V1RemoveOptions {
  bool removeApe = false;  // an APE tag in front of the block goes with it
  bool keepDates = false;
  const char* path = nullptr;  // null: the track's own path
};

// ID3Tag::saveV2: rewrites the track with a new ID3v2 tag.
struct V2SaveOptions {
  bool trash = false;  // the original goes to the trash instead of being replaced
  int version = 0;     // 0 automatic (autoVersion), 3 or 4; above 4 means 4
  bool keepDates = false;
  bool trim = false;    // remove white space around the text of "T" frames
  int replaceMode = 0;  // 1 or 2 also write user texts and retained frames
  // Null, or the track path ignoring case: the track itself. Any other path
  // receives the saved track and becomes the track's path.
  const char* outPath = nullptr;
  // A tag that keeps its length is written over the old one, behind the
  // save journal, instead of rewriting the file (same bytes either way).
  bool inPlace = true;
};

// ID3Tag::removeV2: rewrites the track without its ID3v2 tag.
struct V2RemoveOptions {
  bool trash = false;
  bool keepDates = false;
  const char* path = nullptr;  // null: the track's own path
};

// ID3Tag::importFrom: which values a merge takes over. Every other value is
// always taken; `all` takes these four and the lyrics too.
struct ImportOptions {
  bool all = false;
  bool title = false;
  bool track = false;
  bool composer = false;
  bool origArtist = false;
};

}  // namespace tagwr
