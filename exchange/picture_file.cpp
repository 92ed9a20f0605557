/*
 * Moves picture data between image files and a track. loadPictureFile opens a regular file,
 * detects the type from its first four bytes, reads the whole file from offset 0 and appends it to
 * the track's picture list. exportPictures walks the picture list, chooses an extension and an
 * output name for each picture, and writes each one through writePictureFile. That helper relies
 * on ExportFile to remove a file it created but could not finish. Messages go into the returned
 * ExchangeResult.
 */
#include "exchange/picture_file.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <new>

#include "exchange/export_file.h"
#include "exchange/picture_type.h"
#include "support/file.h"
#include "support/file_info.h"

namespace tagwr {
namespace {

// The extension written for a picture type, and the one also accepted at the
// end of a target name.
struct Extension {
  // Extension put on every generated name.
  const char* written;
  // Second spelling also recognised at the end of a given target; the same as `written` for GIF
  // and PNG.
  const char* accepted;
};

// By the first letter of the format word; null for a type without one.
const Extension* extensionFor(const char* format) {
  // Static, so the returned pointer stays valid after the call; exportPictures keeps it as
  // `previous`.
  static constexpr Extension kJpeg{".jpg", ".jpeg"};
  static constexpr Extension kGif{".gif", ".gif"};
  static constexpr Extension kTiff{".tif", ".tiff"};
  static constexpr Extension kPng{".png", ".png"};
  // Only the first character is read, so any format word starting with j or J counts as JPEG;
  // `format` must hold at least one character.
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
    // A folder given without a trailing '/' gets one: "covers" with number "1" and PNG gives
    // "covers/Picture1.png".
    if (name.empty() || name.back() != '/') name += '/';
    return name + "Picture" + number + extension.written;
  }
  const std::size_t dot = target.rfind('.');
  // The length includes the dot, so ".jpg" is 4 and ".jpeg" is 5; any other length cannot be a
  // known extension and falls through to the appended form.
  const std::size_t partLength = dot == std::string::npos ? 0 : target.size() - dot;
  if (partLength == 4 || partLength == 5) {
    const char* part = target.c_str() + dot;
    if (strcasecmp(part, extension.written) == 0 || strcasecmp(part, extension.accepted) == 0) {
      return target.substr(0, dot) + number + part;
    }
  }
  return target + number + extension.written;
}

// kNotCreated: the open failed and nothing is on disk; kIncomplete: the file was opened but a
// write or the close failed.
enum class WriteResult { kWritten, kNotCreated, kIncomplete };

std::string writeFailedText(const std::string& name, int error) {
  return "Failed to write the tag image to the file '" + name + "' (" + std::to_string(error) + ")";
}

WriteResult writePictureFile(const std::string& name, const PictureEntry& picture,
                             ExchangeResult& result) {
  ExportFile file;
  // kReplace truncates an existing file, which keeps what was written on failure; only a file
  // created here is removed.
  if (!file.open(name, ExportFile::Mode::kReplace)) {
    result.add(kLogError, writeFailedText(name, file.error()));
    return WriteResult::kNotCreated;
  }
  // A size of 0 or below writes nothing and succeeds, leaving an empty file.
  const auto size = static_cast<std::size_t>(picture.size > 0 ? picture.size : 0);
  const char* bytes = reinterpret_cast<const char*>(picture.data.get());
  std::size_t written = 0;
  bool ok = size == 0 || (bytes != nullptr && file.write(std::string_view(bytes, size), &written));
  if (!ok) {
    // No write is tried when the data pointer is null, so the error is still 0; EIO is reported
    // then, with "wrote 0 of N".
    const int error = file.error() != 0 ? file.error() : EIO;
    result.add(kLogError, "Failed to write the picture data to the file (" + std::to_string(error) +
                              ") (wrote " + std::to_string(written) + " of " +
                              std::to_string(size) + ")");
  }
  // finish runs only after a complete write; when it fails it has already undone the file.
  if (ok && !file.finish()) {
    result.add(kLogError, writeFailedText(name, file.error()));
    ok = false;
  }
  // A file left unfinished is removed by `file` when this export created it.
  return ok ? WriteResult::kWritten : WriteResult::kIncomplete;
}

}  // namespace

ExchangeResult loadPictureFile(ID3Tag& track, const std::string& path) {
  ExchangeResult result;
  // Each failure sets kPictureLoadFailed and adds exactly one error; the lambda returns a copy of
  // `result` holding it.
  auto fail = [&result](std::string text) {
    result.code = kPictureLoadFailed;
    result.add(kLogError, std::move(text));
    return result;
  };
  auto dataFailed = [&fail](int error) {
    return fail("Failed to read the picture data (" + std::to_string(error) + ")");
  };
  File file;
  if (!file.openRegular(path, O_RDONLY)) {
    return fail("Failed to open the picture '" + path + "' (" + std::to_string(file.error()) + ")");
  }
  const std::int64_t fileSize = file.size();
  // A negative size is taken as 0, which fails later as empty data.
  const std::uint64_t size = fileSize > 0 ? static_cast<std::uint64_t>(fileSize) : 0;
  std::uint8_t head[4];
  // A file shorter than four bytes fails here, before any allocation.
  if (file.read(head, sizeof head) != sizeof head) {
    return fail("Failed to read the picture type (" + std::to_string(file.error()) + ")");
  }
  const ImageType type = detectImageType(head, sizeof head);
  if (type == ImageType::kInvalid) return fail("Invalid image type detected for '" + path + "'");
  // A picture's size is a signed 32-bit count; a larger file cannot be one.
  if (size > INT32_MAX) return dataFailed(EFBIG);
  // With nothrow, an allocation failure becomes ENOMEM in the result; at least one byte is
  // requested, so size 0 still allocates.
  std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[size > 0 ? size : 1]);
  if (data == nullptr) return dataFailed(ENOMEM);
  // Read again from offset 0, so the four type bytes read earlier are included in the data.
  const std::size_t got = size > 0 ? file.readAt(data.get(), size, 0) : 0;
  // Fewer bytes than the size reported, or an empty file, fails with the read's error number.
  if (got < size || size == 0) return dataFailed(file.error());
  if (!track.addPicture(data.get(), static_cast<std::int32_t>(size), imageTypeName(type), false)) {
    return dataFailed(ENOMEM);
  }
  return result;
}

ExchangeResult exportPictures(const ID3Tag& track, const std::string& target, bool all) {
  ExchangeResult result;
  // Without `all` at most one picture is written; a track with none returns code 0 and no
  // messages.
  const int count = all ? track.pictureCount() : std::min(track.pictureCount(), 1);
  // Checked once: a folder target names every picture inside it.
  const bool targetIsFolder = isDirectory(target);
  const Extension* previous = nullptr;
  for (int i = 0; i < count; ++i) {
    const PictureEntry* picture = track.picture(i);
    if (picture == nullptr) {
      result.code = kPictureExportMissingEntry;
      return result;
    }
    const Extension* extension = extensionFor(picture->format);
    if (extension == nullptr) {
      // A format word starting with 'u' ends the export with the code only and no message.
      if (picture->format[0] == 'u') {
        result.code = kPictureExportUnsupported;
        return result;
      }
      if (previous == nullptr) {
        result.code = kPictureExportUnsupported;
        result.add(kLogError, "Unsupported image to export");
        return result;
      }
      // Example: a JPEG followed by a picture of unknown type writes the second picture with the
      // .jpg extension, e.g. Picture1.jpg.
      extension = previous;
    }
    previous = extension;
    // Index 0 adds no number, so the first file is Picture.jpg and the third is Picture2 with its
    // extension.
    const std::string number = i > 0 ? std::to_string(i) : std::string();
    const std::string name = outputName(target, targetIsFolder, number, *extension);
    // A file that cannot be created ends the export; one that was created
    // but not written whole lets the export go on and is reported at the end.
    const WriteResult written = writePictureFile(name, *picture, result);
    if (written == WriteResult::kNotCreated) {
      result.code = kPictureExportCreateFailed;
      return result;
    }
    // The code stays set even when later pictures succeed, so the failure still shows at the end.
    if (written == WriteResult::kIncomplete) result.code = kPictureExportCreateFailed;
  }
  return result;
}

}  // namespace tagwr
