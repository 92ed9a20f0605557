// What the application's drop targets take from a drag: the local files it
// carries, the tracks among them (".mp3", ".aif" and ".tdf", as opening a
// track decides), and the text of a dropped text file.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QMimeData;

namespace tagwr::app {

// The local files of the drag, in its order.
QStringList droppedFiles(const QMimeData& mime);
// The first local file, or an empty text.
QString firstDroppedFile(const QMimeData& mime);
// The dropped files that are tracks or tag data files.
QStringList droppedTrackFiles(const QMimeData& mime);

// The text of a file: UTF-8 when it is well-formed UTF-8 (a leading mark is
// dropped), else ISO Latin-1. Nothing when the file cannot be read.
std::optional<QString> readDroppedText(const QString& path);

}  // namespace tagwr::app
