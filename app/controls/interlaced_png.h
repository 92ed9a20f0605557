// Encodes an image as an Adam7-interlaced PNG (8-bit RGBA), the form a
// picture holder converts GIF and TIFF pictures into. Qt's own PNG writer
// cannot interlace, so the chunks are built here; the compression is Qt's
// zlib stream.
#pragma once

#include <QByteArray>
#include <QImage>

namespace tagwr::app {

// The PNG file bytes; empty for a null image.
QByteArray encodeInterlacedPng(const QImage& image);

}  // namespace tagwr::app
