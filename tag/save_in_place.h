// Saving a tag in place: when the new ID3v2 tag has exactly the length of
// the old one, the rewrite of the file would differ from the old file only
// inside the tag, so only the tag's bytes are written, over the old ones,
// behind the rollback journal (support/save_journal.h). The result is byte
// for byte what the rewrite would have written; the inode, hard links,
// owner, mode and extended attributes stay.
//
// For an MP3 track (and a tag data file) the tag must start the file. For
// an AIFF file the old "ID3 " chunk must be the only one and stand where
// the rewrite puts the new one (right after the sound chunk with
// `id3aftersound`, else last), and the file must hold nothing the rewrite
// would change: a FORM size that matches the file, chunks that tile it
// exactly, zero pad bytes.
#pragma once

#include <string>

namespace tagwr {

class ID3Tag;
struct FileDates;

enum class InPlaceSave {
  kNotPossible,  // the length changes, or the file is not laid out for it
  kWritten,
  kFailed,  // logged; the old bytes are back or left to the recovery
};

// Writes the tag `tag` would write (version, trim, replace mode as for
// writeV2) in place into `path`. `dates`, when not null, are applied after
// the write.
InPlaceSave saveV2InPlace(const ID3Tag& tag, const std::string& path, int version, bool trim,
                          int replaceMode, const FileDates* dates);

}  // namespace tagwr
