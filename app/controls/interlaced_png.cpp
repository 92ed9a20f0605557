/*
 * Writes a PNG by hand. The image is turned into RGBA rows, laid out pass by pass in Adam7 order
 * with a filter byte before each row, and compressed with Qt's zlib. The result is wrapped in the
 * IHDR, IDAT and IEND chunks, each with its length and CRC.
 */
#include "app/controls/interlaced_png.h"

#include <array>
#include <cstdint>

namespace tagwr::app {
namespace {

// The table is built once, on the first call; the result is the CRC-32 that PNG stores after each
// chunk.
std::uint32_t crc32(const QByteArray& bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char byte : bytes) crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void appendBigEndian32(QByteArray& out, std::uint32_t value) {
  out.append(static_cast<char>(value >> 24));
  out.append(static_cast<char>(value >> 16));
  out.append(static_cast<char>(value >> 8));
  out.append(static_cast<char>(value));
}

void appendChunk(QByteArray& out, const char* type, const QByteArray& data) {
  appendBigEndian32(out, static_cast<std::uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, hence this combined buffer.
  QByteArray typed(type, 4);
  typed.append(data);
  out.append(typed);
  appendBigEndian32(out, crc32(typed));
}

// The seven passes of Adam7: first column, first row, column step, row step.
struct Pass {
  int x0, y0, dx, dy;
};
constexpr std::array<Pass, 7> kPasses{{{0, 0, 8, 8},
                                       {4, 0, 8, 8},
                                       {0, 4, 4, 8},
                                       {2, 0, 4, 4},
                                       {0, 2, 2, 4},
                                       {1, 0, 2, 2},
                                       {0, 1, 1, 2}}};

}  // namespace

QByteArray encodeInterlacedPng(const QImage& image) {
  if (image.isNull()) return {};
  // Converting fixes the byte order of each pixel as R, G, B, A whatever the source format, four
  // bytes per pixel.
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  const int width = rgba.width();
  const int height = rgba.height();

  // A pass that has no pixel in the image contributes no rows at all.
  QByteArray raw;
  raw.reserve(qsizetype(height) * (4 * qsizetype(width) + 1) + 2 * qsizetype(height) + 8);
  for (const Pass& pass : kPasses) {
    // For a 1x1 image only the first pass yields a row: passes with x0 of 1 or more are skipped
    // here, and those with y0 of 1 or more run no rows.
    if (pass.x0 >= width) continue;
    for (int y = pass.y0; y < height; y += pass.dy) {
      raw.append('\0');  // filter type None
      const uchar* line = rgba.constScanLine(y);
      for (int x = pass.x0; x < width; x += pass.dx) {
        raw.append(reinterpret_cast<const char*>(line + 4 * x), 4);
      }
    }
  }

  QByteArray header;
  // The header holds the full image size, not the size of any pass.
  appendBigEndian32(header, static_cast<std::uint32_t>(width));
  appendBigEndian32(header, static_cast<std::uint32_t>(height));
  header.append(static_cast<char>(8));  // bit depth
  header.append(static_cast<char>(6));  // colour type: RGBA
  header.append(static_cast<char>(0));  // deflate
  header.append(static_cast<char>(0));  // adaptive filtering
  header.append(static_cast<char>(1));  // Adam7 interlace

  // qCompress puts the uncompressed size in front of a plain zlib stream.
  const QByteArray zlib = qCompress(raw, 9).mid(4);

  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  appendChunk(png, "IHDR", header);
  appendChunk(png, "IDAT", zlib);
  appendChunk(png, "IEND", QByteArray());
  return png;
}

}  // namespace tagwr::app
