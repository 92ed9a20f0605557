#include "exchange/picture_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "exchange_fixtures.h"
#include "test_images.h"
#include "tests/testing/log_capture.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using namespace tagwr::testing;

// What loadPictureFile printed.
std::string printed(std::FILE* out) {
  std::string text;
  std::rewind(out);
  char buffer[512];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, got);
  return text;
}

TEST(LoadPictureFile, AddsRecognisedImagesAndRefusesOthers) {
  ScratchFolder dir;
  const struct {
    const char* file;
    std::string data;
    const char* format;  // null: refused
    const char* message;
  } cases[] = {
      {"a.jpg", jpegImage(4, 4), "jpeg", ""},
      {"b.gif", gifImage(4, 4), "gif", ""},
      {"c.tif", tiffImage(4, 4, true), "tiff", ""},
      {"d.png", pngImage(4, 4, 8, 2), "png", ""},
      {"e.tif", tiffImage(4, 4, false), nullptr, "Invalid image type detected for '%s'\n"},
      {"f.bmp", bmpImage(4, 4, 24), nullptr, "Invalid image type detected for '%s'\n"},
      {"g.jpg", std::string("\xFF\xD8", 2), nullptr, "Failed to read the picture type (0)\n"},
  };
  ID3Tag track;
  int added = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = dir / c.file;
    writeBytes(path, c.data);
    std::FILE* out = std::tmpfile();
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(c.format != nullptr, loadPictureFile(track, path, out));
    char expected[512];
    std::snprintf(expected, sizeof expected, c.message, path.c_str());
    EXPECT_EQ(expected, printed(out));
    std::fclose(out);
    ASSERT_EQ(added + (c.format != nullptr ? 1 : 0), track.pictureCount());
    if (c.format == nullptr) continue;
    const PictureEntry* picture = track.picture(added++);
    EXPECT_STREQ(c.format, picture->format);
    EXPECT_EQ(c.data, std::string(reinterpret_cast<const char*>(picture->data.get()),
                                  static_cast<std::size_t>(picture->size)));
  }
}

TEST(LoadPictureFile, MissingFileIsReportedWithTheSystemError) {
  ScratchFolder dir;
  ID3Tag track;
  std::FILE* out = std::tmpfile();
  ASSERT_NE(nullptr, out);
  EXPECT_FALSE(loadPictureFile(track, dir / "none.jpg", out));
  EXPECT_EQ("Failed to open the picture '" + (dir / "none.jpg") + "' (2)\n", printed(out));
  std::fclose(out);
  EXPECT_EQ(nullptr, track.tagdata.picdata);
}

struct ExportCase {
  const char* what;
  const char* target;  // "" = the scratch folder itself
  std::vector<const char*> formats;
  bool all;
  int result;
  std::vector<std::string> files;  // what the folder holds afterwards
  const char* logged;              // expected log line, or null
};

TEST(ExportPictures, NamesFollowTheTargetAndTheTypes) {
  const ExportCase cases[] = {
      {"folder", "", {"jpeg", "jpeg"}, true, 0, {"Picture.jpg", "Picture1.jpg"}, nullptr},
      {"folder mixed",
       "",
       {"png", "gif", "tiff"},
       true,
       0,
       {"Picture.png", "Picture1.gif", "Picture2.tif"},
       nullptr},
      {"accepted extension",
       "cover.JPEG",
       {"jpeg", "jpeg"},
       true,
       0,
       {"cover.JPEG", "cover1.JPEG"},
       nullptr},
      {"written extension", "cover.jpg", {"jpeg"}, false, 0, {"cover.jpg"}, nullptr},
      {"tiff alternative", "scan.TIFF", {"tiff"}, false, 0, {"scan.TIFF"}, nullptr},
      {"no extension", "cover", {"jpeg", "jpeg"}, true, 0, {"cover.jpg", "cover1.jpg"}, nullptr},
      {"other extension", "cover.bmp", {"jpeg"}, false, 0, {"cover.bmp.jpg"}, nullptr},
      {"extension of another type",
       "cover.png",
       {"png", "jpeg"},
       true,
       0,
       {"cover.png", "cover.png1.jpg"},
       nullptr},
      {"first only", "art", {"png", "jpeg"}, false, 0, {"art.png"}, nullptr},
      {"bmp after png", "art", {"png", "bmp"}, true, 0, {"art.png", "art1.png"}, nullptr},
      {"bmp first", "art", {"bmp", "png"}, true, 14, {}, "Unsupported image to export"},
      {"unknown", "art", {"unknown"}, true, 14, {}, nullptr},
      {"no pictures", "art", {}, true, 0, {}, nullptr},
  };
  for (const ExportCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder dir;
    ID3Tag track;
    std::vector<std::string> contents;
    for (const char* format : c.formats) {
      contents.push_back(std::string(format) + " picture " + std::to_string(contents.size()));
      const std::string& data = contents.back();
      ASSERT_TRUE(track.addPicture(reinterpret_cast<const std::uint8_t*>(data.data()),
                                   static_cast<std::int32_t>(data.size()), format, false));
    }
    LogCapture log;
    const std::string target = c.target[0] == '\0' ? dir.path() : dir / c.target;
    EXPECT_EQ(c.result, exportPictures(track, target, c.all));
    EXPECT_EQ(c.files, listFolder(dir.path()));
    for (std::size_t i = 0; i < c.files.size(); ++i) {
      EXPECT_EQ(contents[i], readBytes(dir / c.files[i])) << c.files[i];
    }
    if (c.logged != nullptr) {
      EXPECT_TRUE(log.has(c.logged)) << log.all();
    } else {
      EXPECT_EQ("", log.all());
    }
  }
}

TEST(ExportPictures, FolderWithTrailingSlashGetsNoDoubleSlash) {
  ScratchFolder dir;
  ID3Tag track;
  const std::string data = jpegImage(2, 2);
  ASSERT_TRUE(track.addPicture(reinterpret_cast<const std::uint8_t*>(data.data()),
                               static_cast<std::int32_t>(data.size()), "jpeg", false));
  EXPECT_EQ(0, exportPictures(track, dir.path() + "/", false));
  EXPECT_EQ(data, readBytes(dir / "Picture.jpg"));
}

TEST(ExportPictures, FileThatCannotBeCreatedGives11) {
  ScratchFolder dir;
  ID3Tag track;
  ASSERT_TRUE(track.addPicture(reinterpret_cast<const std::uint8_t*>("abcd"), 4, "png", false));
  LogCapture log;
  const std::string target = dir / "missing/cover";
  EXPECT_EQ(11, exportPictures(track, target, true));
  EXPECT_TRUE(log.has("Failed to write the tag image to the file '" + target + ".png' (2)"))
      << log.all();
}

}  // namespace
}  // namespace tagwr
