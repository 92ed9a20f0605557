#include "cmd/pipeline_export.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

#include "cmd/pipeline_track.h"
#include "cmd/track_pass.h"
#include "support/file.h"
#include "support/file_names.h"
#include "support/file_system.h"
#include "tag/id3v1.h"

namespace tagwr {
namespace {

int writeFailed(const std::string& name, int error) {
  std::printf("Failed to write the tag data to the file '%s' (%d)\n", name.c_str(),
              error != 0 ? error : EIO);
  return kTrackExportFailed;
}

}  // namespace

int exportTagDataFile(const ToolOptions& options, const std::string& trackPath,
                      const std::string& file) {
  const bool verbose = options.verbosity > 0;
  const std::optional<std::string> name = uniqueName(file);
  if (!name) return writeFailed(file, EEXIST);
  if (verbose) std::printf("Exporting tag data to: %s\n\n", name->c_str());

  File out;
  if (!out.open(*name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666)) {
    return writeFailed(*name, out.error());
  }
  std::unique_ptr<ID3Tag> track = openPassTrack(options, trackPath, kFullScanMode, false);
  if (track == nullptr) {
    out.close();
    fileSystem().unlink(name->c_str());
    return kTrackOpenFailed;
  }

  if (track->v2loaded) {
    // The tag keeps the version it was read with (2.2 is written as the
    // version its fields need); no trimming and no extra frames.
    if (track->writeV2(out, track->version, false, 0) == 0) return writeFailed(*name, out.error());
    if (verbose) std::puts("Successfully exported the V2 tag data");
  } else if (verbose) {
    std::printf("No V2 tag information was found to export in the track file '%s'\n",
                trackPath.c_str());
  }
  if (track->v1loaded) {
    // Appended as a whole: the end of the ID3v2 tag just written must never
    // be taken for an ID3v1 block and overwritten.
    const V1Block block = buildV1Block(track->v1data, false);
    if (!out.writeAll(block.data(), block.size())) return writeFailed(*name, out.error());
    if (verbose) std::puts("Successfully exported the V1 tag data");
  } else if (verbose) {
    std::printf("No V1 tag information was found to export in the track file '%s'\n",
                trackPath.c_str());
  }
  if (!out.close()) return writeFailed(*name, out.error());
  return kTrackOk;
}

}  // namespace tagwr
