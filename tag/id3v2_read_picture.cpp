/*
 * Parses an attached-picture frame and appends it to the tag's pictures when the declared image
 * type and the first image bytes agree. The frame is walked left to right: encoding byte, MIME
 * string (or a three-letter format in the 2.2 short form), type byte, terminated description, then
 * the image up to the frame's end. Any missing or mismatched part drops the frame without storing
 * anything.
 */
#include <cstring>
#include <string>
#include <string_view>

#include "support/log.h"
#include "support/strings.h"
#include "tag/id3v2_read_fields.h"

namespace tagwr {
namespace {

constexpr std::size_t kMaxMimeChars = 63;
constexpr std::size_t kShortFormatChars = 3;
// This is enough bytes for the longest signature pictureFormat compares, so the comparison never
// reads past the image.
constexpr std::size_t kMinImageBytes = 4;

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && compareIgnoreCaseN(a.data(), b.data(), a.size()) == 0;
}

bool startsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

bool startsWithBytes(const std::uint8_t* image, std::string_view magic) {
  return std::memcmp(image, magic.data(), magic.size()) == 0;
}

// The format word for an image whose MIME type and first bytes agree; null
// when they do not. `image` holds at least kMinImageBytes bytes.
const char* pictureFormat(std::string_view mime, const std::uint8_t* image) {
  if (equalsIgnoreCase(mime, "image/jpeg") || equalsIgnoreCase(mime, "image/jpg")) {
    return startsWithBytes(image, "\xFF\xD8") ? "jpeg" : nullptr;
  }
  if (startsWithIgnoreCase(mime, "image/tif")) {
    return startsWithBytes(image, "MM") ? "tiff" : nullptr;
  }
  if (equalsIgnoreCase(mime, "image/png")) {
    return startsWithBytes(image, "\x89PNG") ? "png" : nullptr;
  }
  if (equalsIgnoreCase(mime, "image/gif")) return startsWithBytes(image, "GIF") ? "gif" : nullptr;
  if (equalsIgnoreCase(mime, "image/bmp")) return startsWithBytes(image, "BM") ? "bmp" : nullptr;
  return nullptr;
}

}  // namespace

void readPictureFrame(TagData& tagdata, const FrameData& frame, bool shortForm, bool allowUnicode) {
  if (frame.size == 0) return;
  const int encoding = frame.data[0];
  if (!acceptEncoding(encoding, frame.id)) return;
  std::string mime;
  std::size_t pos = 1;
  if (shortForm) {
    // ID3v2.2 names the image format with three characters.
    if (frame.size - pos < kShortFormatChars) return;
    const std::string_view format(reinterpret_cast<const char*>(frame.data + pos),
                                  kShortFormatChars);
    if (equalsIgnoreCase(format, "PNG")) {
      mime = "image/png";
    } else if (equalsIgnoreCase(format, "JPG")) {
      mime = "image/jpeg";
    } else {
      return;
    }
    pos += kShortFormatChars;
  } else {
    // The MIME string is always read as ISO-8859-1 and ends at the first zero byte, whatever the
    // frame's encoding.
    const std::size_t end = findTerminator(frame.data, frame.size, pos, kEncodingLatin1);
    if (end == kNoTerminator) return;
    mime.assign(reinterpret_cast<const char*>(frame.data + pos), end - pos);
    if (mime.empty()) {
      logMessage(kLogError, "Invalid picture MIME %s", mime.c_str());
      return;
    }
    if (mime.size() > kMaxMimeChars) mime.resize(kMaxMimeChars);
    pos = end + 1;
  }
  if (pos >= frame.size) return;
  const std::uint8_t type = frame.data[pos];
  ++pos;
  if (pos >= frame.size) return;
  // The description uses the frame's encoding, so a UTF-16 description ends at two zero bytes on a
  // unit boundary.
  const std::size_t end = findTerminator(frame.data, frame.size, pos, encoding);
  if (end == kNoTerminator) return;
  const FrameText description{frame.data + pos, end - pos, encoding};
  const std::size_t imageStart = end + terminatorWidth(encoding);
  // Example: encoding 0, "image/png" at 1..9, a zero at 10 and the type at 11. An empty
  // description ends at 12, so the image starts at 13 and the frame needs at least 17 bytes.
  if (imageStart >= frame.size || frame.size - imageStart < kMinImageBytes) return;
  const std::size_t imageSize = frame.size - imageStart;
  // The size must fit the int32 that PictureEntry::make takes.
  if (imageSize > static_cast<std::size_t>(INT32_MAX)) return;
  const char* format = pictureFormat(mime, frame.data + imageStart);
  if (format == nullptr) return;
  auto entry =
      PictureEntry::make(frame.data + imageStart, static_cast<std::int32_t>(imageSize), format);
  if (entry == nullptr) return;
  entry->type = type;
  entry->description = decodeText(description, textConversion(allowUnicode));
  // The list is created with the first picture, and every later accepted picture is appended to
  // it.
  if (tagdata.picdata == nullptr) tagdata.picdata = std::make_unique<PicDataArray>();
  tagdata.picdata->append(std::move(entry));
}

}  // namespace tagwr
