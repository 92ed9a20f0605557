// The steps that saving and removing an ID3v2 tag share: resolving the file
// a save really rewrites, finding the end of the tag in front of the audio,
// copying what follows it, and the write permission check that keeps a
// read-only track from being replaced behind the user's back.
#pragma once

#include <cstdint>
#include <string>

namespace tagwr {

class File;

// The file a rewrite of `path` must replace: symbolic links are followed,
// so that the new content lands in the linked file and the link stays a
// link. `path` itself when it cannot be resolved.
std::string rewriteTarget(const std::string& path);

// True when `a` and `b` name the same file: the same text, or, when both
// exist, the same device and inode (one spelling in another letter case on
// a case-insensitive file system, "./x", a link).
bool sameFile(const std::string& a, const std::string& b);

// True when the process may write `path`. On failure logs "Failed to open
// the file '%s' for writing (error: %s)".
bool mayRewrite(const std::string& path);

// The end offset of the ID3v2 tag at the start of `source` (with a version
// 4 footer), 0 when the file does not start with a usable tag, -1 when its
// first bytes cannot be read.
std::int64_t v2TagEnd(File& source);

// Copies everything of `source` from `from` to its end to the current
// position of `destination`. False when any byte could not be read or
// written, or `from` lies beyond the end.
bool copyRest(File& source, File& destination, std::int64_t from);

}  // namespace tagwr
