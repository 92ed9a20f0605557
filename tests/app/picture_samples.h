// Small pictures of each kind for the picture holder tests, made in code.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace tagwr::app::testing {

// A 1 x 1 GIF whose one pixel is pure red (Qt cannot write GIF).
inline QByteArray redPixelGif() {
  static const char bytes[] =
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
      "!\xf9\x04\x00\x00\x00\x00\x00"
      ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
  return QByteArray(bytes, sizeof(bytes) - 1);
}

// A picture of `width` x `height` with a different colour in every pixel.
inline QImage patternImage(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.setPixel(x, y, qRgba(x * 17 % 256, y * 29 % 256, (x + y) * 7 % 256, 255 - x % 3));
    }
  }
  return image;
}

// `image` in one of Qt's writable formats ("PNG", "BMP", "JPG").
inline QByteArray encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

}  // namespace tagwr::app::testing
