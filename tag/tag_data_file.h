// Tag data files (".tdf"): tag data without audio, an ID3v2 tag exactly as
// the writer produces it followed by the 128-byte ID3v1 block, each part
// optional. They are written from an opened track and opened again like a
// track, which makes them an import source; so are MP3 and AIFF tracks.
#pragma once

#include <memory>
#include <string>

namespace tagwr {

class ID3Tag;

struct TagDataExport {
  // 0 when the file was written; -1 when the path and its 99 numbered
  // variants all exist; else the system error number of the failure (the
  // file is then removed again).
  int error = 0;
  std::string path;  // the free name that was (or would have been) written
  bool wroteV2 = false;
  bool wroteV1 = false;
};

// Writes the tags `track` holds into a new file at `path`, made unique with
// the "-N" rule first: the ID3v2 tag (when `v2loaded`) in the version it was
// read in (2.2 and none: the automatic version), untrimmed and without user
// texts or retained frames, then the ID3v1 block (when `v1loaded`). A track
// without tags gives an empty file.
TagDataExport exportTagData(const ID3Tag& track, const std::string& path);

// Opens `path` (an MP3 or AIFF track, or a tag data file) as the source of
// an import, with AIFF corruption ignored and the write check. Null when it
// carries neither an ID3v1 nor an ID3v2 tag, whatever opening returned.
std::unique_ptr<ID3Tag> openImportSource(const std::string& path);

}  // namespace tagwr
