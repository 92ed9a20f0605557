/*
 * Tests pictureDimensions, which reads width, height and bits per pixel from PNG, JPEG, GIF, BMP
 * or TIFF headers. It also tests detectImageType and imageTypeName, which tell a stored type from
 * the leading bytes. Images from test_images.h are altered byte by byte to reach each refusal, and
 * images made by ffmpeg check files from a real encoder. A LogCapture in each case records whether
 * the size reader warned about a bad header.
 */
#include "exchange/picture_size.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "exchange/picture_type.h"
#include "test_images.h"
#include "tests/testing/log_capture.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using namespace tagwr::testing;

// Views a string's bytes as the unsigned buffer the readers take.
const std::uint8_t* bytes(const std::string& s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}

TEST(PictureDimensions, ReadsEachFormatsHeader) {
  std::string jfifWithTwoSegments = jpegImage(100, 60);
  // An extra APP1 segment before the frame must be skipped by its length.
  jfifWithTwoSegments.insert(20, std::string("\xFF\xE1", 2) + be16(6) + "Exif");
  std::string tiffNoHeight = tiffImage(5, 7, true);
  tiffNoHeight[23] = 0x02;  // tag 257 becomes 258 (bits per sample)
  std::string danglingJpeg = jpegImage(8, 8);
  danglingJpeg[4] = 0x7F;  // APP0 length now runs past the end

  const struct {
    const char* what;
    std::string data;
    bool found;
    int width, height, bits;
    bool warning;
  } cases[] = {
      {"png rgba 1x1", pngImage(1, 1, 8, 6), true, 1, 1, 32, false},
      {"png rgb", pngImage(640, 480, 8, 2), true, 640, 480, 24, false},
      {"png palette", pngImage(16, 16, 4, 3), true, 16, 16, 12, false},
      {"png grey alpha", pngImage(2, 3, 8, 4), true, 2, 3, 16, false},
      {"png grey 16", pngImage(2, 3, 16, 0), true, 2, 3, 16, false},
      {"png chunk name any case", pngImage(9, 9, 8, 2, "ihdr"), true, 9, 9, 24, false},
      {"png without IHDR", pngImage(9, 9, 8, 2, "IDAT"), false, 0, 0, 0, false},
      {"jfif", jpegImage(320, 200), true, 320, 200, 24, false},
      {"jpeg with exif segment", jfifWithTwoSegments, true, 100, 60, 24, false},
      {"progressive jpeg", jpegImage(320, 200, 0xC2), false, 0, 0, 0, true},
      {"jpeg segment past end", danglingJpeg, false, 0, 0, 0, true},
      {"jpeg too short", std::string("\xFF\xD8\xFF\xC0", 4), false, 0, 0, 0, false},
      {"gif", gifImage(300, 200), true, 300, 200, 0, false},
      {"bmp", bmpImage(640, 480, 24), true, 640, 480, 24, false},
      {"bmp top-down", bmpImage(64, -48, 32), true, 64, 48, 32, false},
      {"bmp too short", bmpImage(64, 48, 32).substr(0, 29), false, 0, 0, 0, false},
      {"tiff big-endian", tiffImage(300, 70000, true), true, 300, 70000, 0, false},
      {"tiff little-endian", tiffImage(300, 70000, false), true, 300, 70000, 0, false},
      {"tiff directory outside", tiffImage(3, 4, true).substr(0, 15), false, 0, 0, 0, false},
      {"tiff without height", tiffNoHeight, false, 0, 0, 0, true},
      {"three bytes", "GIF", false, 0, 0, 0, false},
      {"other signature", "RIFF0000WEBPVP8 ", false, 0, 0, 0, true},
  };
  // GIF and TIFF report 0 bits per pixel. A top-down BMP, stored with a negative height, reports
  // that height as positive.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    // The fields start at 7, so a refusal must visibly clear them to 0 rather than leave them
    // untouched.
    PictureDimensions d{7, 7, 7};
    EXPECT_EQ(c.found, pictureDimensions(bytes(c.data), c.data.size(), &d));
    EXPECT_EQ(c.width, d.width);
    EXPECT_EQ(c.height, d.height);
    EXPECT_EQ(c.bits, d.bitsPerPixel);
    // Only some refusals warn: a progressive JPEG, a segment past the end, a TIFF without height
    // and an unknown signature. Data too short to hold a header fails silently.
    EXPECT_EQ(c.warning, log.has("Invalid picture header for size")) << log.all();
  }
}

TEST(PictureDimensions, ImagesMadeByFfmpegMeasureAsMade) {
  ScratchFolder dir;
  // ffmpeg's TIFF encoder writes little-endian files; its JPEG is baseline.
  const struct {
    const char* file;
    ImageType type;
    int bits;
  } cases[] = {
      {"i.png", ImageType::kPng, 24},     {"i.jpg", ImageType::kJpeg, 24},
      {"i.gif", ImageType::kGif, 0},      {"i.bmp", ImageType::kInvalid, 24},
      {"i.tiff", ImageType::kInvalid, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = dir / c.file;
    // Makes one 38x22 red frame; the JPEG is written in yuvj420p, the others in rgb24.
    const std::string command =
        "ffmpeg -loglevel error -y -f lavfi -i color=c=red:size=38x22 -frames:v 1 -pix_fmt " +
        std::string(std::string(c.file) == "i.jpg" ? "yuvj420p" : "rgb24") + " '" + path +
        "' </dev/null";
    // Input from /dev/null keeps ffmpeg from waiting on the terminal, and a nonzero status stops
    // this case.
    ASSERT_EQ(0, std::system(command.c_str()));
    const std::string data = readBytes(path);
    EXPECT_EQ(c.type, detectImageType(bytes(data), data.size()));
    PictureDimensions d;
    // BMP and TIFF are measured although detectImageType calls them kInvalid, so measuring does
    // not depend on the type check.
    EXPECT_TRUE(pictureDimensions(bytes(data), data.size(), &d));
    EXPECT_EQ(38, d.width);
    EXPECT_EQ(22, d.height);
    EXPECT_EQ(c.bits, d.bitsPerPixel);
  }
}

TEST(ImageType, DetectedFromMagicBytes) {
  const struct {
    std::string data;
    ImageType type;
    const char* name;
  } cases[] = {
      {jpegImage(1, 1), ImageType::kJpeg, "jpeg"},
      {gifImage(1, 1), ImageType::kGif, "gif"},
      {tiffImage(1, 1, true), ImageType::kTiff, "tiff"},
      {pngImage(1, 1, 8, 2), ImageType::kPng, "png"},
      {tiffImage(1, 1, false), ImageType::kInvalid, ""},
      {bmpImage(1, 1, 24), ImageType::kInvalid, ""},
      {std::string("\xFF\xD8\xFF", 3), ImageType::kInvalid, ""},
  };
  for (const auto& c : cases) {
    const ImageType type = detectImageType(bytes(c.data), c.data.size());
    // A little-endian TIFF, a BMP and a JPEG start of three bytes all count as kInvalid, whose
    // name is empty.
    EXPECT_EQ(c.type, type) << c.name;
    EXPECT_STREQ(c.name, imageTypeName(type));
  }
  EXPECT_STREQ("unknown", imageTypeName(ImageType::kUnknown));
}

}  // namespace
}  // namespace tagwr
