/*
 * Maps between picture kinds, their type texts and extensions, and the engine's image detection.
 * detectPictureType translates detectImageType's result and adds a test for bitmaps.
 * AllowedPictureTypes turns a list of extensions into one flag per kind. The default set comes
 * from applicationPictureExtensions, which has no "bmp", so bitmaps are only allowed when a list
 * names them.
 */
#include "app/controls/picture_types.h"

#include <cstdint>

#include "exchange/picture_type.h"

namespace tagwr::app {

QString pictureTypeName(PictureType type) {
  switch (type) {
    case PictureType::kJpeg:
      return QStringLiteral("jpeg");
    case PictureType::kGif:
      return QStringLiteral("gif");
    case PictureType::kTiff:
      return QStringLiteral("tiff");
    case PictureType::kPng:
      return QStringLiteral("png");
    case PictureType::kBmp:
      return QStringLiteral("bmp");
    case PictureType::kNone:
      break;
  }
  return {};
}

PictureType pictureTypeFromName(const QString& name) {
  // Lowered first, so "JPG" and "Jpeg" both give kJpeg.
  const QString lower = name.toLower();
  if (lower == u"jpg" || lower == u"jpeg") return PictureType::kJpeg;
  if (lower == u"gif") return PictureType::kGif;
  if (lower == u"tif" || lower == u"tiff") return PictureType::kTiff;
  if (lower == u"png") return PictureType::kPng;
  if (lower == u"bmp") return PictureType::kBmp;
  return PictureType::kNone;
}

PictureType detectPictureType(const QByteArray& data) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
  const auto count = static_cast<std::size_t>(data.size());
  // The engine's unknown and invalid results both fall through to the bitmap test.
  switch (detectImageType(bytes, count)) {
    case ImageType::kJpeg:
      return PictureType::kJpeg;
    case ImageType::kGif:
      return PictureType::kGif;
    case ImageType::kTiff:
      return PictureType::kTiff;
    case ImageType::kPng:
      return PictureType::kPng;
    case ImageType::kUnknown:
    case ImageType::kInvalid:
      break;
  }
  // The engine's files never hold bitmaps; only the holder takes them.
  if (count >= 4 && bytes[0] == 'B' && bytes[1] == 'M') return PictureType::kBmp;
  return PictureType::kNone;
}

QStringList applicationPictureExtensions() {
  // No "bmp" here, so a default AllowedPictureTypes refuses bitmaps.
  return {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
          QStringLiteral("png"), QStringLiteral("tif"),  QStringLiteral("tiff")};
}

AllowedPictureTypes::AllowedPictureTypes() {
  *this = fromExtensions(applicationPictureExtensions());
}

AllowedPictureTypes AllowedPictureTypes::fromExtensions(const QStringList& extensions) {
  // Every flag starts false; unknown or repeated extensions add nothing further.
  AllowedPictureTypes allowed{NoneAllowed{}};
  for (const QString& extension : extensions) {
    switch (pictureTypeFromName(extension)) {
      case PictureType::kJpeg:
        allowed.jpeg_ = true;
        break;
      case PictureType::kGif:
        allowed.gif_ = true;
        break;
      case PictureType::kTiff:
        allowed.tiff_ = true;
        break;
      case PictureType::kPng:
        allowed.png_ = true;
        break;
      case PictureType::kBmp:
        allowed.bmp_ = true;
        break;
      case PictureType::kNone:
        break;
    }
  }
  return allowed;
}

bool AllowedPictureTypes::allows(PictureType type) const {
  switch (type) {
    case PictureType::kJpeg:
      return jpeg_;
    case PictureType::kGif:
      return gif_;
    case PictureType::kTiff:
      return tiff_;
    case PictureType::kPng:
      return png_;
    case PictureType::kBmp:
      return bmp_;
    // kNone is never allowed, whatever the extensions were.
    case PictureType::kNone:
      break;
  }
  return false;
}

}  // namespace tagwr::app
