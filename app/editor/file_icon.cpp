/*
 * Gives a track file a custom icon drawn from the first picture of its tag. setFileIcon first
 * needs a track path and a gio executable. With no usable picture it unsets the attribute and
 * deletes the cached PNG. Otherwise squareIconImage makes a square image, which is saved at
 * iconCachePath, and gio points the attribute at that file's URL. The cache name depends only on
 * the track path, so setting and removing reach the same file.
 */
#include "app/editor/file_icon.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "support/log.h"
#include "tag/id3_tag.h"

namespace tagwr::app {
namespace {

constexpr int kGioTimeoutMs = 10000;

QString cacheFolder() {
  QString base = qEnvironmentVariable("XDG_CACHE_HOME");
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.cache");
  return base + QStringLiteral("/tagwright/icons");
}

bool runGio(const QString& gio, const QStringList& arguments) {
  QProcess process;
  process.start(gio, arguments);
  // A gio that runs past ten seconds is killed and waited for again, so the child has ended before
  // the QProcess is destroyed, and the run counts as failed.
  if (!process.waitForFinished(kGioTimeoutMs)) {
    process.kill();
    process.waitForFinished();
    return false;
  }
  // A crash or any non-zero exit code counts as failure.
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

QImage squareIconImage(const QByteArray& picture) {
  QImage image;
  if (!image.loadFromData(picture)) return {};
  if (image.width() == image.height()) return image;
  // A 300x200 picture, for example, gives a 300-pixel square with the picture drawn at (0, 50) and
  // transparent bands above and below.
  const int side = std::max(image.width(), image.height());
  QImage canvas(side, side, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  painter.drawImage((side - image.width()) / 2, (side - image.height()) / 2, image);
  painter.end();
  return canvas;
}

QString iconCachePath(const QString& trackPath) {
  const QByteArray key =
      QCryptographicHash::hash(QFile::encodeName(trackPath), QCryptographicHash::Sha1).toHex();
  return cacheFolder() + QLatin1Char('/') + QString::fromLatin1(key) + QStringLiteral(".png");
}

FileIconResult setFileIcon(const ID3Tag& track) {
  if (track.path == nullptr) return FileIconResult::kSkipped;
  const char* rawPath = track.path.get();
  const QString path = QFile::decodeName(rawPath);
  const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
  if (gio.isEmpty()) {
    logMessage(kLogStatus, "GIO is not available: the icon of track %s was not set", rawPath);
    return FileIconResult::kSkipped;
  }
  const PictureEntry* picture = track.picture(0);
  if (picture == nullptr || picture->size <= 0) {
    // The attribute is unset and the cached PNG deleted; kRemoved is returned whatever gio
    // reports.
    runGio(gio, {QStringLiteral("set"), QStringLiteral("-t"), QStringLiteral("unset"), path,
                 QStringLiteral("metadata::custom-icon")});
    QFile::remove(iconCachePath(path));
    return FileIconResult::kRemoved;
  }
  const QImage icon = squareIconImage(
      QByteArray(reinterpret_cast<const char*>(picture->data.get()), picture->size));
  const QString iconPath = iconCachePath(path);
  // Checked in order: an image that could not be decoded, a cache folder that could not be made, a
  // PNG that could not be written.
  if (icon.isNull() || !QDir().mkpath(cacheFolder()) || !icon.save(iconPath, "PNG")) {
    logMessage(kLogWarning, "Failed to create the image for the icon for track %s", rawPath);
    return FileIconResult::kImageFailed;
  }
  if (!runGio(gio, {QStringLiteral("set"), path, QStringLiteral("metadata::custom-icon"),
                    QUrl::fromLocalFile(iconPath).toString()})) {
    logMessage(kLogWarning, "Failed to set the icon for track %s", rawPath);
    return FileIconResult::kSetFailed;
  }
  return FileIconResult::kSet;
}

}  // namespace tagwr::app
