/*
 * Picks the local files out of a drag, filters the tracks by their paths, and reads a dropped file
 * as text.
 */
#include "app/controls/dropped_files.h"

#include <QFile>
#include <QMimeData>
#include <QStringDecoder>
#include <QUrl>

#include "tag/file_type.h"

namespace tagwr::app {

QStringList droppedFiles(const QMimeData& mime) {
  QStringList files;
  for (const QUrl& url : mime.urls()) {
    if (url.isLocalFile()) files.append(url.toLocalFile());
  }
  return files;
}

// value(0) gives an empty text when there is no local file.
QString firstDroppedFile(const QMimeData& mime) { return droppedFiles(mime).value(0); }

QStringList droppedTrackFiles(const QMimeData& mime) {
  QStringList tracks;
  for (const QString& file : droppedFiles(mime)) {
    // Only the path decides; the file is not opened here.
    if (fileTypeFromPath(file.toStdString()) != TrackFileType::None) tracks.append(file);
  }
  return tracks;
}

std::optional<QString> readDroppedText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  // Stateless, so a sequence cut off at the end counts as an error too.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  // Any byte sequence is valid Latin-1, one character per byte, so a file that is not UTF-8 still
  // yields text.
  if (utf8.hasError()) return QString::fromLatin1(bytes);
  return text;
}

}  // namespace tagwr::app
