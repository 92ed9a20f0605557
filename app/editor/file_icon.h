// The custom icon of a track file, the freedesktop way file managers read
// it: the GIO attribute "metadata::custom-icon" naming a PNG file. The PNG
// is made from the tag's first picture and kept in
// ${XDG_CACHE_HOME:-~/.cache}/tagwright/icons/. The attribute is set and
// removed with the `gio` program (an argument list, never a shell); where
// it is missing the icon is skipped with a log line and no failure.
//
// Threading: main thread (QProcess, QImage); blocks until gio has finished.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tagwr {
class ID3Tag;
}

namespace tagwr::app {

// The picture as a square icon: a square picture unchanged, any other drawn
// centred on a transparent square whose side is its larger dimension. A
// null image when the bytes are no picture.
QImage squareIconImage(const QByteArray& picture);

enum class FileIconResult { kSet, kRemoved, kSkipped, kImageFailed, kSetFailed };

// Sets the icon of the track's file from its first picture, or removes the
// custom icon when the tag has none. Failures are logged as warnings
// ("Failed to create the image for the icon for track %s", "Failed to set
// the icon for track %s").
FileIconResult setFileIcon(const ID3Tag& track);

// Where the icon PNG of the track at `path` is written.
QString iconCachePath(const QString& trackPath);

}  // namespace tagwr::app
