#include "tag/tag_data_file.h"

#include <fcntl.h>

#include <cerrno>
#include <optional>

#include "mpeg/track_info.h"
#include "support/file.h"
#include "support/file_names.h"
#include "support/file_system.h"
#include "tag/id3_tag.h"
#include "tag/id3v1.h"

namespace tagwr {

TagDataExport exportTagData(const ID3Tag& track, const std::string& path) {
  TagDataExport result;
  const std::optional<std::string> name = uniqueName(path);
  if (!name) {
    result.error = -1;
    return result;
  }
  result.path = *name;
  File file;
  // O_EXCL: a name taken since it was found free is not overwritten.
  if (!file.open(result.path, O_WRONLY | O_CREAT | O_EXCL, 0666)) {
    result.error = file.error();
    return result;
  }
  bool ok = true;
  if (track.v2loaded) {
    ok = track.writeV2(file, track.version, false, 0) != 0;
    result.wroteV2 = ok;
  }
  if (ok && track.v1loaded) {
    // Appended in any case: the end of the ID3v2 tag just written may hold
    // the letters "TAG" 128 bytes before its end, and must not be taken for
    // a block to overwrite.
    const V1Block block = buildV1Block(track.v1data, false);
    ok = file.seek(0, SEEK_END) >= 0 && file.writeAll(block.data(), block.size());
    result.wroteV1 = ok;
  }
  if (ok && !file.close()) ok = false;
  if (!ok) {
    result.error = file.error() != 0 ? file.error() : EIO;
    file.close();
    fileSystem().unlink(result.path.c_str());
    result.wroteV2 = result.wroteV1 = false;
  }
  return result;
}

std::unique_ptr<ID3Tag> openImportSource(const std::string& path) {
  auto source = std::make_unique<ID3Tag>();
  source->ignoreaiffcorruption = true;
  source->open(path.c_str(), kFullScanMode, nullptr, true);
  if (!source->v1loaded && !source->v2loaded) return nullptr;
  return source;
}

}  // namespace tagwr
