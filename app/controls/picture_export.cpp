/*
 * Tries the names Picture, Picture-1 … Picture-99 in order and writes the bytes to the first one
 * it can create exclusively. A name that already exists moves on to the next number, while any
 * other failure stops the export with an empty path.
 */
#include "app/controls/picture_export.h"

#include <QFile>

namespace tagwr::app {
namespace {

constexpr int kMaxNumberedName = 99;

enum class WriteResult { kWritten, kExists, kFailed };

WriteResult writeNew(const QString& path, const QByteArray& data) {
  QFile file(path);
  // NewOnly creates the file exclusively: a name taken meanwhile is skipped.
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    // A failed open counts as a taken name only when the path exists. A missing folder or a
    // refused write ends the whole export as kFailed.
    return QFile::exists(path) ? WriteResult::kExists : WriteResult::kFailed;
  }
  if (file.write(data) != data.size() || !file.flush()) {
    file.close();
    // The file is closed before it is removed, so no partly written picture stays behind.
    file.remove();
    return WriteResult::kFailed;
  }
  return WriteResult::kWritten;
}

}  // namespace

// lastIndexOf gives -1 when there is no "/", so mid(0) returns the whole text: "png" stays "png".
QString pictureFileExtension(const QString& type) { return type.mid(type.lastIndexOf(u'/') + 1); }

QString writePictureToFolder(const QByteArray& data, const QString& type, const QString& folder) {
  const QString extension = pictureFileExtension(type);
  for (int number = 0; number <= kMaxNumberedName; ++number) {
    // Joined rather than filled in with arg(): a folder name may hold "%1".
    const QString name = number == 0 ? QStringLiteral("Picture")
                                     : QStringLiteral("Picture-") + QString::number(number);
    const QString path = folder + u'/' + name + u'.' + extension;
    switch (writeNew(path, data)) {
      case WriteResult::kWritten:
        return path;
      case WriteResult::kExists:
        continue;
      case WriteResult::kFailed:
        return {};
    }
  }
  return {};
}

}  // namespace tagwr::app
