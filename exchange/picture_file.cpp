#include "exchange/picture_file.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "exchange/picture_type.h"
#include "support/file.h"
#include "support/file_info.h"
#include "support/log.h"

namespace tagwr {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

int lastError() { return errno != 0 ? errno : EIO; }

// The extension written for a picture type, and the one also accepted at the
// end of a target name.
struct Extension {
  const char* written;
  const char* accepted;
};

// By the first letter of the format word; null for a type without one.
const Extension* extensionFor(const char* format) {
  static constexpr Extension kJpeg{".jpg", ".jpeg"};
  static constexpr Extension kGif{".gif", ".gif"};
  static constexpr Extension kTiff{".tif", ".tiff"};
  static constexpr Extension kPng{".png", ".png"};
  switch (format[0]) {
    case 'j':
    case 'J':
      return &kJpeg;
    case 'g':
    case 'G':
      return &kGif;
    case 't':
    case 'T':
      return &kTiff;
    case 'p':
    case 'P':
      return &kPng;
    default:
      return nullptr;
  }
}

std::string outputName(const std::string& target, bool targetIsFolder, const std::string& number,
                       const Extension& extension) {
  if (targetIsFolder) {
    std::string name = target;
    if (name.empty() || name.back() != '/') name += '/';
    return name + "Picture" + number + extension.written;
  }
  const std::size_t dot = target.rfind('.');
  const std::size_t partLength = dot == std::string::npos ? 0 : target.size() - dot;
  if (partLength == 4 || partLength == 5) {
    const char* part = target.c_str() + dot;
    if (strcasecmp(part, extension.written) == 0 || strcasecmp(part, extension.accepted) == 0) {
      return target.substr(0, dot) + number + part;
    }
  }
  return target + number + extension.written;
}

enum class WriteResult { kWritten, kNotCreated, kIncomplete };

WriteResult writePictureFile(const std::string& name, const PictureEntry& picture) {
  errno = 0;
  FilePtr file(openStream(name, "wb+", StreamTarget::kRegularOrDevice));
  if (file == nullptr) {
    logMessage(kLogError, "Failed to write the tag image to the file '%s' (%d)", name.c_str(),
               lastError());
    return WriteResult::kNotCreated;
  }
  // Unbuffered, so that the count fwrite returns is what reached the file.
  std::setvbuf(file.get(), nullptr, _IONBF, 0);
  const auto size = static_cast<std::size_t>(picture.size > 0 ? picture.size : 0);
  errno = 0;
  const std::size_t written = size > 0 && picture.data != nullptr
                                  ? std::fwrite(picture.data.get(), 1, size, file.get())
                                  : 0;
  bool ok = written == size;
  if (!ok) {
    logMessage(kLogError, "Failed to write the picture data to the file (%d) (wrote %d of %d)",
               lastError(), static_cast<int>(written), static_cast<int>(size));
  }
  errno = 0;
  if (std::fclose(file.release()) != 0 && ok) {
    logMessage(kLogError, "Failed to write the tag image to the file '%s' (%d)", name.c_str(),
               lastError());
    ok = false;
  }
  return ok ? WriteResult::kWritten : WriteResult::kIncomplete;
}

}  // namespace

bool loadPictureFile(ID3Tag& track, const std::string& path, std::FILE* out) {
  errno = 0;
  FilePtr file(openStream(path, "rb", StreamTarget::kRegularFile));
  if (file == nullptr) {
    std::fprintf(out, "Failed to open the picture '%s' (%d)\n", path.c_str(), errno);
    return false;
  }
  struct stat status {};
  const std::uint64_t size =
      fstat(fileno(file.get()), &status) == 0 && status.st_size > 0 ? status.st_size : 0;
  std::uint8_t head[4];
  errno = 0;
  if (std::fread(head, 1, sizeof head, file.get()) != sizeof head) {
    std::fprintf(out, "Failed to read the picture type (%d)\n", errno);
    return false;
  }
  const ImageType type = detectImageType(head, sizeof head);
  if (type == ImageType::kInvalid) {
    std::fprintf(out, "Invalid image type detected for '%s'\n", path.c_str());
    return false;
  }
  // A picture's size is a signed 32-bit count; a larger file cannot be one.
  if (size > INT32_MAX) {
    std::fprintf(out, "Failed to read the picture data (%d)\n", EFBIG);
    return false;
  }
  std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[size > 0 ? size : 1]);
  if (data == nullptr) {
    std::fprintf(out, "Failed to read the picture data (%d)\n", ENOMEM);
    return false;
  }
  std::rewind(file.get());
  errno = 0;
  const std::size_t got = std::fread(data.get(), 1, size, file.get());
  if (got < size || size == 0) {
    std::fprintf(out, "Failed to read the picture data (%d)\n", errno);
    return false;
  }
  if (!track.addPicture(data.get(), static_cast<std::int32_t>(size), imageTypeName(type), false)) {
    std::fprintf(out, "Failed to read the picture data (%d)\n", ENOMEM);
    return false;
  }
  return true;
}

int exportPictures(const ID3Tag& track, const std::string& target, bool all) {
  const int count = all ? track.pictureCount() : std::min(track.pictureCount(), 1);
  const bool targetIsFolder = isDirectory(target);
  const Extension* previous = nullptr;
  int result = kPictureExportDone;
  for (int i = 0; i < count; ++i) {
    const PictureEntry* picture = track.picture(i);
    if (picture == nullptr) return kPictureExportMissingEntry;
    const Extension* extension = extensionFor(picture->format);
    if (extension == nullptr) {
      if (picture->format[0] == 'u') return kPictureExportUnsupported;
      if (previous == nullptr) {
        logMessage(kLogError, "Unsupported image to export");
        return kPictureExportUnsupported;
      }
      extension = previous;
    }
    previous = extension;
    const std::string number = i > 0 ? std::to_string(i) : std::string();
    const std::string name = outputName(target, targetIsFolder, number, *extension);
    // A file that cannot be created ends the export; one that was created
    // but not written whole lets the export go on and is reported at the end.
    const WriteResult written = writePictureFile(name, *picture);
    if (written == WriteResult::kNotCreated) return kPictureExportCreateFailed;
    if (written == WriteResult::kIncomplete) result = kPictureExportCreateFailed;
  }
  return result;
}

}  // namespace tagwr
