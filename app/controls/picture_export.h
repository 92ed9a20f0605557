// Writing a picture out of a picture holder into a folder, as a drag to a
// folder does: "Picture.<type>", or the first free "Picture-<n>.<type>"
// with n from 1 to 99. An existing file is never replaced.
#pragma once

#include <QByteArray>
#include <QString>

namespace tagwr::app {

// The file-name extension for a picture type text: the text itself, or the
// part after the last "/" of a MIME type ("image/png" gives "png").
QString pictureFileExtension(const QString& type);

// Creates the first free name in `folder` and writes `data` to it. Returns
// the path written, or an empty text when every name is taken or the file
// cannot be written (a partly written file is removed).
QString writePictureToFolder(const QByteArray& data, const QString& type, const QString& folder);

}  // namespace tagwr::app
