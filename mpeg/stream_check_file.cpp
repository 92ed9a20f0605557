// Checking and repairing a track on disk. The track is mapped whole, private
// and copy-on-write, and checked in place. A repair is written to a temporary
// file beside the track; only when it is complete is the original kept as a
// backup and the repaired copy renamed over the track, so at every moment the
// track's name holds either the original or the complete repaired file.
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "mpeg/stream_check.h"
#include "mpeg/stream_messages.h"
#include "mpeg/stream_output.h"
#include "support/file_copy.h"
#include "support/file_info.h"
#include "support/file_map.h"
#include "support/file_names.h"
#include "support/file_system.h"
#include "support/temp_file.h"

namespace tagwr {
namespace {

// Keeps the original under `backup`, a name that was free a moment ago: a
// hard link where the file system has them (nothing is copied), else a copy
// with the original's permission bits and times. An existing file under
// `backup` is never replaced.
bool keepBackup(const std::string& path, const std::string& backup) {
  if (::link(path.c_str(), backup.c_str()) == 0) return true;
  if (errno == EEXIST || pathExists(backup)) return false;
  if (copyFile(path, backup) == kCopyDone) {
    FileAttributes attributes;
    if (saveFileAttributes(path, &attributes)) restoreFileAttributes(backup, attributes, true);
    return true;
  }
  fileSystem().unlink(backup.c_str());
  return false;
}

void renameFailed(std::ostream& messages, const std::string& from, const std::string& to) {
  streamMessage(messages, kStreamError, "Could not rename the audio file from '%s' to '%s'",
                from.c_str(), to.c_str());
}

}  // namespace

int checkStreamBuffer(const std::uint8_t* data, std::uint64_t size, bool fix,
                      std::ostream& messages, std::vector<std::uint8_t>* repaired) {
  StreamCheckState state;
  analyseStream(data, size, state, messages, nullptr);
  printStreamSummary(state, messages);
  if (!fix || state.problems <= 0) return state.problems;

  MemoryRepairOutput output;
  analyseStream(data, size, state, messages, &output);
  if (repaired != nullptr) *repaired = output.bytes();
  return state.problems;
}

int checkMpegStream(const std::string& path, bool fix, std::ostream& messages) {
  // The file a link names is checked and, when asked, repaired in place of
  // the link, which stays a link.
  const std::string target = resolveLinks(path);
  MappedFile mapping;
  if (!mapping.map(target)) {
    streamMessage(messages, kStreamError, "Cannot open track '%s' or it is empty", path.c_str());
    return kStreamCheckUnreadable;
  }
  streamMessage(messages, kStreamPlain, "Checking audio file '%s'...", path.c_str());

  StreamCheckState state;
  analyseStream(mapping.data(), mapping.size(), state, messages, nullptr);
  printStreamSummary(state, messages);
  const int problems = state.problems;
  if (problems <= 0 && (state.unknownFormat >= 0 || state.totalFrames() == 0)) {
    return kStreamCheckNoAudio;
  }
  if (!fix || problems <= 0) return problems;

  TempFile temp = TempFile::createBeside(target);
  if (!temp.isOpen()) {
    streamMessage(messages, kStreamError, "Failed to open the temporary file");
    return kStreamCheckRepairFailed;
  }
  streamMessage(messages, kStreamPlain, "Rebuilding file '%s'...\n", path.c_str());
  FileRepairOutput output(temp.file());
  if (!analyseStream(mapping.data(), mapping.size(), state, messages, &output) || !temp.close()) {
    // The temporary file removes itself.
    streamMessage(messages, kStreamError, "Failed to write to the temporary file");
    return kStreamCheckRepairFailed;
  }
  mapping.unmap();
  if (state.keptFrames == 0) {
    // Tags alone, or nothing at all, would be left of the track.
    streamMessage(messages, kStreamError,
                  "No MPEG frame would be kept: the file '%s' has been left as it is",
                  path.c_str());
    return kStreamCheckNothingKept;
  }

  const std::string wanted = target + ".bak";
  const std::optional<std::string> backup = uniqueName(wanted);
  if (!backup || !keepBackup(target, *backup)) {
    renameFailed(messages, target, backup.value_or(wanted));
    return kStreamCheckRepairFailed;
  }
  // replace() flushes the copy, gives it the original's permission bits and
  // renames it over the track; on failure the track is untouched.
  const std::string tempPath = temp.path();
  if (!temp.replace(target, false)) {
    renameFailed(messages, tempPath, target);
    fileSystem().unlink(backup->c_str());
    return kStreamCheckRepairFailed;
  }
  streamMessage(messages, kStreamPlain, "Audio file has been rebuilt");
  return state.problems;
}

}  // namespace tagwr
