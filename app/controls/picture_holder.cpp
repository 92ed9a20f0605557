/*
 * Decides whether a holder takes given bytes. The kind comes from the first bytes and, when asked,
 * is checked against the allowed set. GIF and TIFF pictures are turned into an interlaced PNG,
 * with a question first if one is set. take stores the bytes, the decoded image and the type name
 * together and emits imageDidChange.
 */
#include "app/controls/picture_holder.h"

#include <QFile>

#include "app/controls/interlaced_png.h"
#include "app/dialogs.h"
#include "support/log.h"

namespace tagwr::app {

ImageConversionQuestion askImageConversionWith(Dialogs& dialogs, QWidget* window) {
  return [&dialogs, window] {
    const Question question{
        QStringLiteral("Would you like to convert the image to PNG?"),
        QStringLiteral("Please note: If you click 'No', the image will be added in the original "
                       "format."),
        {QStringLiteral("Yes"), QStringLiteral("Cancel"), QStringLiteral("No")},
        0,
        window};
    // The returned index follows the button order: 0 (Yes) converts, 1 (Cancel) refuses, and any
    // other index is taken as No and keeps the original.
    switch (dialogs.ask(question)) {
      case 0:
        return ImageConversionAnswer::kConvert;
      case 1:
        return ImageConversionAnswer::kRefuse;
      default:
        return ImageConversionAnswer::kKeepOriginal;
    }
  };
}

PictureHolder::PictureHolder(QObject* parent) : QObject(parent) {}

void PictureHolder::setAllowedImageTypes(const QStringList& extensions) {
  m_allowed = AllowedPictureTypes::fromExtensions(extensions);
}

bool PictureHolder::setImageWithData(const QByteArray& data) {
  return setImageWithData(data, false);
}

bool PictureHolder::setImageWithData(const QByteArray& data, bool checkType) {
  const PictureType type = detectPictureType(data);
  if (type == PictureType::kNone) return false;
  // Without checkType, even a kind outside the allowed set, or a GIF or TIFF, is taken unchanged.
  if (!checkType) return take(data, type);
  if (!m_allowed.allows(type)) return false;
  if (type != PictureType::kGif && type != PictureType::kTiff) return take(data, type);

  // Converting is the default: with asking off or no question set, GIF and TIFF become PNG without
  // a prompt.
  ImageConversionAnswer answer = ImageConversionAnswer::kConvert;
  if (m_bAskForConversion && m_askConversion) answer = m_askConversion();
  if (answer == ImageConversionAnswer::kRefuse) return false;
  if (answer == ImageConversionAnswer::kKeepOriginal) return take(data, type);

  const QByteArray png = encodeInterlacedPng(QImage::fromData(data));
  if (png.isEmpty()) {
    // Qt may lack the reader for the kind (TIFF needs a plugin); the
    // picture is still good in its own format.
    logMessage(kLogWarning, "Failed to convert the %s image to PNG; it is kept as it is",
               pictureTypeName(type).toUtf8().constData());
    return take(data, type);
  }
  return take(png, PictureType::kPng);
}

bool PictureHolder::setImageWithFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // peek reads the first four bytes without moving the read position, so readAll below still gets
  // the whole file.
  const PictureType type = detectPictureType(file.peek(4));
  if (type == PictureType::kNone || !m_allowed.allows(type)) return false;
  // The kind is detected again from the full data, and GIF and TIFF go through the conversion
  // step.
  return setImageWithData(file.readAll(), true);
}

void PictureHolder::removeImage() {
  m_imageData.clear();
  m_nsImageType.clear();
  m_image = QImage();
}

bool PictureHolder::take(QByteArray data, PictureType type) {
  // Decoded before the bytes are moved in; m_image stays null when Qt cannot decode them, but the
  // bytes are kept.
  m_image = QImage::fromData(data);
  m_imageData = std::move(data);
  m_nsImageType = pictureTypeName(type);
  emit imageDidChange();
  return true;
}

}  // namespace tagwr::app
