// The picture kinds a picture holder accepts, recognised from the first
// bytes of the data (never from a file name), and the sets of kinds a
// holder allows, named by file extensions.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tagwr::app {

enum class PictureType { kNone, kJpeg, kGif, kTiff, kPng, kBmp };

// "jpeg", "gif", "tiff", "png", "bmp"; "" for kNone.
QString pictureTypeName(PictureType type);
// The kind a type text names ("jpg" and "tif" included, any case); kNone
// for any other text.
PictureType pictureTypeFromName(const QString& name);

// The kind of the data from its first bytes: FF D8 JPEG, "GIF", "MM"
// (big-endian TIFF; a little-endian "II" TIFF is not accepted), 89 "PNG",
// "BM". Data shorter than four bytes is no picture.
PictureType detectPictureType(const QByteArray& data);

// The extensions of the picture files the application offers in its open
// panels and allows in its picture holders.
QStringList applicationPictureExtensions();

class AllowedPictureTypes {
 public:
  // Allows the application's picture types.
  AllowedPictureTypes();

  // Allows exactly the kinds `extensions` name, compared without regard to
  // case: "jpg"/"jpeg", "gif", "tif"/"tiff", "png", "bmp". Others are
  // ignored.
  static AllowedPictureTypes fromExtensions(const QStringList& extensions);

  bool allows(PictureType type) const;

 private:
  struct NoneAllowed {};
  explicit AllowedPictureTypes(NoneAllowed) {}

  bool jpeg_ = false;
  bool gif_ = false;
  bool tiff_ = false;
  bool png_ = false;
  bool bmp_ = false;
};

}  // namespace tagwr::app
