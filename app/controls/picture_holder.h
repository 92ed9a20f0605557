// The picture of a picture holder without its widget: the bytes as read,
// their type, the kinds it allows and whether GIF and TIFF pictures are
// converted to PNG (asking first when a question is set). Editors, the
// preferences controller and the DragImageView widget share this class, so
// every rule of accepting a picture can be driven without a window.
//
// Threading: main thread only (it may ask a question).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

#include "app/controls/picture_types.h"

class QWidget;

namespace tagwr::app {

class Dialogs;

// The answers to "Would you like to convert the image to PNG?".
enum class ImageConversionAnswer { kConvert, kKeepOriginal, kRefuse };
using ImageConversionQuestion = std::function<ImageConversionAnswer()>;

// The question the editors ask before converting: "Yes" converts, "No" keeps
// the original format, "Cancel" refuses the picture. `dialogs` and `window`
// must outlive the holder that is given the question.
ImageConversionQuestion askImageConversionWith(Dialogs& dialogs, QWidget* window);

class PictureHolder : public QObject {
  Q_OBJECT

 public:
  explicit PictureHolder(QObject* parent = nullptr);

  // Allows exactly the kinds that `extensions` name (see AllowedPictureTypes).
  void setAllowedImageTypes(const QStringList& extensions);
  void setAskUserForImageConversion(bool ask) { m_bAskForConversion = ask; }
  // The question asked before a conversion; none converts without asking.
  void setAction(ImageConversionQuestion question) { m_askConversion = std::move(question); }

  // Takes `data` when its first bytes name a picture kind; no kind check
  // and no conversion. Returns false (holder unchanged) otherwise.
  bool setImageWithData(const QByteArray& data);
  // With `checkType`, only the allowed kinds are taken, and GIF and TIFF
  // pictures are converted to an interlaced PNG, asking first when asking
  // is on and a question is set. Refused data (unknown or not allowed kind,
  // or "Cancel") returns false and leaves the holder unchanged. A picture
  // that Qt cannot decode is kept in its own format.
  bool setImageWithData(const QByteArray& data, bool checkType);
  // Reads the file and takes its contents as setImageWithData(data, true)
  // does. Files whose first bytes name no allowed kind are not read whole.
  bool setImageWithFile(const QString& path);

  // Empties the holder (no imageDidChange).
  void removeImage();

  bool hasImage() const { return !m_imageData.isEmpty(); }
  const QByteArray& getImageData() const { return m_imageData; }
  qsizetype getImageDataSize() const { return m_imageData.size(); }
  // "jpeg", "gif", "tiff", "png", "bmp", or what setImageType gave; "" when empty.
  const QString& getImageType() const { return m_nsImageType; }
  // Overrides the type text (a tag's picture names its own format).
  void setImageType(const QString& type) { m_nsImageType = type; }

  // The decoded picture (null when Qt cannot decode the kind) and its size
  // in pixels.
  const QImage& image() const { return m_image; }
  QSize pixelSize() const { return m_image.size(); }

 signals:
  // "DragImageViewDidChange": a picture was set.
  void imageDidChange();

 private:
  bool take(QByteArray data, PictureType type);

  QByteArray m_imageData;
  QString m_nsImageType;
  QImage m_image;
  AllowedPictureTypes m_allowed;
  bool m_bAskForConversion = false;
  ImageConversionQuestion m_askConversion;
};

}  // namespace tagwr::app
